/*
 * Checks the cameras' projection and view matrices against GLM, the shadow camera's mapping into
 * texture space, and the free-fly camera under simulated input. For the last, a fixture feeds its
 * own mouse position and key set through Window's static sources and fixes the window size in the
 * global registry. Each camera Update then reads the input the test has just set. Sources and size
 * outlive a single test, so the fixture puts them back.
 */
#include "scene/Camera.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"

#include "engine/GlobalRegistry.h"
#include "engine/Window.h"
#include "tests/scene/SceneTestUtils.h"

#include <glm/gtc/matrix_transform.hpp>

#include <set>
#include <vector>

namespace tav
{
namespace
{

using test::MatNear;
using test::VecNear;

TEST(Camera, NewCameraHasIdentityAndManualProjectionIsKept)
{
    Camera camera;
    EXPECT_TRUE(MatNear(camera.m_projection, glm::mat4(1.0f)));
    EXPECT_EQ(camera.GetType(), GameObjectType_Camera);
    // Twos on the diagonal differ from the identity a new camera starts with, so a reset or a
    // rebuild would show.
    glm::mat4 handSet(2.0f);
    camera.m_projection = handSet;
    camera.UpdateProjection();
    EXPECT_TRUE(MatNear(camera.m_projection, handSet));
}

TEST(Camera, DepthRangeIsTheProjectionsOwnPlanes)
{
    Camera perspective;
    perspective.SetPerspectiveProjection(60.0f, 1.0f, 5.0f, 12.0f);
    // Compared exactly: the planes come back as they were given, without the rounding of a trip
    // through the matrix.
    EXPECT_EQ(perspective.GetDepthRange(), glm::vec2(5.0f, 12.0f));
    Camera ortho;
    ortho.SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
    EXPECT_EQ(ortho.GetDepthRange(), glm::vec2(5.0f, 200.0f));

    // Set by hand: read back from the matrix.
    struct Case
    {
        glm::mat4 projection;
        glm::vec2 planes;
    };
    const Case cases[] = {{glm::perspective(glm::radians(60.0f), 1.0f, 3.0f, 100.0f), {3.0f, 100.0f}},
                          {glm::perspective(glm::radians(30.0f), 2.0f, 0.5f, 20.0f), {0.5f, 20.0f}},
                          {glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 2.0f, 50.0f), {2.0f, 50.0f}}};
    for (const Case& c : cases)
    {
        Camera manual;
        manual.m_projection = c.projection;
        const glm::vec2 planes = manual.GetDepthRange();
        // The tolerance grows with the plane's distance, since a far plane recovered from matrix
        // entries loses precision: 0.01 at 100, but 0.00005 at 0.5.
        EXPECT_NEAR(planes.x, c.planes.x, c.planes.x * 1e-4f);
        EXPECT_NEAR(planes.y, c.planes.y, c.planes.y * 1e-4f);
    }
}

TEST(Camera, ProjectionsMatchGlmWithDegreesConverted)
{
    struct Case
    {
        float fovY, aspect, zNear, zFar;
    };
    for (const Case& c :
         {Case{60.0f, 1.7777778f, 2.0f, 150.0f}, Case{37.4f, 1.0f, 3.0f, 100.0f}, Case{90.0f, 0.5f, 0.1f, 10.0f}})
    {
        Camera camera;
        camera.SetPerspectiveProjection(c.fovY, c.aspect, c.zNear, c.zFar);
        EXPECT_EQ(camera.m_projectionType, ProjectionType_Perspective);
        EXPECT_TRUE(MatNear(camera.m_projection, glm::perspective(glm::radians(c.fovY), c.aspect, c.zNear, c.zFar)));
    }

    Camera ortho;
    ortho.SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
    EXPECT_EQ(ortho.m_projectionType, ProjectionType_Orthographic);
    // The camera takes top before bottom and GLM takes bottom before top, so 15 and -15 change
    // places.
    EXPECT_TRUE(MatNear(ortho.m_projection, glm::ortho(-30.0f, 30.0f, -15.0f, 15.0f, 5.0f, 200.0f)));

    // Changing one public parameter and updating rebuilds from the stored values.
    Camera edited;
    edited.SetPerspectiveProjection(60.0f, 1.5f, 2.0f, 150.0f);
    // Only the angle is edited, so aspect and both planes must come from the earlier call.
    edited.m_fovY = 45.0f;
    edited.UpdateProjection();
    EXPECT_TRUE(MatNear(edited.m_projection, glm::perspective(glm::radians(45.0f), 1.5f, 2.0f, 150.0f)));
}

TEST(Camera, ViewMatrixFollowsWorldPositionAndLook)
{
    Camera camera;
    camera.SetPosition({0.0f, 0.0f, 3.0f});
    // An unturned camera looks down -Z, so from z 3 it looks at z 2.
    EXPECT_TRUE(
        MatNear(camera.GetViewMatrix(), glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0, 0, 2), glm::vec3(0, 1, 0))));

    // A turned camera under a moved parent: the view undoes its world transform.
    GameObject rig;
    rig.SetPosition({4.0f, 1.0f, -2.0f});
    rig.RotateY(30.0f);
    Camera child;
    AttachGameObject(&rig, &child);
    child.SetPosition({0.0f, 2.0f, 0.0f});
    child.RotateX(-20.0f);
    // The parent has to count as well: the child's local (0, 2, 0) is (4, 3, -2) in the world,
    // because turning the rig about Y leaves that offset alone.
    EXPECT_TRUE(MatNear(child.GetViewMatrix() * child.GetTransform(), glm::mat4(1.0f), 1e-5f));
}

