// Checks the generated sets against the places the scenes use: camera stations inside their
// rooms, titles just in front of their walls, door leaves clear of the walls when open, and the
// hangar scenes' paths clear of the crates.

#include "tests/tools/MeshTestSupport.h"
#include "tools/meshgen/SetLayout.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tav
{
namespace
{

using namespace meshgen::layout;

const glm::mat4 SET_SCALE = glm::scale(glm::mat4(1.0f), glm::vec3(0.05f));

std::vector<WorldTriangle> Load(const char* file, const glm::mat4& placement = SET_SCALE)
{
    ImportedModel model = ImportCatalogueModel(file, 0x01);
    EXPECT_NE(model.scene, nullptr) << file;
    return WorldTriangles(model.scene, placement);
}

void Append(std::vector<WorldTriangle>& to, const std::vector<WorldTriangle>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

const glm::vec3 DIRECTIONS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Inside a closed room every axis ray meets the front of a face first.
void ExpectInside(const std::vector<WorldTriangle>& room, const glm::vec3& p, const char* what)
{
    for (const glm::vec3& d : DIRECTIONS)
    {
        RayHit hit = CastRay(room, p, d);
        EXPECT_GT(hit.distance, 0.0f) << what << ": ray (" << d.x << "," << d.y << "," << d.z << ") leaves the set";
        EXPECT_TRUE(hit.frontFace) << what << ": ray (" << d.x << "," << d.y << "," << d.z << ") meets a back face";
    }
}

bool Overlaps(const std::vector<WorldTriangle>& triangles, const glm::vec3& lo, const glm::vec3& hi)
{
    for (const WorldTriangle& t : triangles)
        if (TriangleOverlapsBox(t, lo, hi))
            return true;
    return false;
}

struct Bounds
{
    glm::vec3 lo{1e30f}, hi{-1e30f};
};

Bounds BoundsOf(const std::vector<WorldTriangle>& triangles)
{
    Bounds b;
    for (const WorldTriangle& t : triangles)
        for (const glm::vec3& p : {t.a, t.b, t.c})
        {
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
    return b;
}

class HallwaySetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_hallway = new std::vector<WorldTriangle>(Load("hallwayNoDoors.dae"));
        s_room = new std::vector<WorldTriangle>(*s_hallway);
        Append(*s_room, Load("startRaum.dae"));
        Append(*s_room, Load("bigDoor.dae"));
        Append(*s_room, Load("smallDoor.dae"));
    }
    static void TearDownTestSuite()
    {
        delete s_hallway;
        delete s_room;
    }
    static std::vector<WorldTriangle>* s_hallway;
    static std::vector<WorldTriangle>* s_room; // hallway, start room and closed doors
};
std::vector<WorldTriangle>* HallwaySetTest::s_hallway = nullptr;
std::vector<WorldTriangle>* HallwaySetTest::s_room = nullptr;

TEST_F(HallwaySetTest, CameraStationsAreInsideTheRooms)
{
    struct Station
    {
        glm::vec3 p;
        const char* what;
    };
    const Station stations[] = {
        {{5.27f, 14.81f, 36.76f}, "opening camera near door B"},
        {{-0.27f, 3.13f, -5.91f}, "opening camera looking at the start room"},
        {{-12.35f, 15.42f, -3.38f}, "door scene camera start"},
        {{-7.83f, 13.25f, -15.14f}, "door scene camera end"},
        {{-10.86f, 3.02f, 25.42f}, "door scene pinned camera"},
        {{-0.74f, 3.43f, -11.69f}, "credits camera start"},
        {{-8.56f, 2.35f, 37.72f}, "credits camera end"},
        {{-4.92f, 3.0f, 10.05f}, "credits glass sphere"},
        {{-0.34f, 2.3f, -48.5f}, "docked drone"},
        {{2.15f, 2.47f, -49.56f}, "start room point seen through door B (turned back)"},
        {{6.88f, 4.0f, -11.08f}, "door scene drone"},
    };
    for (const Station& s : stations)
        ExpectInside(*s_room, s.p, s.what);
    // The start room stays behind its entrance, so turned behind door B it leaves the hallway alone.
    EXPECT_LE(BoundsOf(Load("startRaum.dae")).hi.z, ROOM_Z1 + 1e-3f);
}

TEST_F(HallwaySetTest, TheDroneFitsBesideTheWindowWall)
{
    // The door scene's drone hovers near the window wall; its body must not cut into the set.
    const glm::vec3 drone(6.88f, 1.70f, -11.08f);
    EXPECT_FALSE(Overlaps(*s_room, drone + glm::vec3(-1.1f, 1.2f, -1.1f), drone + glm::vec3(1.1f, 3.4f, 1.1f)));
}

TEST_F(HallwaySetTest, TitlesStandJustInFrontOfTheirWalls)
{
    // The institution title runs along -z from its start, facing +x; in front of a title the view
    // is open (across the hallway or out through the windows).
    for (float s = 0.0f; s <= 9.5f; s += 0.5f)
        for (float y : {10.1f, 9.2f, 8.3f})
        {
            glm::vec3 p(-14.13f, y, 10.95f - s);
            RayHit wall = CastRay(*s_room, p, {-1, 0, 0});
            EXPECT_TRUE(wall.frontFace && wall.distance > 0.0f && wall.distance < 1.0f)
                << "institution title at z " << p.z;
            RayHit view = CastRay(*s_room, p, {1, 0, 0});
            EXPECT_TRUE(view.distance < 0.0f || view.distance > 5.0f) << "institution title hidden at z " << p.z;
        }
    // The authors' title: its line direction and facing, turned into the set frame.
    const glm::vec3 start(6.257f, 4.744f, -11.78f), along(0.1499f, 0.01f, 0.98866f);
    const glm::vec3 facing = glm::normalize(glm::vec3(-0.988f, 0.0278f, 0.1496f));
    for (float s = 0.0f; s <= 6.8f; s += 0.4f)
        for (float drop : {0.0f, 0.9f, 1.8f, 2.6f})
        {
            glm::vec3 p = start + along * s - glm::vec3(0.0f, drop, 0.0f);
            RayHit wall = CastRay(*s_room, p, -facing);
            EXPECT_TRUE(wall.frontFace && wall.distance > 0.05f && wall.distance < 3.0f) << "authors' title at s " << s;
            RayHit view = CastRay(*s_room, p, facing);
            EXPECT_TRUE(view.distance < 0.0f || view.distance > 5.0f) << "authors' title hidden at s " << s;
        }
}

TEST_F(HallwaySetTest, CreditsRiseBehindAnOpaqueFloor)
{
    for (float x : {0.2f, 1.9f, 3.7f})
        for (float z : {16.6f, 19.6f, 22.7f})
        {
            RayHit floor = CastRay(*s_room, {x, 1.0f, z}, {0, -1, 0});
            EXPECT_TRUE(floor.frontFace) << x << "," << z;
            EXPECT_NEAR(floor.distance, 1.0f, 1e-3f) << x << "," << z;
        }
}

TEST_F(HallwaySetTest, DoorLeavesAreClosedAtTheirPlaceAndClearWhenOpen)
{
    struct Leaf
    {
        const char* file;
        float openShift;
        float x0, x1;
    };
    const Leaf leaves[] = {{"bigDoor.dae", -4.291836f, DOOR_X0, 0.0f}, {"smallDoor.dae", 1.810621f, 0.0f, DOOR_X1}};
    // The signal cube above the seam (a 1 x 0.4 x 0.4 bar) stands free of the wall and frame.
    const glm::vec3 cube(0.0f, 12.84f, 37.28f);
    EXPECT_FALSE(Overlaps(*s_hallway, cube - glm::vec3(0.5f, 0.2f, 0.2f), cube + glm::vec3(0.5f, 0.2f, 0.2f)));
    std::vector<WorldTriangle> hangar = Load("hangarNM.dae");
    for (const Leaf& leaf : leaves)
    {
        Bounds b = BoundsOf(Load(leaf.file));
        SCOPED_TRACE(leaf.file);
        // Closed: the leaf fills its part of the opening, in the door plane.
        EXPECT_NEAR(b.lo.x, leaf.x0, 0.13f);
        EXPECT_NEAR(b.hi.x, leaf.x1, 0.13f);
        EXPECT_GE(b.lo.z, 37.2f);
        EXPECT_LE(b.hi.z, DOOR_WALL_Z);
        const glm::vec3 shrink(0.02f);
        for (float shift : {0.0f, leaf.openShift})
        {
            glm::vec3 lo = b.lo + glm::vec3(shift, 0, 0) + shrink, hi = b.hi + glm::vec3(shift, 0, 0) - shrink;
            EXPECT_FALSE(Overlaps(*s_hallway, lo, hi)) << "hallway, shift " << shift;
            EXPECT_FALSE(Overlaps(hangar, lo, hi)) << "hangar, shift " << shift;
        }
    }
}

TEST_F(HallwaySetTest, ClosedDoorBHidesWhatLiesBehindIt)
{
    // From the door scene's pinned camera, which sees door B from the side, no line of sight
    // reaches the door opening past the closed leaves: the leaves stand in front of the wall,
    // and the jambs close the gap between them and its opening (behind it the start room is lit).
    const glm::vec3 camera(-10.86f, 3.02f, 25.42f);
    int through = 0;
    for (float x = DOOR_X0 + 0.025f; x < DOOR_X1; x += 0.05f)
        for (float y = 0.25f; y < DOOR_H; y += 0.5f)
        {
            const glm::vec3 toOpening = glm::vec3(x, y, DOOR_WALL_Z + 0.01f) - camera;
            const RayHit hit = CastRay(*s_room, camera, glm::normalize(toOpening));
            if (hit.distance < 0.0f || hit.distance > glm::length(toOpening) - 0.02f)
                ++through;
        }
    EXPECT_EQ(through, 0) << "lines of sight from the pinned camera into door B's opening";
}

TEST_F(HallwaySetTest, GodRaysReachTheHangarThroughTheDoorAndTheMaskClosesTheRoomEnd)
{
    // The hangar scene's god-ray source, seen from its camera through door B's opening.
    const glm::vec3 source(6.13f, 5.42f, -5.93f), crossing(0.88f, 3.61f, HALL_Z1);
    EXPECT_GT(crossing.x, DOOR_X0);
    EXPECT_LT(crossing.x, DOOR_X1);
    EXPECT_LT(crossing.y, DOOR_H);
    glm::vec3 toSource = source - crossing;
    RayHit blocked = CastRay(*s_hallway, crossing, glm::normalize(toSource));
    EXPECT_TRUE(blocked.distance < 0.0f || blocked.distance > glm::length(toSource)) << blocked.distance;
    // Without the start room, the mask closes the hallway's -z end against the sky.
    std::vector<WorldTriangle> masked = *s_hallway;
    Append(masked, Load("godRayMaske.dae"));
    for (float x : {-5.5f, 0.0f, 5.5f})
        for (float y : {0.5f, 4.5f, 8.5f})
        {
            RayHit end = CastRay(masked, {x, y, 0.0f}, {0, 0, -1});
            EXPECT_TRUE(end.frontFace) << x << "," << y;
            EXPECT_NEAR(end.distance, -HALL_Z0, 0.2f) << x << "," << y;
        }
}

TEST_F(HallwaySetTest, WindowPanesAreTheOuterMostPlane)
{
    // Nothing of the hallway lies beyond the panes (it would be mirrored into the room).
    EXPECT_LE(BoundsOf(*s_hallway).hi.x, PANE_X + 1e-3f);
    Bounds panes = BoundsOf(Load("FensterScheiben.dae"));
    EXPECT_NEAR(panes.lo.x, PANE_X, 1e-3f);
    EXPECT_NEAR(panes.hi.x, PANE_X, 1e-3f);
}

TEST_F(HallwaySetTest, TheWindowRevealsReachThePanes)
{
    // Between the wall's inner face and the panes, every bay is closed all round by its mullions,
    // the ledge and the header: a ray run along a pane, just inside it, meets their faces at the
    // bay's edges (a gap there shows the void behind the set as a dark seam around the pane).
    const std::vector<float> mullions = meshgen::WindowMullionsZ();
    const float x = 0.5f * (WINDOW_WALL_X + PANE_X);
    for (size_t k = 0; k + 1 < mullions.size(); ++k)
    {
        const float z0 = mullions[k] + 0.5f * MULLION_WIDTH, z1 = mullions[k + 1] - 0.5f * MULLION_WIDTH;
        const glm::vec3 middle(x, 0.5f * (PANE_Y0 + PANE_Y1), 0.5f * (z0 + z1));
        struct Edge
        {
            glm::vec3 direction;
            float distance;
            const char* what;
        };
        const Edge edges[] = {{{0, 0, -1}, middle.z - z0, "mullion at the -z side"},
                              {{0, 0, 1}, z1 - middle.z, "mullion at the +z side"},
                              {{0, -1, 0}, middle.y - PANE_Y0, "ledge"},
                              {{0, 1, 0}, PANE_Y1 - middle.y, "header"}};
        for (const Edge& edge : edges)
        {
            const RayHit hit = CastRay(*s_hallway, middle, edge.direction);
            EXPECT_TRUE(hit.frontFace) << "bay " << k << ": " << edge.what;
            EXPECT_NEAR(hit.distance, edge.distance, 1e-3f) << "bay " << k << ": " << edge.what;
        }
    }
}

// The hallway scenes' sun and its orthographic shadow box, in the world frame, and the hallway's
// turn (set frame to world frame).
const glm::vec3 SUN_POSITION(-17.491962f, 32.059147f, -42.187435f);
const glm::mat3 SUN_ROTATION(glm::vec3(-0.923781f, 0.152099f, 0.35142f), glm::vec3(0.303213f, 0.851088f, 0.428674f),
                             glm::vec3(-0.233886f, 0.502552f, -0.83232f));
const float SUN_LEFT = -30.0f, SUN_RIGHT = 30.0f, SUN_TOP = 10.6606f, SUN_BOTTOM = -6.4046f, SUN_FAR = 117.7648f;
const glm::mat3 HALLWAY_TURN(glm::vec3(-0.678913f, 0.0f, -0.734218f), glm::vec3(0.0f, 1.0f, 0.0f),
                             glm::vec3(0.734218f, 0.0f, -0.678913f));

TEST_F(HallwaySetTest, TheSunLightsTheHallwayOnlyInsideItsShadowBox)
{
    // Rays of the sun over a field wider than its box, cast from its plane into the set: where a
    // ray meets the front of a face inside the hallway (or the start room), the sun lights it, so
    // the ray must lie inside the box, by two map texels, and end before its far plane. What
    // lies outside the box is then in shade wherever the sun's map is read.
    const glm::mat3 toSet = glm::transpose(HALLWAY_TURN);
    const glm::vec3 origin = toSet * SUN_POSITION;
    const glm::vec3 right = toSet * SUN_ROTATION[0], up = toSet * SUN_ROTATION[1], ahead = -(toSet * SUN_ROTATION[2]);
    const float marginX = 2.0f * (SUN_RIGHT - SUN_LEFT) / 1024.0f, marginY = 2.0f * (SUN_TOP - SUN_BOTTOM) / 1024.0f;
    int lit = 0;
    for (float x = -40.0f; x <= 40.0f; x += 0.5f)
        for (float y = -12.0f; y <= 16.0f; y += 0.5f)
        {
            RayHit hit = CastRay(*s_room, origin + x * right + y * up, ahead);
            if (hit.distance < 0.0f || !hit.frontFace)
                continue;
            const glm::vec3 p = origin + x * right + y * up + hit.distance * ahead;
            // The closed leaves' outer faces look into the door passage, and the floor's edge
            // runs on under the window wall: neither is in the hallway.
            if (p.z > LEAF_Z0 || p.x > WINDOW_WALL_X)
                continue;
            ++lit;
            EXPECT_TRUE(x >= SUN_LEFT + marginX && x <= SUN_RIGHT - marginX && y >= SUN_BOTTOM + marginY &&
                        y <= SUN_TOP - marginY && hit.distance <= SUN_FAR)
                << "sun at (" << x << ", " << y << ") lights (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    // The panes let the sun in over most of the box.
    EXPECT_GT(lit, 600);
}

/// A triangle of a set as a scene places it, with the file it comes from.
struct PlacedTriangle
{
    WorldTriangle triangle;
    const char* file;
};

/// The area two triangles that face the same way in one plane have in common: the first clipped
/// by the second's edges, in the plane's two axes other than its normal's largest.
float CommonArea(const WorldTriangle& a, const WorldTriangle& b, const glm::vec3& normal)
{
    const glm::vec3 n = glm::abs(normal);
    const int drop = n.x > n.y ? (n.x > n.z ? 0 : 2) : (n.y > n.z ? 1 : 2);
    const int u = (drop + 1) % 3, v = (drop + 2) % 3;
    auto flat = [&](const glm::vec3& p) { return glm::vec2(p[u], p[v]); };
    auto cross = [](const glm::vec2& p, const glm::vec2& q) { return p.x * q.y - p.y * q.x; };
    std::vector<glm::vec2> polygon = {flat(a.a), flat(a.b), flat(a.c)};
    glm::vec2 clip[3] = {flat(b.a), flat(b.b), flat(b.c)};
    const float turn = cross(clip[1] - clip[0], clip[2] - clip[0]) > 0.0f ? 1.0f : -1.0f;
    for (int e = 0; e < 3 && !polygon.empty(); ++e)
    {
        const glm::vec2 p0 = clip[e], edge = clip[(e + 1) % 3] - p0;
        auto inside = [&](const glm::vec2& p) { return turn * cross(edge, p - p0); };
        std::vector<glm::vec2> kept;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const glm::vec2 &p = polygon[i], &q = polygon[(i + 1) % polygon.size()];
            const float sp = inside(p), sq = inside(q);
            if (sp >= 0.0f)
                kept.push_back(p);
            if ((sp >= 0.0f) != (sq >= 0.0f))
                kept.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        polygon = kept;
    }
    float area = 0.0f;
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        area += cross(polygon[i] - polygon[0], polygon[i + 1] - polygon[0]);
    return 0.5f * std::fabs(area);
}

/// Pairs of triangles that face the same way, lie in one plane (within 0.005) and overlap
/// there: the depth test cannot tell them apart, and they fight wherever a camera sees them
/// (the one place none can is under the floor).
std::vector<std::string> SharedPlanes(const std::vector<PlacedTriangle>& triangles)
{
    struct Plane
    {
        glm::vec3 normal;
        float offset;
        size_t index;
    };
    constexpr float PLANE_TOLERANCE = 0.005f;
    std::vector<Plane> planes;
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const WorldTriangle& t = triangles[i].triangle;
        const glm::vec3 c = glm::cross(t.b - t.a, t.c - t.a);
        if (glm::length(c) < 1e-6f)
            continue;
        const glm::vec3 n = glm::normalize(c);
        // A face on the floor that faces down (a crate's bottom) is seen by no camera.
        if (n.y < -0.999f && std::fabs(t.a.y) < PLANE_TOLERANCE)
            continue;
        planes.push_back({n, glm::dot(n, t.a), i});
    }
    std::sort(planes.begin(), planes.end(), [](const Plane& p, const Plane& q) { return p.offset < q.offset; });
    std::vector<std::string> found;
    for (size_t i = 0; i < planes.size(); ++i)
        for (size_t j = i + 1; j < planes.size() && planes[j].offset - planes[i].offset < PLANE_TOLERANCE; ++j)
        {
            if (glm::dot(planes[i].normal, planes[j].normal) < 0.9999f)
                continue;
            const PlacedTriangle &a = triangles[planes[i].index], &b = triangles[planes[j].index];
            if (CommonArea(a.triangle, b.triangle, planes[i].normal) < 1e-3f)
                continue;
            const glm::vec3 at = (a.triangle.a + a.triangle.b + a.triangle.c) / 3.0f;
            found.push_back(std::string(a.file) + " and " + b.file + " near (" + std::to_string(at.x) + ", " +
                            std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
        }
    return found;
}

TEST(SetPlacementTest, NoTwoFacesShareAPlaneWhereTheyOverlap)
{
    // The sets as each scene places them, in the set frame. Door B's leaves closed and open (the
    // door scene slides them by their widths); door A is the doors turned half round (credits).
    const glm::mat4 halfTurn = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
    const glm::mat4 bigOpen = glm::translate(glm::mat4(1.0f), glm::vec3(-4.291836f, 0, 0));
    const glm::mat4 smallOpen = glm::translate(glm::mat4(1.0f), glm::vec3(1.810621f, 0, 0));
    // The door scene turns the start room behind door B from 21 s: (x, z) -> (-x, -z - 1.03).
    const glm::mat4 roomBehindDoorB =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -1.027916f)) *
        glm::mat4(glm::vec4(-0.999988f, 0.0f, -0.000135f, 0.0f), glm::vec4(0.0f, 1.0f, 0.0f, 0.0f),
                  glm::vec4(0.000135f, 0.0f, -0.999988f, 0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::mat4 boxes2 = glm::translate(glm::mat4(1.0f), BOXES2_POSITION) *
                             glm::rotate(glm::mat4(1.0f), glm::radians(BOXES2_YAW), glm::vec3(0, 1, 0));
    struct Placed
    {
        const char* file;
        glm::mat4 placement;
    };
    struct Layout
    {
        const char* what;
        std::vector<Placed> models;
    };
    const Layout layouts[] = {
        {"opening and credits scenes",
         {{"hallwayNoDoors.dae", glm::mat4(1.0f)},
          {"FensterScheiben.dae", glm::mat4(1.0f)},
          {"startRaum.dae", glm::mat4(1.0f)},
          {"bigDoor.dae", glm::mat4(1.0f)},
          {"smallDoor.dae", glm::mat4(1.0f)},
          {"bigDoor.dae", halfTurn},
          {"smallDoor.dae", halfTurn}}},
        {"door scene after the cut",
         {{"hallwayNoDoors.dae", glm::mat4(1.0f)},
          {"FensterScheiben.dae", glm::mat4(1.0f)},
          {"startRaum.dae", roomBehindDoorB},
          {"bigDoor.dae", glm::mat4(1.0f)},
          {"smallDoor.dae", glm::mat4(1.0f)},
          {"bigDoor.dae", bigOpen},
          {"smallDoor.dae", smallOpen}}},
        {"hangar scenes",
         {{"hallwayNoDoors.dae", glm::mat4(1.0f)},
          {"godRayMaske.dae", glm::mat4(1.0f)},
          {"hangarNM.dae", glm::mat4(1.0f)},
          {"boxes.dae", glm::mat4(1.0f)},
          {"boxes2.dae", boxes2},
          {"bigDoor.dae", glm::mat4(1.0f)},
          {"smallDoor.dae", glm::mat4(1.0f)}}},
    };
    for (const Layout& layout : layouts)
    {
        std::vector<PlacedTriangle> triangles;
        for (const Placed& model : layout.models)
            for (const WorldTriangle& t : Load(model.file, model.placement * SET_SCALE))
                triangles.push_back({t, model.file});
        const std::vector<std::string> shared = SharedPlanes(triangles);
        std::string list;
        for (size_t i = 0; i < shared.size() && i < 8; ++i)
            list += "\n  " + shared[i];
        EXPECT_TRUE(shared.empty()) << layout.what << ": " << shared.size()
                                    << " pairs of faces in one plane, overlapping:" << list;
    }
}

TEST(SetPlacementTest, TurnedBehindDoorBTheStartRoomStandsBehindTheDoorWall)
{
    // The door scene turns the start room behind door B; of the room only its floor, below the
    // hallway's, runs on in front of the door wall (anything else stands out into the hallway,
    // in front of the closed leaves).
    const glm::mat4 turned = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -1.027916f)) *
                             glm::mat4(glm::vec4(-0.999988f, 0.0f, -0.000135f, 0.0f), glm::vec4(0.0f, 1.0f, 0.0f, 0.0f),
                                       glm::vec4(0.000135f, 0.0f, -0.999988f, 0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    int inFront = 0;
    for (const WorldTriangle& t : Load("startRaum.dae", turned * SET_SCALE))
    {
        const float nearest = std::min({t.a.z, t.b.z, t.c.z});
        const float top = std::max({t.a.y, t.b.y, t.c.y});
        if (nearest < DOOR_WALL_Z - 1e-3f && top > 0.0f)
            ++inFront;
    }
    EXPECT_EQ(inFront, 0) << "faces of the turned start room in front of the door wall";
}

class HangarSetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_boxes = new std::vector<WorldTriangle>(Load("boxes.dae"));
        glm::mat4 place = glm::translate(glm::mat4(1.0f), BOXES2_POSITION) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(BOXES2_YAW), glm::vec3(0, 1, 0)) * SET_SCALE;
        Append(*s_boxes, Load("boxes2.dae", place));
        s_hall = new std::vector<WorldTriangle>(Load("hangarNM.dae"));
        Append(*s_hall, *s_boxes);
        Append(*s_hall, Load("bigDoor.dae"));
        Append(*s_hall, Load("smallDoor.dae"));
    }
    static void TearDownTestSuite()
    {
        delete s_boxes;
        delete s_hall;
    }
    static std::vector<WorldTriangle>* s_boxes;
    static std::vector<WorldTriangle>* s_hall; // hangar, crates and closed doors
};
std::vector<WorldTriangle>* HangarSetTest::s_boxes = nullptr;
std::vector<WorldTriangle>* HangarSetTest::s_hall = nullptr;

