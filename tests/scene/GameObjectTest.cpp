/*
 * Checks how a GameObject combines position, rotation and scale into a matrix, and how parent
 * links carry that into world space. GetTransform answers a cached m_localTransform and rebuilds
 * it when m_builtVersion lags behind m_version, so code that writes the fields directly must raise
 * the version itself. Expected matrices are built with glm, independent of the class. The later
 * tests link objects through AttachGameObject and check that both ends of a link stay in step when
 * a child moves to a new parent, a cycle is refused or an object dies.
 */
#include "scene/GameObject.h"

#include "engine/LogCapture.h"
#include "tests/scene/SceneTestUtils.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <limits>
#include <random>

namespace tav
{
namespace
{

using test::MatNear;
using test::VecNear;

glm::mat4 RotationDeg(float degrees, const glm::vec3& axis)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
}

const glm::vec3 X(1.0f, 0.0f, 0.0f);
const glm::vec3 Y(0.0f, 1.0f, 0.0f);
const glm::vec3 Z(0.0f, 0.0f, 1.0f);

TEST(GameObject, NewObjectIsIdentityAndSetPositionTranslates)
{
    GameObject o;
    EXPECT_TRUE(MatNear(o.GetTransform(), glm::mat4(1.0f)));
    o.SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(MatNear(o.GetTransform(), glm::translate(glm::mat4(1.0f), {1.0f, 2.0f, 3.0f})));
}

TEST(GameObject, LocalMatrixIsTranslationRotationScale)
{
    GameObject o;
    o.SetPosition({1.0f, -2.0f, 4.0f});
    o.RotateZ(30.0f);
    o.SetScale(2.0f);
    // Read right to left: scale first, then turn, then move. The offset is therefore neither
    // scaled nor turned, and the object's origin lands on (1, -2, 4) whatever the rotation and
    // scale.
    glm::mat4 expected = glm::translate(glm::mat4(1.0f), {1.0f, -2.0f, 4.0f}) * RotationDeg(30.0f, Z) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    EXPECT_TRUE(MatNear(o.GetTransform(), expected));
}

// The cache is observed by planting a marker in it: a read without a change must answer the
// marker (not rebuilt), a read after any change must answer the real matrix (rebuilt).
TEST(GameObject, CachedMatrixIsRebuiltOnlyAfterAChange)
{
    // A diagonal of sevens, bottom right included. Translation, rotation and scale leave a 1 in
    // that corner, so no real transform here can be mistaken for the marker.
    const glm::mat4 marker(7.0f);
    struct Change
    {
        const char* name;
        std::function<void(GameObject&)> apply;
    };
    const Change changes[] = {
        {"SetPosition",
         [](GameObject& o) {
             o.SetPosition({0.0f, 1.0f, 0.0f});
         }},
        {"SetRotation", [](GameObject& o) { o.SetRotation(RotationDeg(10.0f, Y)); }},
        {"SetScale", [](GameObject& o) { o.SetScale(3.0f); }},
        {"Rotate",
         [](GameObject& o) {
             o.Rotate(10.0f, {1.0f, 1.0f, 0.0f});
         }},
        {"ApplyRotation", [](GameObject& o) { o.ApplyRotation(RotationDeg(10.0f, X)); }},
        {"RotateX", [](GameObject& o) { o.RotateX(5.0f); }},
        {"RotateY", [](GameObject& o) { o.RotateY(5.0f); }},
        {"RotateZ", [](GameObject& o) { o.RotateZ(5.0f); }},
        {"LookAt",
         [](GameObject& o) {
             o.LookAt({5.0f, 1.0f, 2.0f});
         }},
        {"LookAlong",
         [](GameObject& o) {
             o.LookAlong({1.0f, 0.0f, 1.0f});
         }},
        {"AlignUpTowards",
         [](GameObject& o) {
             o.AlignUpTowards({0.0f, 3.0f, 9.0f});
         }},
        {"direct write",
         [](GameObject& o)
         {
             // The cache does not notice a write to a field; raising the version in the next line
             // is what forces the rebuild. Without it the read below would still answer the
             // marker.
             o.m_position.x += 2.0f;
             ++o.m_version;
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        GameObject o;
        o.SetPosition({1.0f, 2.0f, 3.0f});
        // Brings the cache up to date first. If the SetPosition change were still pending, the
        // read after planting would rebuild and overwrite the marker.
        o.GetTransform();
        o.m_localTransform = marker;
        EXPECT_TRUE(MatNear(o.GetTransform(), marker)) << "rebuilt without a change";

        change.apply(o);
        glm::mat4 expected =
            glm::translate(glm::mat4(1.0f), o.m_position) * o.m_rotation * glm::scale(glm::mat4(1.0f), o.m_scale);
        EXPECT_TRUE(MatNear(o.GetTransform(), expected)) << "not rebuilt after the change";
        EXPECT_EQ(o.m_builtVersion, o.m_version);
    }
}

TEST(GameObject, LaterTurnMultipliesFromTheLeft)
{
    GameObject o;
    o.RotateY(90.0f);
    o.RotateX(90.0f);
    // The later turn stands on the left, so it acts about the fixed axes and not the object's
    // already turned ones. Example: the Y turn takes +Z to +X and the X turn leaves it there; with
    // the factors swapped it would end at -Y.
    EXPECT_TRUE(MatNear(o.m_rotation, RotationDeg(90.0f, X) * RotationDeg(90.0f, Y)));
    o.ApplyRotation(RotationDeg(20.0f, Z));
    EXPECT_TRUE(MatNear(o.m_rotation, RotationDeg(20.0f, Z) * RotationDeg(90.0f, X) * RotationDeg(90.0f, Y)));
}

TEST(GameObject, TurnAboutAZeroAxisIsRefusedWithAWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float angle;
        glm::vec3 axis;
    };
    // Each row makes the turn undefined: an axis with no direction to normalise, or a NaN or
    // infinity that would spread through the matrix and stay in later products.
    const Case cases[] = {{"zero axis", 30.0f, glm::vec3(0.0f)},
                          {"NaN axis", 30.0f, glm::vec3(nan, 0.0f, 1.0f)},
                          {"infinite axis", 30.0f, glm::vec3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f)},
                          {"NaN angle", nan, glm::vec3(0.0f, 1.0f, 0.0f)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject o;
        o.SetName("turner");
        o.RotateY(90.0f);
        const glm::mat4 before = o.m_rotation;
        const int32_t version = o.m_version;
        LogCapture log;
        o.Rotate(c.angle, c.axis);
        // Exact comparison: a refused turn must leave the matrix untouched, and the unchanged
        // version keeps the cached transform valid.
        EXPECT_EQ(o.m_rotation, before);
        EXPECT_EQ(o.m_version, version);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        // With position 0, rfind can match at the start alone, so this is a starts-with test; the
        // rest of the text is left open.
        EXPECT_EQ(log.Lines()[0].rfind("WARNING: GameObject 'turner' - no turn by ", 0), 0u) << log.Lines()[0];
        // The object still turns normally afterwards.
        o.Rotate(-90.0f, glm::vec3(0.0f, 2.0f, 0.0f));
        // The turn of -90 undoes the first one. Its axis has length 2, so the result also depends
        // on the axis being normalised.
        EXPECT_TRUE(MatNear(o.m_rotation, glm::mat4(1.0f), 1e-5f));
    }
}

TEST(GameObject, LookAtAndLookAlongTable)
{
    struct Case
    {
        glm::vec3 position;
        glm::vec3 target; // a point for LookAt; LookAlong gets target - position unnormalised
        glm::mat4 rotation;
    };
    // Unrotated, an object looks along -Z; yaw about Y stands to the left of pitch about X. Last
    // row: the horizontal part of (4, 5.66, -4) is also 5.66 long, which gives a pitch of 45
    // degrees, and equal parts along +X and -Z give a yaw of -45.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -4}, glm::mat4(1.0f)},
        {{0, 0, 0}, {3, 0, 0}, RotationDeg(-90.0f, Y)},
        {{0, 0, 0}, {-3, 0, 0}, RotationDeg(90.0f, Y)},
        {{0, 0, 0}, {0, 0, 2}, RotationDeg(180.0f, Y)},
        {{0, 0, 0}, {0, 5, -5}, RotationDeg(45.0f, X)},
        {{1, 1, 1}, {1, -1, -1}, RotationDeg(-45.0f, X)},
        {{2, 0, 5}, {3, 0, 4}, RotationDeg(-45.0f, Y)},
        {{0, 0, 0}, {4, 4 * std::sqrt(2.0f), -4}, RotationDeg(-45.0f, Y) * RotationDeg(45.0f, X)},
    };
    for (const Case& c : cases)
    {
        GameObject a;
        a.SetPosition(c.position);
        a.LookAt(c.target);
        EXPECT_TRUE(MatNear(a.m_rotation, c.rotation, 1e-5f));

        GameObject b;
        b.SetPosition(c.position);
        // Passes the raw difference, such as (0, -2, -2) in the sixth row, so the result must not
        // depend on the vector's length.
        b.LookAlong(c.target - c.position);
        EXPECT_TRUE(MatNear(b.m_rotation, c.rotation, 1e-5f));
    }
}

TEST(GameObject, LookAtPropertyOverRandomDirections)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    for (int i = 0; i < 1000; ++i)
    {
        glm::vec3 position(coord(rng), coord(rng), coord(rng));
        glm::vec3 d(coord(rng), coord(rng), coord(rng));
        if (glm::length(glm::vec2(d.x, d.z)) < 0.05f)
            continue; // straight up or down leaves the yaw undefined
        GameObject o;
        o.SetPosition(position);
        o.LookAt(position + d);
        glm::vec3 expected = glm::normalize(d);
        EXPECT_TRUE(VecNear(o.GetLookDirection(), expected, 1e-4f)) << "case " << i;
        // With w = 0 the translation drops out and the object's turned X axis remains. A zero y
        // part means that axis is level, so the look direction was reached by yaw and pitch
        // without roll.
        glm::vec3 right(o.GetTransform() * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "case " << i << " rolled";
        EXPECT_NEAR(glm::dot(o.GetUpDirection(), expected), 0.0f, 1e-4f);

        GameObject along;
        along.LookAlong(d);
        EXPECT_TRUE(VecNear(along.GetLookDirection(), expected, 1e-4f)) << "case " << i;
    }
}

TEST(GameObject, AlignUpTowardsPointsUpAtTheTarget)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    for (int i = 0; i < 300; ++i)
    {
        glm::vec3 position(coord(rng), coord(rng), coord(rng));
        glm::vec3 target(coord(rng), coord(rng), coord(rng));
        // A target almost on top of the object gives no usable direction. Straight up and down
        // stay in, unlike in the test above, since no yaw is checked here.
        if (glm::distance(position, target) < 0.1f)
            continue;
        GameObject o;
        o.SetPosition(position);
        o.AlignUpTowards(target);
        EXPECT_TRUE(VecNear(o.GetUpDirection(), glm::normalize(target - position), 1e-4f)) << "case " << i;
    }
}

