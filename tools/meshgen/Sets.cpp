#include "tools/meshgen/MeshBuilder.h"
#include "tools/meshgen/Models.h"
#include "tools/meshgen/SetLayout.h"

#include <cmath>

namespace tav
{
namespace meshgen
{

using namespace layout;

namespace
{

constexpr float SET_FILE_SCALE = 20.0f; // file units = world / 0.05

/// What the start room's ceiling and its lamps give off (their materials' emission).
const glm::vec3 ROOM_CEILING_GLOW(0.05f, 0.05f, 0.055f);
const glm::vec3 ROOM_LAMP_GLOW(0.85f, 0.85f, 0.8f);

ModelData NewSet(const std::string& key)
{
    ModelData model;
    model.key = key;
    model.fileTransform = Scale(glm::vec3(SET_FILE_SCALE));
    return model;
}

MaterialData SetMaterial(const std::string& texture)
{
    MaterialData m;
    m.texture = texture;
    m.diffuse = glm::vec3(1.0f);
    m.ambient = glm::vec3(0.3f);
    m.specular = glm::vec3(0.6f);
    m.shininess = 100.0f;
    return m;
}

/// A box whose every face shows the whole texture once (crates, door leaves).
void DecalBox(MeshBuilder& b, const glm::vec3& lo, const glm::vec3& hi)
{
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : faces)
        b.QuadUV(p[q[0]], p[q[1]], p[q[2]], p[q[3]], {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

void AddCrate(MeshBuilder& b, const Crate& c)
{
    b.SetTransform(Translate(c.base) * RotateDeg(c.yaw, {0, 1, 0}));
    DecalBox(b, glm::vec3(-0.5f * c.size.x, 0.0f, -0.5f * c.size.z),
             glm::vec3(0.5f * c.size.x, c.size.y, 0.5f * c.size.z));
    b.SetTransform(glm::mat4(1.0f));
}

} // namespace

MeshData& MeshFor(ModelData& model, const std::string& name, const std::string& texture)
{
    for (MeshData& mesh : model.meshes)
        if (mesh.name == name)
            return mesh;
    model.meshes.push_back(MeshData{name, SetMaterial(texture), {}});
    return model.meshes.back();
}

std::vector<float> WindowMullionsZ()
{
    std::vector<float> z{PANE_Z0};
    for (float inner = -25.0f; inner <= 25.0f; inner += 10.0f)
        z.push_back(inner);
    z.push_back(PANE_Z1);
    return z;
}

std::vector<Crate> HangarCrates()
{
    return {
        // Along the +x wall, clear of the drone corridor.
        {{18.0f, 0.0f, 55.0f}, {4.0f, 4.0f, 4.0f}, 0.0f},
        {{18.0f, 4.0f, 55.0f}, {3.0f, 3.0f, 3.0f}, 20.0f},
        {{22.5f, 0.0f, 56.0f}, {4.0f, 4.0f, 4.0f}, 0.0f},
        {{17.0f, 0.0f, 60.5f}, {3.0f, 3.0f, 3.0f}, 10.0f},
        {{20.0f, 0.0f, 100.0f}, {5.0f, 5.0f, 5.0f}, 0.0f},
        {{20.0f, 5.0f, 100.0f}, {3.5f, 3.5f, 3.5f}, 35.0f},
        {{15.0f, 0.0f, 104.0f}, {3.0f, 3.0f, 3.0f}, 0.0f},
        // Back of the hangar.
        {{-10.0f, 0.0f, 138.0f}, {5.0f, 5.0f, 5.0f}, 0.0f},
        {{-10.0f, 5.0f, 138.0f}, {3.0f, 3.0f, 3.0f}, 30.0f},
        {{-4.0f, 0.0f, 139.0f}, {4.0f, 4.0f, 4.0f}, 15.0f},
        {{-40.0f, 0.0f, 138.0f}, {4.0f, 4.0f, 4.0f}, 0.0f},
        {{-45.0f, 0.0f, 137.0f}, {3.0f, 3.0f, 3.0f}, 25.0f},
        // Front left.
        {{-70.0f, 0.0f, 50.0f}, {4.0f, 4.0f, 4.0f}, 0.0f},
        {{-70.0f, 4.0f, 50.0f}, {2.5f, 2.5f, 2.5f}, 10.0f},
        {{-75.0f, 0.0f, 52.0f}, {3.0f, 3.0f, 3.0f}, 30.0f},
        {{-45.0f, 0.0f, 48.0f}, {3.0f, 3.0f, 3.0f}, 0.0f},
        {{-40.0f, 0.0f, 46.0f}, {2.0f, 2.0f, 2.0f}, 20.0f},
        // Far left.
        {{-80.0f, 0.0f, 120.0f}, {5.0f, 5.0f, 5.0f}, 0.0f},
        {{-80.0f, 5.0f, 120.0f}, {3.0f, 3.0f, 3.0f}, 45.0f},
        {{-74.0f, 0.0f, 124.0f}, {3.0f, 3.0f, 3.0f}, 0.0f},
        {{-62.0f, 0.0f, 78.0f}, {3.0f, 3.0f, 3.0f}, 12.0f},
        // Freight containers along the walls.
        {{-70.0f, 0.0f, 137.0f}, {12.0f, 5.0f, 5.0f}, 0.0f},
        {{-70.0f, 5.0f, 137.0f}, {12.0f, 5.0f, 5.0f}, 4.0f},
        {{-28.0f, 0.0f, 140.0f}, {12.0f, 5.0f, 5.0f}, 0.0f},
        {{22.0f, 0.0f, 80.0f}, {5.0f, 5.0f, 12.0f}, 0.0f},
        {{-86.0f, 0.0f, 60.0f}, {5.0f, 5.0f, 12.0f}, 0.0f},
        // The jar's stand: two stacked crates with the top at 3.3.
        {{JAR_SUPPORT.x, 0.0f, JAR_SUPPORT.z}, {1.1f, 1.65f, 1.1f}, 0.0f},
        {{JAR_SUPPORT.x, 1.65f, JAR_SUPPORT.z}, {1.0f, JAR_SUPPORT.y - 1.65f, 1.0f}, 15.0f},
    };
}

std::vector<Crate> HangarCrates2()
{
    return {
        {{0.0f, 0.0f, 0.0f}, {2.6f, 2.6f, 2.6f}, 0.0f},
        {{0.0f, 2.6f, 0.0f}, {1.8f, 1.8f, 1.8f}, 25.0f},
        {{-2.2f, 0.0f, 0.6f}, {1.6f, 1.6f, 1.6f}, 10.0f},
    };
}

ModelData BuildHallway()
{
    ModelData model = NewSet("hallway");
    const float zEnd = DOOR_WALL_Z;

    // Floor: central plates with the two vent pits cut out, side strips along the walls.
    {
        MeshBuilder b(MeshFor(model, "HallFloor", "floor_10.jpg"));
        b.SetTile(4.0f);
        std::vector<Rect2> holes;
        for (const glm::vec2& v : VENTS)
            holes.push_back({v.x - 0.9f, v.y - 0.9f, v.x + 0.9f, v.y + 0.9f});
        b.Wall(1, 0.0f, +1, {-12.0f, HALL_Z0, 6.5f, zEnd}, holes);
        // The floor of the door passage.
        b.Wall(1, 0.0f, +1, {DOOR_X0, zEnd, DOOR_X1, DOOR_TUNNEL_Z}, {});
    }
    {
        MeshBuilder b(MeshFor(model, "HallSideFloor", "sideFloor_02.jpg"));
        b.SetTile(2.5f);
        b.Wall(1, 0.0f, +1, {HALL_X0, HALL_Z0, -12.0f, zEnd}, {});
        b.Wall(1, 0.0f, +1, {6.5f, HALL_Z0, HALL_X1, zEnd}, {});
    }
    // Vents: a grate a little below the floor over a shallow pit.
    {
        MeshBuilder grid(MeshFor(model, "HallVentGrid", "floorGrid2.jpg"));
        MeshBuilder pit(MeshFor(model, "HallVentPit", "kuehlerbox.jpg"));
        grid.SetTile(1.8f);
        pit.SetTile(1.8f);
        for (const glm::vec2& v : VENTS)
        {
            grid.Wall(1, -0.08f, +1, {v.x - 0.9f, v.y - 0.9f, v.x + 0.9f, v.y + 0.9f}, {});
            pit.Box({v.x - 0.9f, -0.8f, v.y - 0.9f}, {v.x + 0.9f, 0.0f, v.y + 0.9f}, true);
        }
    }
    // Ceiling.
    {
        MeshBuilder b(MeshFor(model, "HallCeiling", "ceiling.jpg"));
        b.SetTile(6.0f);
        b.Wall(1, HALL_Y1, -1, {HALL_X0, HALL_Z0, HALL_X1, zEnd}, {});
    }
    // The solid -x wall with a slanted skirting.
    {
        MeshBuilder b(MeshFor(model, "HallSideWall", "seite.jpg"));
        b.SetTile(6.0f);
        b.Wall(0, HALL_X0, +1, {HALL_Z0, 0.0f, zEnd, HALL_Y1}, {});
        MeshBuilder s(MeshFor(model, "HallSkirting", "schraegeUnten2.jpg"));
        s.SetTile(2.0f);
        s.Quad({-13.7f, 0.0f, HALL_Z0}, {-13.7f, 0.0f, zEnd}, {HALL_X0, 1.2f, zEnd}, {HALL_X0, 1.2f, HALL_Z0});
    }
    // The window wall: openings between mullions, coolers below, sill and header.
    {
        MeshBuilder b(MeshFor(model, "HallWindowWall", "WindowWall.jpg"));
        b.SetTile(5.0f);
        const std::vector<float> mullions = WindowMullionsZ();
        const float half = 0.5f * MULLION_WIDTH;
        std::vector<Rect2> openings;
        for (size_t k = 0; k + 1 < mullions.size(); ++k)
            openings.push_back({mullions[k] + half, PANE_Y0, mullions[k + 1] - half, PANE_Y1});
        b.Wall(0, WINDOW_WALL_X, -1, {HALL_Z0, 0.0f, zEnd, HALL_Y1}, openings);
        // Mullions, ledge and header run on through the wall's openings to the panes' plane: they
        // line each bay all round, with no gap between wall and pane for the void to show through.
        MeshBuilder m(MeshFor(model, "HallMullions", "WindowSteher.jpg"));
        m.SetTile(2.0f);
        for (float z : mullions)
            m.BoxFaces({MULLION_X, PANE_Y0, z - half}, {PANE_X, PANE_Y1, z + half}, 1 | 16 | 32);
        m.BoxFaces({MULLION_X, LEDGE_Y0, PANE_Z0 - half}, {PANE_X, PANE_Y0, PANE_Z1 + half}, 1 | 4 | 8 | 16 | 32);
        m.BoxFaces({MULLION_X, PANE_Y1, PANE_Z0 - half}, {PANE_X, PANE_Y1 + 0.3f, PANE_Z1 + half}, 1 | 4 | 16 | 32);
        MeshBuilder c(MeshFor(model, "HallCoolers", "kuehlerbox.jpg"));
        c.SetTile(2.4f);
        for (int k = 0; k < 12; ++k)
        {
            float z0 = -36.0f + 6.0f * k + 0.1f, z1 = -36.0f + 6.0f * (k + 1) - 0.1f;
            c.BoxFaces({COOLER_X, 0.0f, z0}, {WINDOW_WALL_X, COOLER_Y1, z1}, 1 | 8 | 16 | 32);
        }
    }
    // The two end walls: the start room's opening at -z, door B's opening at +z.
    {
        MeshBuilder b(MeshFor(model, "HallEndWalls", "DoorWall.jpg"));
        b.SetTile(6.0f);
        b.Wall(2, HALL_Z0, +1, {HALL_X0, 0.0f, HALL_X1, HALL_Y1}, {{END_OPEN_X0, 0.0f, END_OPEN_X1, END_OPEN_H}});
        b.Wall(2, zEnd, -1, {HALL_X0, 0.0f, HALL_X1, HALL_Y1}, {{DOOR_X0, 0.0f, DOOR_X1, DOOR_H}});
        // The door passage through the wall into the hangar.
        b.Wall(0, DOOR_X0, +1, {zEnd, 0.0f, DOOR_TUNNEL_Z, DOOR_H}, {});
        b.Wall(0, DOOR_X1, -1, {zEnd, 0.0f, DOOR_TUNNEL_Z, DOOR_H}, {});
        b.Wall(1, DOOR_H, -1, {DOOR_X0, zEnd, DOOR_X1, DOOR_TUNNEL_Z}, {});
    }
    // The door frame: a lintel above the track of the sliding leaves, posts beside their pockets.
    {
        MeshBuilder b(MeshFor(model, "HallDoorFrame", "Door.jpg"));
        b.SetTile(3.0f);
        b.BoxFaces({-9.2f, DOOR_H + 0.1f, 36.9f}, {4.4f, DOOR_H + 0.9f, zEnd}, 1 | 2 | 4 | 8 | 16);
        b.BoxFaces({-9.2f, 0.0f, 36.9f}, {-8.7f, DOOR_H + 0.1f, zEnd}, 1 | 2 | 16);
        b.BoxFaces({3.9f, 0.0f, 36.9f}, {4.4f, DOOR_H + 0.1f, zEnd}, 1 | 2 | 16);
    }
    // Pipes along the top of the side wall, rods of the lamps.
    {
        MeshBuilder big(MeshFor(model, "HallPipes", "Rohr.jpg"));
        MeshBuilder small(MeshFor(model, "HallSmallPipes", "RohrSmall.jpg"));
        big.SetTile(3.0f);
        small.SetTile(2.0f);
        big.Cylinder({-13.8f, 16.6f, HALL_Z0}, {-13.8f, 16.6f, zEnd}, 0.45f, 0.45f, 16, false);
        small.Cylinder({-13.0f, 17.4f, HALL_Z0}, {-13.0f, 17.4f, zEnd}, 0.2f, 0.2f, 12, false);
        small.Cylinder({8.1f, 17.3f, HALL_Z0}, {8.1f, 17.3f, zEnd}, 0.25f, 0.25f, 12, false);
        for (float z : LIGHT_Z)
            for (float dz : {-0.9f, 0.9f})
                small.Cylinder({LIGHT_X, 9.0f, z + dz}, {LIGHT_X, HALL_Y1, z + dz}, 0.06f, 0.06f, 8, false);
        // The floor spot: a tilted can behind the light, on a short bracket.
        glm::vec3 aim = glm::normalize(FLOOR_LAMP_AIM);
        big.Cylinder(FLOOR_LAMP - aim * 0.7f, FLOOR_LAMP - aim * 0.06f, 0.26f, 0.34f, 20, true);
        small.Box(FLOOR_LAMP - aim * 0.45f + glm::vec3(-0.1f, -0.4f, -0.1f),
                  FLOOR_LAMP - aim * 0.45f + glm::vec3(0.1f, 0.02f, 0.1f));
    }
    // Ceiling light fixtures: flat housings with a glowing underside.
    {
        MeshBuilder b(MeshFor(model, "HallLights", "lightWhite.jpg"));
        b.SetTile(1.6f);
        for (float z : LIGHT_Z)
            b.Box({LIGHT_X - 0.8f, LIGHT_Y + 0.1f, z - 1.2f}, {LIGHT_X + 0.8f, LIGHT_Y + 0.5f, z + 1.2f});
    }
    return model;
}

ModelData BuildHallwayWindows()
{
    ModelData model = NewSet("hallway windows");
    // One pane per opening, all in the plane x = PANE_X, facing into the hallway. The mirror
    // takes vertex 0 of pane 0, vertex 2 of pane 1 and vertex 1 of pane 2.
    const std::vector<float> mullions = WindowMullionsZ();
    for (size_t k = 0; k + 1 < mullions.size(); ++k)
    {
        MeshData& mesh = MeshFor(model, "WindowPane" + std::to_string(k), "");
        mesh.material.ambient = glm::vec3(0.7f);
        mesh.material.specular = glm::vec3(1.0f);
        MeshBuilder b(mesh);
        float z0 = mullions[k] + 0.5f * MULLION_WIDTH, z1 = mullions[k + 1] - 0.5f * MULLION_WIDTH;
        b.QuadUV({PANE_X, PANE_Y0, z0}, {PANE_X, PANE_Y0, z1}, {PANE_X, PANE_Y1, z1}, {PANE_X, PANE_Y1, z0}, {0, 0},
                 {1, 0}, {1, 1}, {0, 1});
    }
    return model;
}

ModelData BuildStartRoom()
{
    ModelData model = NewSet("startRaum");
    // Every part of the room stands on its floor, ROOM_Y0 below the hallway's.
    const glm::mat4 lowered = Translate(glm::vec3(0.0f, ROOM_Y0, 0.0f));
    {
        MeshBuilder b(MeshFor(model, "RoomFloor", "floor_10.jpg"));
        b.SetTransform(lowered);
        b.SetTile(4.0f);
        b.Wall(1, 0.0f, +1, {ROOM_X0, ROOM_Z0, ROOM_X1, ROOM_Z1}, {});
    }
    // The room's own light is its ceiling: the scenes light the room with the sun alone, which
    // falls from above and leaves a ceiling black, so the ceiling glows faintly and two luminous
    // strips run along it from the entrance to the back wall.
    {
        MeshData& ceiling = MeshFor(model, "RoomCeiling", "ceiling.jpg");
        ceiling.material.emissive = ROOM_CEILING_GLOW;
        MeshBuilder b(ceiling);
        b.SetTransform(lowered);
        b.SetTile(6.0f);
        b.Wall(1, ROOM_Y1, -1, {ROOM_X0, ROOM_Z0, ROOM_X1, ROOM_SHELL_Z1}, {});
        MeshData& strips = MeshFor(model, "RoomCeilingLights", "lightWhite.jpg");
        strips.material.emissive = ROOM_LAMP_GLOW;
        MeshBuilder l(strips);
        l.SetTransform(lowered);
        l.SetTile(1.0f);
        for (float x : {-3.5f, 3.5f})
            l.BoxFaces({x - 0.3f, ROOM_Y1 - 0.12f, ROOM_Z0 + 1.5f}, {x + 0.3f, ROOM_Y1, ROOM_SHELL_Z1 - 1.5f},
                       1 | 2 | 4 | 16 | 32);
    }
    {
        MeshBuilder b(MeshFor(model, "RoomWalls", "seite.jpg"));
        b.SetTransform(lowered);
        b.SetTile(5.0f);
        b.Wall(0, ROOM_X0, +1, {ROOM_Z0, 0.0f, ROOM_SHELL_Z1, ROOM_Y1}, {});
        b.Wall(0, ROOM_X1, -1, {ROOM_Z0, 0.0f, ROOM_SHELL_Z1, ROOM_Y1}, {});
        b.Wall(2, ROOM_Z0, +1, {ROOM_X0, 0.0f, ROOM_X1, ROOM_Y1}, {});
        // The entrance wall faces into the room, so nothing lies beyond its plane.
        b.Wall(2, ROOM_SHELL_Z1, -1, {ROOM_X0, 0.0f, ROOM_X1, ROOM_Y1}, {{END_OPEN_X0, 0.0f, END_OPEN_X1, END_OPEN_H}});
    }
    {
        // The drone's dock: a round plinth with a ring of posts, lit from a strip on the back wall.
        MeshBuilder b(MeshFor(model, "RoomDock", "kuehlerbox.jpg"));
        b.SetTransform(lowered);
        b.SetTile(2.0f);
        glm::vec3 dock(DOCK_X, 0.0f, DOCK_Z);
        b.Cylinder(dock, dock + glm::vec3(0, 0.5f, 0), 2.2f, 1.9f, 32, true);
        for (int i = 0; i < 6; ++i)
        {
            float a = 6.2831853f * i / 6.0f;
            glm::vec3 p = dock + glm::vec3(2.6f * std::cos(a), 0.0f, 2.6f * std::sin(a));
            b.Cylinder(p, p + glm::vec3(0, 1.0f, 0), 0.12f, 0.1f, 8, true);
        }
        MeshData& lamp = MeshFor(model, "RoomLight", "lightWhite.jpg");
        lamp.material.emissive = ROOM_LAMP_GLOW;
        MeshBuilder l(lamp);
        l.SetTransform(lowered);
        l.SetTile(1.0f);
        l.Box({-4.0f, 8.6f, ROOM_Z0}, {4.0f, 9.2f, ROOM_Z0 + 0.4f});
        MeshBuilder p(MeshFor(model, "RoomPipes", "Rohr.jpg"));
        p.SetTransform(lowered);
        p.SetTile(3.0f);
        p.Cylinder({ROOM_X0 + 0.5f, 9.3f, ROOM_Z0}, {ROOM_X0 + 0.5f, 9.3f, ROOM_SHELL_Z1}, 0.3f, 0.3f, 12, false);
        p.Cylinder({ROOM_X1 - 0.5f, 9.3f, ROOM_Z0}, {ROOM_X1 - 0.5f, 9.3f, ROOM_SHELL_Z1}, 0.3f, 0.3f, 12, false);
    }
    return model;
}

namespace
{
ModelData BuildLeaf(const std::string& key, float x0, float x1)
{
    ModelData model = NewSet(key);
    MeshBuilder b(MeshFor(model, key + "Leaf", "Door.jpg"));
    DecalBox(b, {x0, 0.0f, LEAF_Z0}, {x1, DOOR_H, LEAF_Z1});
    // A flange along the outer edge reaches back to the wall. The leaf slides in front of the
    // wall, and closed it left a gap behind that edge through which a camera beside the door
    // looked past it into the opening.
    const float outer = x1 > 0.5f ? x1 - LEAF_FLANGE : x0;
    b.BoxFaces({outer, 0.0f, LEAF_Z1}, {outer + LEAF_FLANGE, DOOR_H, DOOR_WALL_Z}, 1 | 2 | 8 | 32);
    // A handle bar on the hallway side and one on the hangar side, near the seam.
    MeshBuilder h(MeshFor(model, key + "Handle", "RohrSmall.jpg"));
    h.SetTile(1.0f);
    float hx = x1 > 0.5f ? x0 + 0.35f : x1 - 0.35f;
    h.Box({hx - 0.08f, 3.5f, LEAF_Z0 - 0.09f}, {hx + 0.08f, 5.5f, LEAF_Z0});
    h.Box({hx - 0.08f, 3.5f, LEAF_Z1}, {hx + 0.08f, 5.5f, LEAF_Z1 + 0.09f});
    return model;
}
} // namespace

ModelData BuildBigDoor()
{
    return BuildLeaf("bigDoor", DOOR_X0, 0.0f);
}

ModelData BuildSmallDoor()
{
    return BuildLeaf("smallDoor", 0.0f, DOOR_X1);
}

ModelData BuildGodRayMask()
{
    ModelData model = NewSet("hallwayGodRayMask");
    MeshData& mesh = MeshFor(model, "MaskEnd", "");
    mesh.material.diffuse = glm::vec3(0.0f);
    mesh.material.ambient = glm::vec3(0.0f);
    mesh.material.specular = glm::vec3(0.0f);
    MeshBuilder b(mesh);
    // Closes the start room's opening from both sides (the start room is absent in the hangar
    // scene and the sky would shine through it).
    float z = HALL_Z0 + 0.05f;
    b.Wall(2, z, +1, {END_OPEN_X0 - 0.1f, 0.0f, END_OPEN_X1 + 0.1f, END_OPEN_H + 0.1f}, {});
    b.Wall(2, z - 0.02f, -1, {END_OPEN_X0 - 0.1f, 0.0f, END_OPEN_X1 + 0.1f, END_OPEN_H + 0.1f}, {});
    return model;
}

ModelData BuildHangar()
{
    // How far the door passage's faces stand inside the opening (see the walls below).
    constexpr float PASSAGE_INSET = 0.01f;
    ModelData model = NewSet("hangar");
    const float wallTop = 24.0f;
    {
        MeshBuilder b(MeshFor(model, "HangarFloor", "HangarTex/hangarFloor.jpg"));
        b.SetTile(8.0f);
        b.Wall(1, 0.0f, +1, {HANGAR_X0, HANGAR_Z0, HANGAR_X1, HANGAR_Z1}, {});
        b.Wall(1, PASSAGE_INSET, +1, {DOOR_X0, HANGAR_FRONT_Z0, DOOR_X1, HANGAR_Z0}, {});
    }
    {
        MeshBuilder b(MeshFor(model, "HangarWalls", "HangarTex/hangarwall.jpg"));
        b.SetTile(8.0f);
        b.Wall(0, HANGAR_X0, +1, {HANGAR_Z0, 0.0f, HANGAR_Z1, wallTop}, {});
        b.Wall(0, HANGAR_X1, -1, {HANGAR_Z0, 0.0f, HANGAR_Z1, wallTop}, {});
        b.Wall(2, HANGAR_Z1, -1, {HANGAR_X0, 0.0f, HANGAR_X1, wallTop}, {});
        b.Wall(2, HANGAR_Z0, +1, {HANGAR_X0, 0.0f, HANGAR_X1, wallTop}, {{DOOR_X0, 0.0f, DOOR_X1, DOOR_H}});
        // The front wall's hallway side and the passage of door B.
        b.Wall(2, HANGAR_FRONT_Z0, -1, {-20.0f, 0.0f, 16.0f, HANGAR_Y1}, {{DOOR_X0, 0.0f, DOOR_X1, DOOR_H}});
        // The passage stands a hair inside the hallway's own passage faces, which share its planes:
        // where both sets are drawn (the hangar scene's god-ray mask) the hangar's faces win the
        // depth test instead of fighting with the hallway's.
        b.Wall(0, DOOR_X0 + PASSAGE_INSET, +1, {HANGAR_FRONT_Z0, 0.0f, HANGAR_Z0, DOOR_H}, {});
        b.Wall(0, DOOR_X1 - PASSAGE_INSET, -1, {HANGAR_FRONT_Z0, 0.0f, HANGAR_Z0, DOOR_H}, {});
        b.Wall(1, DOOR_H - PASSAGE_INSET, -1, {DOOR_X0, HANGAR_FRONT_Z0, DOOR_X1, HANGAR_Z0}, {});
    }
    {
        MeshBuilder b(MeshFor(model, "HangarWallTop", "HangarTex/HangarWallTop.jpg"));
        b.SetTile(8.0f);
        b.Wall(0, HANGAR_X0, +1, {HANGAR_Z0, wallTop, HANGAR_Z1, HANGAR_Y1}, {});
        b.Wall(0, HANGAR_X1, -1, {HANGAR_Z0, wallTop, HANGAR_Z1, HANGAR_Y1}, {});
        b.Wall(2, HANGAR_Z1, -1, {HANGAR_X0, wallTop, HANGAR_X1, HANGAR_Y1}, {});
        b.Wall(2, HANGAR_Z0, +1, {HANGAR_X0, wallTop, HANGAR_X1, HANGAR_Y1}, {});
    }
    {
        MeshBuilder b(MeshFor(model, "HangarCeiling", "HangarTex/HangarCeilingpsd.jpg"));
        b.SetTile(12.0f);
        b.Wall(1, HANGAR_Y1, -1, {HANGAR_X0, HANGAR_Z0, HANGAR_X1, HANGAR_Z1}, {});
    }
    const float pillarZ[] = {52.0f, 67.0f, 82.0f, 97.0f, 112.0f, 127.0f, 142.0f};
    {
        MeshBuilder b(MeshFor(model, "HangarPillars", "HangarTex/pillar.jpg"));
        b.SetTile(4.0f);
        for (float z : pillarZ)
        {
            b.BoxFaces({HANGAR_X0, 0.0f, z - 1.0f}, {HANGAR_X0 + 2.0f, HANGAR_Y1, z + 1.0f}, 2 | 16 | 32);
            b.BoxFaces({HANGAR_X1 - 2.0f, 0.0f, z - 1.0f}, {HANGAR_X1, HANGAR_Y1, z + 1.0f}, 1 | 16 | 32);
        }
        for (float x : {-77.0f, -62.0f, -47.0f, -32.0f, -17.0f, -2.0f, 13.0f})
            b.BoxFaces({x - 1.0f, 0.0f, HANGAR_Z1 - 2.0f}, {x + 1.0f, HANGAR_Y1, HANGAR_Z1}, 1 | 2 | 16);
        for (float x : {-77.0f, -57.0f, -37.0f, 15.0f})
            b.BoxFaces({x - 1.0f, 0.0f, HANGAR_Z0}, {x + 1.0f, HANGAR_Y1, HANGAR_Z0 + 2.0f}, 1 | 2 | 32);
    }
    {
        // I-beams across the hall on the pillars, and three beams along it.
        MeshBuilder b(MeshFor(model, "HangarGirders", "HangarTex/girder.jpg"));
        b.SetTile(3.0f);
        for (float z : pillarZ)
        {
            b.Box({HANGAR_X0 + 2.0f, 30.6f, z - 0.7f}, {HANGAR_X1 - 2.0f, 31.0f, z + 0.7f});
            b.Box({HANGAR_X0 + 2.0f, 28.6f, z - 0.12f}, {HANGAR_X1 - 2.0f, 30.6f, z + 0.12f});
            b.Box({HANGAR_X0 + 2.0f, 28.2f, z - 0.7f}, {HANGAR_X1 - 2.0f, 28.6f, z + 0.7f});
        }
        for (float x : {-62.0f, -32.0f, -2.0f})
            b.Box({x - 0.5f, 27.4f, HANGAR_Z0}, {x + 0.5f, 28.2f, HANGAR_Z1 - 2.0f});
    }
    {
        // Cables sag between the girders; hoses lie along the walls.
        MeshBuilder c(MeshFor(model, "HangarCables", "HangarTex/cable.jpg"));
        c.SetTile(2.0f);
        for (size_t i = 0; i + 1 < sizeof(pillarZ) / sizeof(pillarZ[0]); ++i)
            for (float x : {-80.0f, -45.0f, -15.0f, 20.0f})
            {
                float z0 = pillarZ[i], z1 = pillarZ[i + 1];
                const int n = 8;
                for (int k = 0; k < n; ++k)
                {
                    float s0 = static_cast<float>(k) / n, s1 = static_cast<float>(k + 1) / n;
                    float y0 = 28.2f - 3.0f * 4.0f * s0 * (1.0f - s0), y1 = 28.2f - 3.0f * 4.0f * s1 * (1.0f - s1);
                    c.Cylinder({x, y0, z0 + (z1 - z0) * s0}, {x, y1, z0 + (z1 - z0) * s1}, 0.1f, 0.1f, 6, false);
                }
            }
        // Lamps under the long beams, one per bay.
        MeshBuilder l(MeshFor(model, "HangarLamps", "lightWhite.jpg"));
        l.SetTile(1.0f);
        for (float z : pillarZ)
            for (float x : {-62.0f, -32.0f, -2.0f})
                l.Box({x - 0.9f, 26.8f, z + 6.5f - 1.8f}, {x + 0.9f, 27.4f, z + 6.5f + 1.8f});
        MeshBuilder h(MeshFor(model, "HangarHoses", "HangarTex/hose05.jpg"));
        h.SetTile(2.0f);
        h.Cylinder({-85.0f, 0.35f, HANGAR_Z1 - 3.0f}, {-20.0f, 0.35f, HANGAR_Z1 - 3.0f}, 0.35f, 0.35f, 12, true);
        h.Cylinder({HANGAR_X0 + 2.6f, 0.3f, 45.0f}, {HANGAR_X0 + 2.6f, 0.3f, 80.0f}, 0.3f, 0.3f, 12, true);
        h.Cylinder({HANGAR_X1 - 2.6f, 0.3f, 70.0f}, {HANGAR_X1 - 2.6f, 0.3f, 130.0f}, 0.3f, 0.3f, 12, true);
    }
    return model;
}

ModelData BuildHangarBoxes()
{
    ModelData model = NewSet("hangar boxes");
    MeshBuilder b(MeshFor(model, "Crates", "cgBox.png"));
    for (const Crate& c : HangarCrates())
        AddCrate(b, c);
    // The figure's ramp: a wedge rising along its walk, with a landing at the top. It lies to
    // the side of the walk line away from the later run, which passes about a unit beside it.
    MeshBuilder r(MeshFor(model, "Ramp", "cgBox.png"));
    r.SetTile(2.0f);
    glm::vec3 along = RAMP_END - RAMP_START;
    along.y = 0.0f;
    float length = glm::length(along);
    glm::vec3 d = along / length;
    glm::vec3 n(d.z, 0.0f, -d.x); // the side of the run line
    const float nIn = -1.7f, nOut = 0.2f, landing = 1.2f, top = RAMP_END.y;
    auto P = [&](float a, float side, float y) { return RAMP_START + d * a + n * side + glm::vec3(0, y, 0); };
    glm::vec3 s0 = P(0, nIn, 0), s1 = P(0, nOut, 0);
    glm::vec3 e0 = P(length, nIn, 0), e1 = P(length, nOut, 0);
    glm::vec3 t0 = P(length, nIn, top), t1 = P(length, nOut, top);
    glm::vec3 l0 = P(length + landing, nIn, 0), l1 = P(length + landing, nOut, 0);
    glm::vec3 u0 = P(length + landing, nIn, top), u1 = P(length + landing, nOut, top);
    // Slope and landing tops, sides, the landing's end.
    auto tri = [&](glm::vec3 a, glm::vec3 b2, glm::vec3 c) { r.Triangle(a, b2, c, {0, 0}, {1, 0}, {1, 1}); };
    // Every face is given in an order and then checked against the outside direction.
    auto outward = [&](glm::vec3 a, glm::vec3 b2, glm::vec3 c, glm::vec3 dd, glm::vec3 out)
    {
        if (glm::dot(glm::cross(b2 - a, c - a), out) < 0.0f)
            r.Quad(dd, c, b2, a);
        else
            r.Quad(a, b2, c, dd);
    };
    auto outwardTri = [&](glm::vec3 a, glm::vec3 b2, glm::vec3 c, glm::vec3 out)
    {
        if (glm::dot(glm::cross(b2 - a, c - a), out) < 0.0f)
            tri(a, c, b2);
        else
            tri(a, b2, c);
    };
    glm::vec3 up(0, 1, 0);
    outward(s0, s1, t1, t0, up); // slope
    outward(t0, t1, u1, u0, up); // landing top
    outwardTri(s0, e0, t0, -n);  // inner side of the slope
    outwardTri(s1, e1, t1, n);   // outer side of the slope
    outward(e0, l0, u0, t0, -n); // landing sides
    outward(e1, l1, u1, t1, n);
    outward(l0, l1, u1, u0, d); // landing end
    return model;
}

ModelData BuildHangarBoxes2()
{
    ModelData model = NewSet("hangar boxes2");
    MeshBuilder b(MeshFor(model, "Crates2", "cgBox.png"));
    for (const Crate& c : HangarCrates2())
        AddCrate(b, c);
    return model;
}

} // namespace meshgen
} // namespace tav