const glm::vec3 CAMERA_TRACK[][2] = {
    {{-8.5f, 3.2f, 72.90263f}, {8.163591f, 11.799499f, 128.03658f}},
    {{-43.30578f, 3.935709f, 98.11493f}, {-46.57827f, 4.117927f, 96.562454f}},
    {{-49.26314f, 4.92934f, 88.772026f}, {-49.26314f, 4.92934f, 88.772026f}},
    {{-32.291424f, 5.831629f, 72.09742f}, {-44.531857f, 7.337966f, 82.62745f}},
    {{-40.47486f, 4.175677f, 91.13243f}, {-40.47486f, 4.175677f, 94.13243f}},
    {{-18.83103f, 3.733868f, 69.22995f}, {-38.90505f, 4.419581f, 75.518105f}},
    {{-45.050163f, 6.111946f, 91.268585f}, {-48.234764f, 6.111946f, 88.54335f}},
};

TEST_F(HangarSetTest, DoorPassageFacesLieInFrontOfTheHallways)
{
    // Both sets line door B's passage; where both are drawn (the god-ray mask) the hangar's faces
    // must be the nearer ones, or the hallway's colour fights through them.
    const std::vector<WorldTriangle> hallway = Load("hallwayNoDoors.dae");
    const std::vector<WorldTriangle> hangar = Load("hangarNM.dae");
    const glm::vec3 inside(-1.2f, 5.0f, 39.0f);
    for (const glm::vec3& direction :
         {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)})
    {
        const RayHit own = CastRay(hangar, inside, direction);
        const RayHit other = CastRay(hallway, inside, direction);
        ASSERT_TRUE(own.frontFace) << direction.x << "," << direction.y;
        if (other.distance >= 0.0f)
        {
            EXPECT_LT(own.distance, other.distance - 0.005f) << direction.x << "," << direction.y;
        }
    }
}