TEST(GameObject, TurningTowardsItsOwnPositionKeepsTheRotation)
{
    GameObject o;
    o.SetPosition({1.0f, 2.0f, 3.0f});
    o.RotateY(30.0f);
    const glm::mat4 before = o.m_rotation;
    // Target minus position is the zero vector, and normalising it would fill the rotation with
    // NaN. Both calls have to leave the rotation as it was.
    o.LookAt({1.0f, 2.0f, 3.0f});
    o.AlignUpTowards({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(MatNear(o.m_rotation, before));
}

TEST(GameObject, ChildWorldTransformUnderParent)
{
    GameObject parent;
    GameObject child;
    AttachGameObject(&parent, &child);
    parent.SetPosition({0.0f, 0.0f, 5.0f});
    child.SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(VecNear(child.GetWorldPosition(), {1.0f, 0.0f, 5.0f}));

    // Turning the parent a quarter turn about Y swings the child's +X offset onto -Z.
    parent.RotateY(90.0f);
    EXPECT_TRUE(VecNear(child.GetWorldPosition(), {0.0f, 0.0f, 4.0f}));
    child.RotateX(30.0f);
    EXPECT_TRUE(MatNear(child.GetWorldRotation(), RotationDeg(90.0f, Y) * RotationDeg(30.0f, X)));
    EXPECT_TRUE(VecNear(child.GetLookDirection(),
                        glm::vec3(RotationDeg(90.0f, Y) * RotationDeg(30.0f, X) * glm::vec4(0.0f, 0.0f, -1.0f, 0.0f))));

    parent.SetScale(2.0f);
    child.m_scale = {1.0f, 3.0f, 0.5f};
    ++child.m_version;
    EXPECT_TRUE(VecNear(child.GetWorldScale(), {2.0f, 6.0f, 1.0f}));
    // The parent's scale also stretches the child's offset: (0, 0, -1) doubles to (0, 0, -2), and
    // 5 - 2 leaves 3. The child's own scale and turn do not move its origin.
    EXPECT_TRUE(VecNear(child.GetWorldPosition(), {0.0f, 0.0f, 3.0f}));
}

TEST(GameObject, DoubleAttachLogsOneWarningAndKeepsOneEntry)
{
    GameObject parent;
    GameObject child;
    LogCapture log;
    AttachGameObject(&parent, &child);
    AttachGameObject(&parent, &child);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(log.Count(LOG_WARNING), 1u);
    EXPECT_TRUE(log.Contains("In AttachGameObject: Prevented double-adding of child[")) << log.Text();
}

TEST(GameObject, AttachUnlinksFromTheOldParent)
{
    GameObject first;
    GameObject second;
    GameObject child;
    AttachGameObject(&first, &child);
    // There is no detach beforehand: attaching to a new parent has to remove the child from the
    // old list, or two parents would list the same child.
    AttachGameObject(&second, &child);
    EXPECT_TRUE(first.GetChildren().empty());
    ASSERT_EQ(second.GetChildren().size(), 1u);
    EXPECT_EQ(second.GetChildren()[0], &child);
    EXPECT_EQ(child.GetParent(), &second);
}

TEST(GameObject, AttachRefusesCycles)
{
    GameObject a;
    GameObject b;
    GameObject c;
    AttachGameObject(&a, &b);
    AttachGameObject(&b, &c);
    LogCapture log;
    AttachGameObject(&c, &a); // a is c's grandparent
    AttachGameObject(&b, &b);
    EXPECT_EQ(log.Count(LOG_WARNING), 2u) << log.Text();
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(b.GetParent(), &a);
    EXPECT_TRUE(c.GetChildren().empty());
    ASSERT_EQ(b.GetChildren().size(), 1u);
    // The refused calls must leave the chain usable: c still follows a through b.
    a.SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(VecNear(c.GetWorldPosition(), {1.0f, 0.0f, 0.0f}));
}

TEST(GameObject, DestructorUnlinksParentAndChildren)
{
    GameObject parent;
    GameObject grandChild;
    {
        // Dies at the closing brace while both neighbours live on. A pointer left in either of
        // them would dangle.
        GameObject middle;
        AttachGameObject(&parent, &middle);
        AttachGameObject(&middle, &grandChild);
    }
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(grandChild.GetParent(), nullptr);
    EXPECT_TRUE(MatNear(grandChild.GetTransform(), glm::mat4(1.0f)));
}

} // namespace
} // namespace tav
