// Mirror maths: planes from points, the rotation between vectors, the reflection and the two
// matrices of the mirror pass. No GL context needed.
#include "shading/PlanarMirror.h"
#include "scene/Camera.h"
#include "shading/MirrorPlane.h"

#include "engine/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tav
{
namespace
{

// Compares all sixteen entries without stopping at the first mismatch, so a failure shows whether
// one entry or a whole row is off. glm stores matrices by column, hence actual[c][r]. A tolerance
// of 0 asks for equal values, and a NaN entry fails whatever the tolerance.
void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
}

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MirrorPlaneTest, XzPlaneFromThreePoints)
{
    // The edges run from the first point to the second and to the third. The expected normal is
    // secondEdge x firstEdge: (0, 0, 1) x (1, 0, 0) = (0, 1, 0). The other order would give (0,
    // -1, 0), so this fixes which side the normal points to.
    const MirrorPlane plane = PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(plane.origin, glm::dvec3(0, 0, 0));
    EXPECT_EQ(plane.firstEdge, glm::dvec3(1, 0, 0));
    EXPECT_EQ(plane.secondEdge, glm::dvec3(0, 0, 1));
    EXPECT_EQ(plane.normal, glm::dvec3(0, 1, 0));
    EXPECT_EQ(plane.unitNormal, glm::dvec3(0, 1, 0));
}

TEST(MirrorPlaneTest, UnitNormalHasLengthOne)
{
    // The edges are (3, -2, 0) and (0, 0, 6), so the raw normal (12, 18, 0) is about 21.6 long and
    // must be divided by that length.
    const MirrorPlane plane = PlaneFromPoints({1, 2, 3}, {4, 0, 3}, {1, 2, 9});
    EXPECT_NEAR(glm::length(plane.unitNormal), 1.0, 1e-12);
    EXPECT_NEAR(glm::dot(plane.unitNormal, plane.firstEdge), 0.0, 1e-12);
    EXPECT_NEAR(glm::dot(plane.unitNormal, plane.secondEdge), 0.0, 1e-12);
}

TEST(MirrorPlaneTest, CollinearPointsGiveNoNormalAndAWarning)
{
    struct Case
    {
        const char* what;
        glm::dvec3 p0, p1, p2;
    };
    // The slanted line is the hard case: in double, 1.3 - 1 and 2.3 - 2 round differently, so the
    // cross product of the edges is tiny but not zero, and a comparison with exactly zero would
    // miss it. In the last two cases at least one edge has no length at all.
    const Case cases[] = {{"on the x axis", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}},
                          {"on a slanted line", {1, 2, 3}, {2, 3, 4}, {1.3, 2.3, 3.3}},
                          {"a repeated point", {5, 0, 0}, {5, 0, 0}, {5, 1, 0}},
                          {"one point", {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const MirrorPlane plane = PlaneFromPoints(c.p0, c.p1, c.p2);
        // Has to stop the test on failure, because the next checks index Lines()[0].
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(log.Lines()[0].rfind("WARNING: PlaneFromPoints - the mirror points", 0), 0u) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("lie on one line"), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(plane.unitNormal, glm::dvec3(0.0));

        // The mirror made of it reflects nothing instead of answering NaN.
        const PlanarMirror mirror(plane);
        ExpectMatrixNear(mirror.GetReflectionMatrix(), glm::mat4(1.0f), 0.0f);
        const glm::mat4 view = mirror.GetReflectedViewMatrix({0, 1, 5}, {0, 0, -1}, {0, 1, 0});
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                EXPECT_TRUE(std::isfinite(view[column][row])) << column << ", " << row;
    }

    // Points that span a plane, however thin the triangle, say nothing.
    LogCapture log;
    // The edges (1, 0, 0) and (2, 0.001, 0) have a cross product of length 0.001, a sine of about
    // 0.0005 between them. The limit for calling points collinear must stay below that.
    const MirrorPlane thin = PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {2, 0.001, 0});
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_NEAR(glm::length(thin.unitNormal), 1.0, 1e-12);
}

TEST(RotationBetweenVectorsTest, TurnsZOntoY)
{
    const glm::mat4 r = RotationBetweenVectors({0, 0, 1}, {0, 1, 0});
    // With w = 0 these are directions. The second check fixes the sense of the turn: a quarter
    // turn taking +Z to +Y takes +Y to -Z, whereas merely swapping the two axes would send it to
    // +Z.
    ExpectVecNear(glm::vec3(r * glm::vec4(0, 0, 1, 0)), {0, 1, 0}, 1e-6f);
    ExpectVecNear(glm::vec3(r * glm::vec4(0, 1, 0, 0)), {0, 0, -1}, 1e-6f);
    // Equal vectors have a zero cross product and so give no turning axis; the answer must still
    // be the identity.
    ExpectMatrixNear(RotationBetweenVectors({0, 1, 0}, {0, 1, 0}), glm::mat4(1.0f), 1e-6f);
}