TEST(Camera, ShadowTextureMatrixMapsTheViewIntoUnitRange)
{
    ShadowCamera camera(nullptr);
    EXPECT_EQ(camera.GetType(), GameObjectType_ShadowCamera);
    // Seen from y 5 looking down, depths 1 to 21 cover y 4 to -16. Mid depth is 11, which is y -6.
    camera.SetOrthogonalProjection(-10.0f, 10.0f, 10.0f, -10.0f, 1.0f, 21.0f);
    camera.SetPosition({0.0f, 5.0f, 0.0f});
    camera.LookAlong({0.0f, -1.0f, 0.0f});
    glm::mat4 m = camera.GetTextureMatrix();
    // The point straight below at mid depth lands in the middle of the map.
    glm::vec4 mid = m * glm::vec4(0.0f, -6.0f, 0.0f, 1.0f);
    EXPECT_TRUE(VecNear(glm::vec3(mid) / mid.w, {0.5f, 0.5f, 0.5f}));
    // Corners of the box land on 0 and 1.
    glm::vec4 corner = m * glm::vec4(10.0f, 4.0f, 10.0f, 1.0f);
    glm::vec3 c = glm::vec3(corner) / corner.w;
    // Which end x and y land on depends on the camera's roll when it looks straight down, so 0 and
    // 1 are both accepted.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::abs(c[i]) < 1e-5f || std::abs(c[i] - 1.0f) < 1e-5f) << i << ": " << c[i];
}

// Drives the free-fly camera through the window layer's test sources.
class QuakeCameraTest : public ::testing::Test
{
protected:
    // The size puts the window centre at (640, 360), where the mouse members start, so an
    // untouched mouse turns nothing.
    void SetUp() override
    {
        GlobalRegistry& registry = GlobalRegistry::GetInstance();
        m_savedWidth = registry.m_width;
        m_savedHeight = registry.m_height;
        registry.m_width = 1280;
        registry.m_height = 720;
        // Both sources capture this fixture, so they must be removed before it is destroyed.
        Window::SetMouseSource(
            [this](int* x, int* y)
            {
                *x = m_mouseX;
                *y = m_mouseY;
            });
        Window::SetKeySource([this](int key) { return m_keysDown.count(key) ? 1 : 0; });
    }
    void TearDown() override
    {
        // Empty functions take the sources out again, so no later GetKey or mouse query reaches a
        // dead fixture.
        Window::SetMouseSource({});
        Window::SetKeySource({});
        GlobalRegistry& registry = GlobalRegistry::GetInstance();
        registry.m_width = m_savedWidth;
        registry.m_height = m_savedHeight;
    }

    // Builds a frame time in which previousElapsed equals elapsed, so within it only delta tells
    // how long the frame lasted.
    static GameTime Frame(double elapsed, double delta)
    {
        GameTime t;
        t.elapsed = elapsed;
        t.previousElapsed = elapsed;
        t.now = elapsed;
        t.delta = delta;
        return t;
    }