TEST_F(HangarSetTest, StationsAreInsideTheHangar)
{
    for (const auto& track : CAMERA_TRACK)
        for (float s : {0.0f, 0.5f, 1.0f})
            ExpectInside(*s_hall, glm::mix(track[0], track[1], s), "camera");
    ExpectInside(*s_hall, {-86.431114f, 16.396275f, 89.6354f}, "main spotlight");
    ExpectInside(*s_hall, {23.99f, 5.0f, 100.0f}, "hangar scene focus");
    ExpectInside(*s_hall, {-50.010464f, 4.559988f, 94.19758f}, "jar");
}

TEST_F(HangarSetTest, CamerasAndPathsAreClearOfTheCrates)
{
    auto clear = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& lo, const glm::vec3& hi, const char* what)
    {
        for (int k = 0; k <= 40; ++k)
        {
            glm::vec3 p = glm::mix(a, b, k / 40.0f);
            EXPECT_FALSE(Overlaps(*s_boxes, p + lo, p + hi)) << what << " at " << p.x << "," << p.y << "," << p.z;
        }
    };
    // The drone corridor of the impossible-room scene.
    EXPECT_FALSE(Overlaps(*s_boxes, {-26.0f, -1.0f, 32.0f}, {8.0f, 12.0f, 128.0f}));
    for (const auto& track : CAMERA_TRACK)
        clear(track[0], track[1], glm::vec3(-0.3f), glm::vec3(0.3f), "camera");
    // The drone's stations and glides in the hangar scene (body above its origin).
    const glm::vec3 drone[] = {{-27.9f, 0.0f, 114.8f},
                               {-30.078957f, 0.0f, 112.7512f},
                               {-53.05644f, 3.144752f, 99.11668f},
                               {-46.94195f, 2.10439f, 98.950966f},
                               {-53.05644f, 3.144752f, 99.11668f},
                               {-49.485115f, 1.992746f, 99.21124f}};
    for (size_t i = 0; i + 1 < sizeof(drone) / sizeof(drone[0]); ++i)
        clear(drone[i], drone[i + 1], {-1.3f, 1.2f, -1.3f}, {1.3f, 3.4f, 1.3f}, "drone");
    // The figure's run on the floor, and the body above its walk up the ramp.
    clear({-26.87607f, 0.0f, 71.22099f}, {-53.05644f, 0.0f, 99.11668f}, {-0.25f, 0.05f, -0.25f}, {0.25f, 6.5f, 0.25f},
          "running figure");
    clear(RAMP_START + glm::vec3(0, 0.3f, 0), RAMP_END + glm::vec3(0, 0.3f, 0), {-0.3f, 0.0f, -0.3f},
          {0.3f, 6.2f, 0.3f}, "walking figure");
    // The jar above its crate.
    EXPECT_FALSE(
        Overlaps(*s_boxes, JAR_SUPPORT + glm::vec3(-0.6f, 0.05f, -0.6f), JAR_SUPPORT + glm::vec3(0.6f, 2.6f, 0.6f)));
}

TEST_F(HangarSetTest, TheRampCarriesTheWalkAndTheCrateCarriesTheJar)
{
    for (int k = 2; k <= 20; ++k)
    {
        glm::vec3 p = glm::mix(RAMP_START, RAMP_END, k / 20.0f);
        RayHit ground = CastRay(*s_hall, p + glm::vec3(0, 1.0f, 0), {0, -1, 0});
        EXPECT_TRUE(ground.frontFace);
        EXPECT_NEAR(ground.distance, 1.0f, 0.1f) << "walk point " << k;
    }
    RayHit top = CastRay(*s_hall, {-50.010464f, 4.559988f, 94.19758f}, {0, -1, 0});
    EXPECT_TRUE(top.frontFace);
    EXPECT_NEAR(4.559988f - top.distance, 3.3f, 0.05f);
}

} // namespace
} // namespace tav