TEST(PlanarMirrorTest, XzPlaneReflectsY)
{
    const PlanarMirror mirror(PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    ExpectMatrixNear(
        mirror.GetReflectionMatrix(),
        glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1)), 1e-6f);
}

TEST(PlanarMirrorTest, DownwardNormalGivesTheSameReflection)
{
    // Points in the other order: normal (0, -1, 0), for which the rotation onto +Y is undefined.
    const MirrorPlane plane = PlaneFromPoints({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    ASSERT_EQ(plane.unitNormal, glm::dvec3(0, -1, 0));
    const PlanarMirror mirror(plane);
    // Height 5 is 3 above the plane y = 2, so the image lies 3 below it: 2 * 2 - 5 = -1.
    ExpectVecNear(glm::vec3(mirror.GetReflectionMatrix() * glm::vec4(3, 5, -1, 1)), {3, -1, -1}, 1e-5f);
}

TEST(PlanarMirrorTest, PlaneXEqualsFiveReflectsCamera)
{
    const PlanarMirror mirror(PlaneFromPoints({5, 0, 0}, {5, 1, 0}, {5, 0, 1}));
    ExpectVecNear(glm::vec3(mirror.GetReflectionMatrix() * glm::vec4(7, 1, 2, 1)), {3, 1, 2}, 1e-5f);

    Camera camera;
    camera.SetPosition({7, 1, 2});
    camera.LookAlong({1, 0, 0});
    const glm::mat4 view = mirror.GetReflectedViewMatrix(camera);
    // The reflected camera sits at (3, 1, 2), looks along -x and keeps its up vector.
    const glm::mat4 expected = glm::lookAt(glm::vec3(3, 1, 2), glm::vec3(2, 1, 2), glm::vec3(0, 1, 0));
    // lookAt builds a rotation and a shift, so the reflected view must not change handedness; that
    // flip is left to the mirrored projection.
    ExpectMatrixNear(view, expected, 1e-5f);
}

TEST(PlanarMirrorTest, MirroredProjectionNegatesFirstRowAndLeavesCameraAlone)
{
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 16.0f / 9.0f, 2.0f, 150.0f);
    const glm::mat4 before = camera.GetProjectionMatrix();
    const PlanarMirror mirror(PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    const glm::mat4 mirrored = mirror.GetMirroredProjection(camera);
    EXPECT_EQ(camera.GetProjectionMatrix(), before);
    for (int c = 0; c < 4; ++c)
    {
        // Row 0 yields clip x, so negating it flips the picture left to right while clip y, z and
        // w stay the same.
        EXPECT_EQ(mirrored[c][0], -before[c][0]);
        for (int r = 1; r < 4; ++r)
            EXPECT_EQ(mirrored[c][r], before[c][r]);
    }
}

// The mirror pass draws with mirrored projection x reflected view; that must be the camera's own
// projection and view applied to the reflected world.
TEST(PlanarMirrorTest, MirroredPassMatricesEqualCameraTimesReflection)
{
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    std::uniform_real_distribution<float> angle(-80.0f, 80.0f);
    std::uniform_real_distribution<float> fov(30.0f, 90.0f);
    for (int i = 0; i < 50; ++i)
    {
        SCOPED_TRACE(i);
        const glm::dvec3 p0(coordinate(random), coordinate(random), coordinate(random));
        const glm::dvec3 p1 = p0 + glm::dvec3(coordinate(random), coordinate(random), coordinate(random));
        const glm::dvec3 p2 = p0 + glm::dvec3(coordinate(random), coordinate(random), coordinate(random));
        const PlanarMirror mirror(PlaneFromPoints(p0, p1, p2));

        Camera camera;
        camera.SetPerspectiveProjection(fov(random), 16.0f / 9.0f, 2.0f, 150.0f);
        camera.SetPosition({coordinate(random), coordinate(random), coordinate(random)});
        camera.RotateY(angle(random) * 2.0f);
        camera.RotateX(angle(random));
        camera.RotateZ(angle(random) * 0.2f);

        // The reflected view is built from a mirrored position and directions but stays
        // right-handed, so its x axis comes out opposite to that of view x reflection. The negated
        // first projection row cancels this. If only one of the two matrices changed its
        // convention, the picture would be flipped.
        const glm::mat4 mirrored = mirror.GetMirroredProjection(camera) * mirror.GetReflectedViewMatrix(camera);
        const glm::mat4 expected = camera.GetProjectionMatrix() * camera.GetViewMatrix() * mirror.GetReflectionMatrix();
        // Compare where it matters: the clip coordinates of points around the camera.
        for (int k = 0; k < 8; ++k)
        {
            const glm::vec4 point(coordinate(random), coordinate(random), coordinate(random), 1.0f);
            const glm::vec4 a = mirrored * point;
            const glm::vec4 b = expected * point;
            // The allowance grows with the value, as float rounding does: 0.002 around 0, but 0.2
            // for a coordinate of 99. Clip coordinates are compared undivided, so points behind
            // the camera or with w near 0 do no harm.
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(a[j], b[j], 2e-3f * (1.0f + std::abs(b[j])));
        }
    }
}

} // namespace
} // namespace tav