    int m_mouseX = 640;
    int m_mouseY = 360;
    std::set<int> m_keysDown;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
};

TEST_F(QuakeCameraTest, TenPixelsTurnByZeroPointFourFiveDegrees)
{
    QuakeCamera camera;
    m_mouseX = 650; // right of the centre
    // The frame has zero length, yet the camera turns: mouse movement is not scaled by time. Ten
    // pixels at 0.045 degrees each make 0.45, and turning right is negative about +Y.
    camera.Update(Frame(0.0, 0.0));
    EXPECT_NEAR(camera.m_yaw, -0.45f, 1e-5f);
    EXPECT_NEAR(camera.m_pitch, 0.0f, 1e-6f);

    m_mouseX = 640;
    m_mouseY = 350; // above the centre
    camera.Update(Frame(0.0, 0.0));
    // With the mouse back on the centre column the yaw stays, so offsets add to the angles instead
    // of setting them.
    EXPECT_NEAR(camera.m_yaw, -0.45f, 1e-5f);
    EXPECT_NEAR(camera.m_pitch, 0.45f, 1e-5f);

    // Pitch is applied first and yaw second, which keeps the camera free of roll.
    glm::mat4 expected = glm::rotate(glm::mat4(1.0f), glm::radians(-0.45f), glm::vec3(0, 1, 0)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(0.45f), glm::vec3(1, 0, 0));
    EXPECT_TRUE(MatNear(camera.m_rotation, expected));
}

TEST_F(QuakeCameraTest, HoldingWForOneSecondMovesSevenUnitsAtAnyFrameRate)
{
    // Each split adds up to one second, the last one with uneven frames.
    const std::vector<std::vector<double>> splits = {
        {1.0},
        std::vector<double>(60, 1.0 / 60.0),
        std::vector<double>(144, 1.0 / 144.0),
        {0.05, 0.3, 0.01, 0.24, 0.2, 0.1, 0.1},
    };
    for (const std::vector<double>& deltas : splits)
    {
        QuakeCamera camera;
        // 40 pixels left and 20 down give a yaw of 1.8 and a pitch of -0.9 degrees, so the move
        // must follow the look direction and not just -Z.
        m_mouseX = 600; // turned a little left and down once, then held still
        m_mouseY = 380;
        camera.Update(Frame(0.0, 0.0));
        // Off the centre, the mouse would turn the camera again in every Update and bend the path.
        m_mouseX = 640;
        m_mouseY = 360;
        glm::vec3 look = camera.GetLookDirection();

        m_keysDown = {'W'};
        double elapsed = 0.0;
        for (double delta : deltas)
        {
            elapsed += delta;
            camera.Update(Frame(elapsed, delta));
        }
        m_keysDown.clear();
        EXPECT_TRUE(VecNear(camera.m_position, look * 7.0f, 1e-4f)) << deltas.size() << " frames";
    }
}

TEST_F(QuakeCameraTest, KeysMoveAlongLookAndRightAndOppositesCancel)
{
    QuakeCamera camera;
    m_keysDown = {'D'};
    camera.Update(Frame(0.5, 0.5));
    // Half a second at 7 units per second is 3.5. The same camera is used throughout, so later
    // positions build on this one.
    EXPECT_TRUE(VecNear(camera.m_position, {3.5f, 0.0f, 0.0f}));
    m_keysDown = {'S'};
    camera.Update(Frame(1.0, 0.5));
    EXPECT_TRUE(VecNear(camera.m_position, {3.5f, 0.0f, 3.5f}));
    m_keysDown = {'W', 'S', 'A', 'D'};
    camera.Update(Frame(2.0, 1.0));
    EXPECT_TRUE(VecNear(camera.m_position, {3.5f, 0.0f, 3.5f}));
}

TEST_F(QuakeCameraTest, IsAComponentNamedQuakeCamera)
{
    // Held by the base pointer, so the name has to come from the derived class.
    GameComponent* component = new QuakeCamera();
    EXPECT_TRUE(component->m_enabled);
    EXPECT_STREQ(component->GetName(), "QuakeCamera");
    delete component; // destroys the whole camera through the component base
}

} // namespace
} // namespace tav
