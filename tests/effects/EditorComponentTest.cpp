/*
 * Drives an in-scene editor with simulated keys and checks what it does to the objects it was
 * given. A key source replaces the real keyboard, InputHelper samples it once a frame, and the
 * editor then acts on the selected entry: TAB changes the selection, and held keys move, turn or
 * retune the object at a rate per second. The editor keeps plain pointers to objects owned
 * elsewhere, so an owner must replace or remove an entry before deleting its object. The static
 * functions for selection steps, clipboard text and labels are tested without any input.
 */
#include "effects/EditorComponent.h"

#include "effects/Text.h"
#include "engine/InputHelper.h"
#include "engine/LogCapture.h"
#include "engine/TextUtils.h"
#include "engine/Window.h"
#include "scene/Camera.h"
#include "scene/DirectionalLight.h"
#include "scene/PositionalLight.h"
#include "scene/Spotlight.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tav
{
namespace
{

// Drives the keyboard through the window layer's key source.
class Keyboard
{
public:
    Keyboard()
    {
        // The lambda captures this, so the object must stay where it was built while it is the key
        // source.
        Window::SetKeySource([this](int key) { return m_held.count(key) ? GLFW_PRESS : GLFW_RELEASE; });
    }
    // Unhooks the source, since a later key query would otherwise reach the destroyed set.
    ~Keyboard() { Window::SetKeySource(nullptr); }
    void Hold(std::initializer_list<int> keys) { m_held.insert(keys); }
    void Release(std::initializer_list<int> keys)
    {
        for (int k : keys)
            m_held.erase(k);
    }
    void ReleaseAll() { m_held.clear(); }

private:
    std::set<int> m_held;
};

// An editor with its own InputHelper, run frame by frame at a fixed delta.
class EditorFixture : public ::testing::Test
{
protected:
    // The editor reads keys through this InputHelper, so it is attached before the first frame.
    void SetUp() override { m_editor.AttachInput(&m_input); }

    // Runs one frame of the given length in seconds. Input is sampled before the editor runs, so
    // the editor sees the keys of this frame and not those of the last.
    void Frame(double delta = 0.01)
    {
        m_time.delta = delta;
        m_time.elapsed += delta;
        m_time.previousElapsed = m_time.elapsed;
        m_input.Update(m_time);
        m_editor.Update(m_time);
    }
    // One press of TAB (down for a frame, then up for a frame), with or without Shift.
    void Tab(bool shift = false)
    {
        // Shift goes down in the same frame as TAB, so the press is already seen as a backward
        // step.
        if (shift)
            m_keys.Hold({GLFW_KEY_LSHIFT});
        m_keys.Hold({GLFW_KEY_TAB});
        Frame();
        m_keys.Release({GLFW_KEY_TAB, GLFW_KEY_LSHIFT});
        // The frame with TAB up is what makes the next call count as a new press.
        Frame();
    }
    void Select(GameObject* object)
    {
        m_editor.AddEditableObject(object);
        // Ends because forward steps visit each entry in turn, passing through no selection, until
        // the new one comes up.
        while (m_editor.GetSelectedObject() != object)
            Tab();
    }

    // Members are destroyed in reverse order, so the editor goes before the input it points to,
    // and the key source goes last.
    Keyboard m_keys;
    InputHelper m_input;
    EditorComponent m_editor;
    GameTime m_time;
};

TEST(EditorSelectionTest, StepTable)
{
    struct Case
    {
        int selection, count;
        bool shift;
        int expected;
    };
    // The selection moves on a ring of count + 1 places, where -1 stands for none. With three
    // entries, 2 steps forward to -1 and -1 steps back to 2. An empty list stays at -1, and an
    // index beyond the list, such as 7 of 3, falls back to -1 in either direction.
    const Case cases[] = {
        {-1, 3, false, 0}, {0, 3, false, 1},  {1, 3, false, 2}, {2, 3, false, -1},  {-1, 3, true, 2},
        {2, 3, true, 1},   {1, 3, true, 0},   {0, 3, true, -1}, {-1, 0, false, -1}, {-1, 0, true, -1},
        {-1, 1, false, 0}, {0, 1, false, -1}, {-1, 1, true, 0}, {7, 3, false, -1},  {7, 3, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorComponent::StepSelection(c.selection, c.count, c.shift), c.expected)
            << c.selection << " of " << c.count << (c.shift ? " with shift" : "");
}

TEST_F(EditorFixture, TabWalksForwardsAndShiftTabBackwards)
{
    GameObject a, b, c;
    m_editor.AddEditableObject(&a);
    m_editor.AddEditableObject(&b);
    m_editor.AddEditableObject(&c);
    EXPECT_EQ(m_editor.GetSelection(), -1);
    // Passing the last entry gives one step with nothing selected before the walk starts over.
    const int forwards[] = {0, 1, 2, -1, 0};
    for (int expected : forwards)
    {
        Tab();
        EXPECT_EQ(m_editor.GetSelection(), expected);
    }
    Tab(); // 1
    Tab(); // 2
    Tab(); // none
    Tab(true);
    EXPECT_EQ(m_editor.GetSelection(), 2);
    Tab(true);
    EXPECT_EQ(m_editor.GetSelection(), 1);
    EXPECT_EQ(m_editor.GetSelectedObject(), &b);
}

TEST_F(EditorFixture, HoldingTabSelectsOnce)
{
    GameObject a, b;
    m_editor.AddEditableObject(&a);
    m_editor.AddEditableObject(&b);
    // Only the change from up to down counts, so ten frames of holding make a single step.
    m_keys.Hold({GLFW_KEY_TAB});
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(m_editor.GetSelection(), 0);
}

TEST_F(EditorFixture, EmptyListKeepsNoSelection)
{
    Tab();
    Tab(true);
    EXPECT_EQ(m_editor.GetSelection(), -1);
    EXPECT_EQ(m_editor.GetSelectedObject(), nullptr);
}

TEST_F(EditorFixture, NullEntryIsSelectableButDoesNothing)
{
    m_editor.AddEditableObject(nullptr);
    Tab();
    // The index and the object are separate facts: a null entry has a valid index while
    // GetSelectedObject still returns null.
    EXPECT_EQ(m_editor.GetSelection(), 0);
    m_keys.Hold({GLFW_KEY_UP});
    Frame(); // nothing to move, no crash
    EXPECT_EQ(m_editor.GetSelectedObject(), nullptr);
}

TEST_F(EditorFixture, ProjectionKeysChangeTheirParameterAtTheirRate)
{
    struct Case
    {
        int key;
        // A pointer to member lets one loop read and compare whichever camera value the key
        // controls.
        float Camera::*parameter;
        // Change per second while the key is held; Shift reverses the sign.
        float rate;
        // 1 sets up a perspective camera, 2 an orthographic one, because each key is tested under
        // the projection that uses its value.
        int projectionType;
    };
    const Case cases[] = {
        {GLFW_KEY_F1, &Camera::m_fovY, 10.0f, 1},     {GLFW_KEY_F1 + 1, &Camera::m_aspect, 0.3f, 1},
        {GLFW_KEY_F1 + 2, &Camera::m_zNear, 1.0f, 1}, {GLFW_KEY_F1 + 3, &Camera::m_zFar, 30.0f, 1},
        {GLFW_KEY_F1 + 4, &Camera::m_left, 10.0f, 2}, {GLFW_KEY_F1 + 5, &Camera::m_right, 10.0f, 2},
        {GLFW_KEY_F1 + 6, &Camera::m_top, 10.0f, 2},  {GLFW_KEY_F1 + 7, &Camera::m_bottom, 10.0f, 2},
    };
    for (const Case& c : cases)
    {
        for (bool shift : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "key " << c.key << (shift ? " with shift" : ""));
            // Each run gets a new editor, so no entry outlives the local camera it points to. Its
            // input still reads the fixture's keyboard, because the key source is shared by the
            // whole window layer.
            EditorComponent editor;
            InputHelper input;
            editor.AttachInput(&input);
            Camera camera;
            if (c.projectionType == 1)
                camera.SetPerspectiveProjection(60.0f, 1.5f, 2.0f, 150.0f);
            else
                camera.SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
            editor.AddEditableObject(&camera);
            m_keys.ReleaseAll();
            m_keys.Hold({GLFW_KEY_TAB});
            GameTime time;
            input.Update(time);
            editor.Update(time); // selects the camera (delta 0: nothing changes)
            m_keys.ReleaseAll();
            // Read after the selecting frame, so the difference measured below comes from the held
            // key alone.
            float before = camera.*c.parameter;

            m_keys.Hold({c.key});
            if (shift)
                m_keys.Hold({GLFW_KEY_RSHIFT});
            time.delta = 0.01;
            for (int frame = 0; frame < 50; ++frame)
            {
                input.Update(time);
                editor.Update(time);
            }
            // Fifty frames of 0.01 make half a second. For the field of view that gives 60 + 10 *
            // 0.5 = 65, or 55 with Shift; for the far plane 150 + 15 = 165.
            float expected = before + (shift ? -1.0f : 1.0f) * c.rate * 0.5f;
            // Fifty float additions gather rounding error in step with the size of the change, so
            // the tolerance grows with the rate.
            EXPECT_NEAR(camera.*c.parameter, expected, 1e-3f * std::max(1.0f, c.rate));

            // Changing a parameter alone is not enough: the camera's matrix must be rebuilt from
            // it. Note the order of the arguments, since glm::ortho takes bottom before top while
            // SetOrthogonalProjection takes top before bottom.
            glm::mat4 projection =
                c.projectionType == 1
                    ? glm::perspective(glm::radians(camera.m_fovY), camera.m_aspect, camera.m_zNear, camera.m_zFar)
                    : glm::ortho(camera.m_left, camera.m_right, camera.m_bottom, camera.m_top, camera.m_zNear,
                                 camera.m_zFar);
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    EXPECT_NEAR(camera.m_projection[col][row], projection[col][row], 1e-5f);
        }
    }
}

TEST_F(EditorFixture, ShiftF1ForHalfASecondLowersTheFieldOfViewByFive)
{
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.7777778f, 2.0f, 150.0f);
    Select(&camera);
    // Either Shift key reverses the change: the left one is used here, the right one in the table
    // test.
    m_keys.Hold({GLFW_KEY_F1, GLFW_KEY_LSHIFT});
    for (int i = 0; i < 50; ++i)
        Frame(0.01);
    EXPECT_NEAR(camera.m_fovY, 55.0f, 1e-3f);
}

TEST_F(EditorFixture, ArrowAndPageKeysMoveAtTwoPointTwoPerSecond)
{
    struct Case
    {
        int key;
        glm::vec3 direction;
    };
    const Case cases[] = {
        {GLFW_KEY_UP, {0, 0, -1}},   {GLFW_KEY_DOWN, {0, 0, 1}},   {GLFW_KEY_LEFT, {-1, 0, 0}},
        {GLFW_KEY_RIGHT, {1, 0, 0}}, {GLFW_KEY_PAGEUP, {0, 1, 0}}, {GLFW_KEY_PAGEDOWN, {0, -1, 0}},
    };
    GameObject object;
    object.RotateY(90.0f); // without Ctrl the object's own turn does not matter
    Select(&object);
    for (const Case& c : cases)
    {
        object.SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
        // Taken after SetPosition, so the reset itself is not counted in the version check below.
        int32_t version = object.m_version;
        m_keys.Hold({c.key});
        for (int i = 0; i < 100; ++i)
            Frame(0.01);
        m_keys.ReleaseAll();
        // One hundred frames of 0.01 make one second, hence a shift of exactly 2.2 units along the
        // key's direction.
        glm::vec3 expected = glm::vec3(1.0f, 2.0f, 3.0f) + 2.2f * c.direction;
        EXPECT_NEAR(object.m_position.x, expected.x, 1e-4f) << c.key;
        EXPECT_NEAR(object.m_position.y, expected.y, 1e-4f) << c.key;
        EXPECT_NEAR(object.m_position.z, expected.z, 1e-4f) << c.key;
        // Each frame that moves the object raises its version by one, so whatever watches the
        // version notices each step.
        EXPECT_EQ(object.m_version, version + 100) << c.key;
    }
}

TEST_F(EditorFixture, CtrlMovesAlongTheObjectsOwnAxes)
{
    GameObject object;
    object.RotateY(90.0f); // looks along -x, up +y, right = look x up = -z
    Select(&object);
    struct Case
    {
        int key;
        glm::vec3 direction;
    };
    // Up follows the look direction, which is now -x, and right follows -z. The page keys match
    // the world case because a turn about y leaves the up axis alone.
    const Case cases[] = {
        {GLFW_KEY_UP, {-1, 0, 0}},  {GLFW_KEY_DOWN, {1, 0, 0}},   {GLFW_KEY_RIGHT, {0, 0, -1}},
        {GLFW_KEY_LEFT, {0, 0, 1}}, {GLFW_KEY_PAGEUP, {0, 1, 0}}, {GLFW_KEY_PAGEDOWN, {0, -1, 0}},
    };
    for (const Case& c : cases)
    {
        object.SetPosition(glm::vec3(0.0f));
        m_keys.Hold({c.key, GLFW_KEY_RCTRL});
        // Fewer but longer frames than in the world axis test, again one second in total, so the
        // speed must not depend on the frame length.
        for (int i = 0; i < 50; ++i)
            Frame(0.02);
        m_keys.ReleaseAll();
        EXPECT_NEAR(object.m_position.x, 2.2f * c.direction.x, 1e-4f) << c.key;
        EXPECT_NEAR(object.m_position.y, 2.2f * c.direction.y, 1e-4f) << c.key;
        EXPECT_NEAR(object.m_position.z, 2.2f * c.direction.z, 1e-4f) << c.key;
    }
}

TEST_F(EditorFixture, KeypadTurnsAtFifteenDegreesPerSecond)
{
    struct Case
    {
        int key;
        glm::vec3 axis;
        float sign;
    };
    // Opposite keys share an axis and differ in sign: 8 and 2 turn about x, 4 and 6 about y, 7 and
    // 9 about z.
    const Case cases[] = {
        {GLFW_KEY_KP_0 + 8, {1, 0, 0}, 1.0f}, {GLFW_KEY_KP_0 + 2, {1, 0, 0}, -1.0f},
        {GLFW_KEY_KP_0 + 4, {0, 1, 0}, 1.0f}, {GLFW_KEY_KP_0 + 6, {0, 1, 0}, -1.0f},
        {GLFW_KEY_KP_0 + 7, {0, 0, 1}, 1.0f}, {GLFW_KEY_KP_0 + 9, {0, 0, 1}, -1.0f},
    };
    GameObject object;
    Select(&object);
    for (const Case& c : cases)
    {
        // Back to no rotation, so the turns of earlier cases do not add up. From this state the
        // object's own axes and the world's are the same.
        object.SetRotation(glm::mat4(1.0f));
        m_keys.Hold({c.key});
        // One hundred frames of 0.02 make two seconds, so 15 degrees per second gives the 30
        // degrees expected below.
        for (int i = 0; i < 100; ++i)
            Frame(0.02);
        m_keys.ReleaseAll();
        glm::mat4 expected = glm::rotate(glm::mat4(1.0f), glm::radians(c.sign * 30.0f), c.axis);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(object.m_rotation[col][row], expected[col][row], 1e-4f) << c.key;
    }
}

TEST_F(EditorFixture, CtrlKeypadTurnsAboutTheObjectsOwnAxes)
{
    GameObject object;
    object.RotateY(90.0f);
    // A copy from before the turn, because the expected matrix is built on top of it.
    const glm::mat4 start = object.m_rotation;
    Select(&object);
    // Ctrl + keypad 8 turns about the object's right axis (world -z here).
    m_keys.Hold({GLFW_KEY_KP_0 + 8, GLFW_KEY_LCTRL});
    for (int i = 0; i < 10; ++i)
        Frame(0.1);
    m_keys.ReleaseAll();
    // Multiplying on the left applies the new turn in world space, about world -z. A turn about
    // world x would give a different matrix, so the quarter turn at the start is what tells the
    // two modes apart.
    glm::mat4 expected = glm::rotate(glm::mat4(1.0f), glm::radians(15.0f), glm::vec3(0, 0, -1)) * start;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(object.m_rotation[col][row], expected[col][row], 1e-4f);
}

TEST_F(EditorFixture, AttenuationKeysActOnPositionalLightsAndSpotlightsOnly)
{
    DirectionalLight sun(1.0f, 1.0f, glm::vec3(0.0f, -1.0f, 0.0f));
    Spotlight spot(1.0f, 1.0f, 0.02f, 0.001f, 0.96f, 0.02f);
    PositionalLight lamp(1.0f, 1.0f, 0.5f, 0.002f);
    m_editor.AddEditableObject(&sun);
    m_editor.AddEditableObject(&spot);
    m_editor.AddEditableObject(&lamp);

    Tab(); // the directional light
    {
        // Opened after TAB, and anew in each block, so the line counts cover the held keys alone.
        LogCapture log;
        m_keys.Hold({GLFW_KEY_LCTRL, GLFW_KEY_KP_ADD});
        for (int i = 0; i < 10; ++i)
            Frame(0.1);
        m_keys.ReleaseAll();
        // No line at all shows that the key is ignored for this light, which has no attenuation to
        // change.
        EXPECT_EQ(log.Lines().size(), 0u) << log.Text();
    }

    Tab(); // the spotlight
    {
        LogCapture log;
        m_keys.Hold({GLFW_KEY_LCTRL, GLFW_KEY_KP_ADD});
        for (int i = 0; i < 10; ++i)
            Frame(0.1);
        m_keys.ReleaseAll();
        // With Ctrl the rate is 0.01 per second, and ten frames of 0.1 add up to one second: 0.001
        // + 0.01 = 0.011.
        EXPECT_NEAR(spot.m_quadraticAttenuation, 0.001f + 0.01f, 1e-6f);
        EXPECT_NEAR(spot.m_linearAttenuation, 0.02f, 1e-7f);
        // One line is logged for each frame in which the value changes, not one for each press.
        ASSERT_EQ(log.Lines().size(), 10u);
        EXPECT_EQ(log.Lines().back(), "INFO:    Quadratic Attenuation set to 0.011000");
    }

    Tab(); // the positional light: without Ctrl the linear one, both keys in order
    {
        LogCapture log;
        m_keys.Hold({GLFW_KEY_KP_SUBTRACT});
        for (int i = 0; i < 5; ++i)
            Frame(0.1);
        // Without Ctrl the rate is 0.1 per second, so half a second takes 0.05 off the starting
        // 0.5.
        EXPECT_NEAR(lamp.m_linearAttenuation, 0.45f, 1e-6f);
        // Minus is still held, so both keys act in the next frame. Plus goes first and logs 0.46,
        // then minus brings the value back to 0.45, which makes two lines after the first five.
        m_keys.Hold({GLFW_KEY_KP_ADD});
        Frame(0.1);
        m_keys.ReleaseAll();
        ASSERT_EQ(log.Lines().size(), 7u);
        EXPECT_EQ(log.Lines()[5], "INFO:    Linear Attenuation set to 0.460000");
        EXPECT_EQ(log.Lines()[6], "INFO:    Linear Attenuation set to 0.450000");
        EXPECT_NEAR(lamp.m_quadraticAttenuation, 0.002f, 1e-7f);
    }
}

TEST(EditorClipboardTest, CameraWithoutParent)
{
    Camera camera;
    camera.SetName("demo camera");
    camera.SetPosition(glm::vec3(1.5f, -2.0f, 3.25f));
    camera.SetPerspectiveProjection(60.0f, 1.7777778f, 2.0f, 150.0f);
    // Without a parent there are no local lines, because they would repeat the world values.
    // Position and matrix use six decimals and the projection four, so the aspect 1.7777778
    // becomes 1.7778. The text has no line break at its end.
    const std::string expected = "Copied from EditorComponent for GameObject[demo camera]:\n"
                                 "glm::vec3 position(1.500000f, -2.000000f, 3.250000f);\n"
                                 "glm::mat4 rotation(1.000000f, 0.000000f, 0.000000f, 0.000000f,\n"
                                 "\t0.000000f, 1.000000f, 0.000000f, 0.000000f,\n"
                                 "\t0.000000f, 0.000000f, 1.000000f, 0.000000f,\n"
                                 "\t0.000000f, 0.000000f, 0.000000f, 1.000000f);\n"
                                 "SetPerspectiveProjection(60.0000, 1.7778, 2.0000, 150.0000)";
    EXPECT_EQ(EditorComponent::ClipboardText(camera), expected);
}

TEST(EditorClipboardTest, OrthographicCameraAndManualProjection)
{
    Camera camera;
    camera.SetName("sun view");
    camera.SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
    std::string text = EditorComponent::ClipboardText(camera);
    // Only the ending is compared, since the position and rotation lines are covered by the
    // perspective case.
    const std::string tail = "\nSetOrthogonalProjection(-30.0000, 30.0000, 15.0000, -15.0000, 5.0000, 200.0000)";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    Camera manual;
    manual.SetName("manual");
    std::string plain = EditorComponent::ClipboardText(manual);
    // A camera on which neither projection setter was called has no call to write out, so its text
    // ends with the rotation matrix, whose last 11 characters are compared next.
    EXPECT_EQ(plain.find("Projection("), std::string::npos);
    EXPECT_EQ(plain.substr(plain.size() - 11), "1.000000f);");
}

TEST(EditorClipboardTest, ChildLight)
{
    GameObject parent;
    parent.SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    PositionalLight lamp(0.8f, 0.5f, 0.02f, 0.001f);
    lamp.SetName("lamp");
    lamp.SetPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    AttachGameObject(&parent, &lamp);
    const std::string identity = "(1.000000f, 0.000000f, 0.000000f, 0.000000f,\n"
                                 "\t0.000000f, 1.000000f, 0.000000f, 0.000000f,\n"
                                 "\t0.000000f, 0.000000f, 1.000000f, 0.000000f,\n"
                                 "\t0.000000f, 0.000000f, 0.000000f, 1.000000f);";
    // World values come first: the parent's (0, 0, 5) plus the lamp's own (1, 0, 0) gives (1, 0,
    // 5). The local lines follow because there is a parent, and a light with attenuation ends with
    // those two values.
    const std::string expected = "Copied from EditorComponent for GameObject[lamp]:\n"
                                 "glm::vec3 position(1.000000f, 0.000000f, 5.000000f);\n"
                                 "glm::mat4 rotation" +
                                 identity +
                                 "\n"
                                 "glm::vec3 localPosition(1.000000f, 0.000000f, 0.000000f);\n"
                                 "glm::mat4 localRotation" +
                                 identity +
                                 "\n"
                                 "lin.att[0.020000], quadr.att[0.001000]";
    EXPECT_EQ(EditorComponent::ClipboardText(lamp), expected);
}

TEST(EditorClipboardTest, WorldRotationOfAChildIsTheParentsTimesItsOwn)
{
    GameObject parent;
    parent.RotateY(90.0f);
    parent.SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    GameObject child;
    child.SetName("child");
    // Turns about different axes do not commute, so the check below would catch the product taken
    // in the wrong order.
    child.RotateX(90.0f);
    child.SetPosition(glm::vec3(0.0f, 0.0f, -2.0f));
    AttachGameObject(&parent, &child);
    // The last search on this text stops before the z value. The parent's turn leaves it within
    // rounding of zero, where the printed sign is not certain.
    std::string text = EditorComponent::ClipboardText(child);
    std::string rotation = Mat4ToCode(parent.m_rotation * child.m_rotation, "rotation");
    std::string localRotation = Mat4ToCode(child.m_rotation, "localRotation");
    EXPECT_NE(text.find("\n" + rotation + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n" + localRotation), std::string::npos) << text;
    // -2 on the child's z lands on world -x under the parent's quarter turn.
    EXPECT_NE(text.find("glm::vec3 position(-2.000000f, 1.000000f, "), std::string::npos) << text;
}

// A scene that deletes and re-creates a title every frame while the title is the editor's
// first entry: the entry follows the new title, the old one is never read again.
class EditorEntriesTest : public EditorFixture
{
protected:
    // The caller owns the title; the editor is only ever given the plain pointer.
    std::unique_ptr<Text> MakeTitle(const std::string& text)
    {
        auto title = std::make_unique<Text>(text, nullptr);
        title->SetName("title " + text);
        return title;
    }
    // Presses and releases in two frames, so a second call counts as a new key press.
    void CopyWithCtrlC()
    {
        m_keys.Hold({GLFW_KEY_LCTRL, 'C'});
        Frame();
        m_keys.Release({GLFW_KEY_LCTRL, 'C'});
        Frame();
    }
    // Compares addresses only and never follows the pointer, so it can be asked about a title that
    // is already deleted.
    bool Holds(const GameObject* object) const
    {
        const std::vector<GameObject*>& objects = m_editor.GetObjects();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
};

TEST_F(EditorEntriesTest, ReplacedTitleStaysSelectedAndTheOldOneIsNeverRead)
{
    std::unique_ptr<Text> title = MakeTitle("A");
    Camera camera;
    camera.SetName("Demo Cam");
    m_editor.AddEditableObject(title.get());
    m_editor.AddEditableObject(&camera);
    Tab();
    ASSERT_EQ(m_editor.GetSelection(), 0);

    for (const char* next : {"AB", "ABC", "ABCD"})
    {
        // The scene's order: make the new title, hand it to the editor, delete the old one.
        std::unique_ptr<Text> replacement = MakeTitle(next);
        // Must come before the move below, because assigning to title deletes the old object.
        m_editor.ReplaceEditableObject(title.get(), replacement.get());
        // Kept for its address only; the object is gone after the next line.
        const GameObject* old = title.get();
        title = std::move(replacement);
        EXPECT_FALSE(Holds(old));

        // The editor's next frames: held keys act on the selection, Ctrl + C copies it (both
        // read the object, so a stale entry is a use after free).
        m_keys.Hold({GLFW_KEY_PAGEUP});
        // Half a second at 2.2 units per second lifts the title by 1.1. Each new title starts at
        // height 0, so reaching 1.1 proves that the new object moved.
        Frame(0.5);
        m_keys.Release({GLFW_KEY_PAGEUP});
        CopyWithCtrlC();
        EXPECT_EQ(m_editor.GetSelection(), 0);
        ASSERT_EQ(m_editor.GetSelectedObject(), title.get());
        EXPECT_NEAR(title->m_position.y, 1.1f, 1e-5f);
        const std::string text = EditorComponent::ClipboardText(*m_editor.GetSelectedObject());
        // rfind with position 0 looks only at the start of the text, so this is a prefix test.
        EXPECT_EQ(text.rfind("Copied from EditorComponent for GameObject[title " + std::string(next) + "]:", 0), 0u)
            << text;
    }
    // The replacement takes over the old slot, so the order of the entries and the selected index
    // stay as they were.
    EXPECT_EQ(m_editor.GetObjects(), (std::vector<GameObject*>{title.get(), &camera}));

    // TAB goes on from the replaced entry.
    Tab();
    EXPECT_EQ(m_editor.GetSelectedObject(), &camera);
}

TEST_F(EditorEntriesTest, ReplacingReachesEveryEntryOfTheObjectAndOnlyThose)
{
    GameObject a, b, c, d;
    for (GameObject* object : {&a, &b, &a})
        m_editor.AddEditableObject(object);
    // The list holds a twice, and both slots must change. One left behind would point to a deleted
    // object once its owner let go of it.
    m_editor.ReplaceEditableObject(&a, &c);
    EXPECT_EQ(m_editor.GetObjects(), (std::vector<GameObject*>{&c, &b, &c}));
    // An object the editor does not hold, and a null object, change nothing.
    m_editor.ReplaceEditableObject(&d, &a);
    m_editor.ReplaceEditableObject(nullptr, &a);
    m_editor.RemoveEditableObject(&d);
    m_editor.RemoveEditableObject(nullptr);
    EXPECT_EQ(m_editor.GetObjects(), (std::vector<GameObject*>{&c, &b, &c}));
}

TEST_F(EditorEntriesTest, DroppingAnEntryKeepsTheSelectedObjectSelected)
{
    struct Case
    {
        const char* name;
        int selected; // entry selected before the drop
        int dropped;  // entry dropped (by RemoveEditableObject, or Replace with null)
        bool byReplace;
        int selectionAfter;      // -1: none
        int selectedObjectAfter; // index into the original list, -1: none
    };
    // Dropping an entry in front of the selection moves the index down, from 2 to 1, while the
    // same object stays selected. Dropping the selected entry clears the selection and does not
    // pass it to a neighbour.
    const Case cases[] = {
        {"entry before the selection", 2, 0, false, 1, 2},
        {"entry after the selection", 1, 3, false, 1, 1},
        {"the selected entry", 2, 2, false, -1, -1},
        {"the last entry while selected", 3, 3, true, -1, -1},
        {"the first entry while selected", 0, 0, true, -1, -1},
        {"nothing selected", -1, 1, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        EditorComponent editor;
        InputHelper input;
        editor.AttachInput(&input);
        std::vector<std::unique_ptr<GameObject>> objects;
        for (int i = 0; i < 4; ++i)
        {
            objects.push_back(std::make_unique<GameObject>());
            objects.back()->SetName("object " + std::to_string(i));
            editor.AddEditableObject(objects.back().get());
        }
        // Presses TAB selected + 1 times, since the walk begins at -1. For a wanted selection of
        // -1 the loop does not run.
        for (int i = -1; i < c.selected; ++i)
        {
            m_keys.Hold({GLFW_KEY_TAB});
            m_time.elapsed += 0.01;
            input.Update(m_time);
            editor.Update(m_time);
            m_keys.ReleaseAll();
            // Only the input needs to see TAB released for the next press to count; the editor has
            // nothing to do in between.
            input.Update(m_time);
        }
        ASSERT_EQ(editor.GetSelection(), c.selected) << c.name;

        GameObject* dropped = objects[static_cast<size_t>(c.dropped)].get();
        // Replacing with null removes the entry, unlike AddEditableObject, which keeps a null as
        // an entry of its own.
        if (c.byReplace)
            editor.ReplaceEditableObject(dropped, nullptr);
        else
            editor.RemoveEditableObject(dropped);
        // The object is destroyed before the next frame, so an entry left in the list would be
        // read after its deletion.
        objects[static_cast<size_t>(c.dropped)].reset();

        EXPECT_EQ(editor.GetObjects().size(), 3u) << c.name;
        // Looks for the old address only, without reading the object behind it.
        EXPECT_EQ(std::count(editor.GetObjects().begin(), editor.GetObjects().end(), dropped), 0) << c.name;
        EXPECT_EQ(editor.GetSelection(), c.selectionAfter) << c.name;
        GameObject* expected =
            c.selectedObjectAfter < 0 ? nullptr : objects[static_cast<size_t>(c.selectedObjectAfter)].get();
        EXPECT_EQ(editor.GetSelectedObject(), expected) << c.name;

        // A frame with Ctrl + C and the arrow keys reads and moves only what is still there.
        m_keys.Hold({GLFW_KEY_LCTRL, 'C', GLFW_KEY_UP});
        m_time.elapsed += 0.01;
        m_time.delta = 0.01;
        input.Update(m_time);
        editor.Update(m_time);
        m_keys.ReleaseAll();
        if (expected)
        {
            EXPECT_NE(EditorComponent::ClipboardText(*expected).find(expected->m_name), std::string::npos) << c.name;
        }
    }
}

TEST(EditorLabelTest, ProjectionTexts)
{
    Camera perspective;
    perspective.SetPerspectiveProjection(60.0f, 1.7777778f, 2.0f, 150.0f);
    // Labels use two decimals, so 1.7777778 shows as 1.78. The line break inside the text is part
    // of the expected layout.
    EXPECT_EQ(EditorComponent::ProjectionText(perspective),
              "perspective: fov[60.00], aspect[1.78],\nnear[2.00], far[150.00]");
    Camera ortho;
    ortho.SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
    EXPECT_EQ(EditorComponent::ProjectionText(ortho),
              "ortho: left[-30.00], right[30.00], top[15.00], bottom[-15.00],\nnear[5.00], far[200.00]");
    // The label is empty both for a camera without a set projection and for an object that is no
    // camera. The function takes any GameObject and decides by its real type.
    Camera manual;
    EXPECT_EQ(EditorComponent::ProjectionText(manual), "");
    GameObject plain;
    EXPECT_EQ(EditorComponent::ProjectionText(plain), "");
}

} // namespace
} // namespace tav
