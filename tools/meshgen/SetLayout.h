#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace tav
{
namespace meshgen
{

/// An axis-aligned box in the set frame (world units).
struct Box3
{
    glm::vec3 lo, hi;
};

/// A crate of the hangar box sets: centre of its floor face, size and turn about y (degrees).
struct Crate
{
    glm::vec3 base;
    glm::vec3 size;
    float yaw;
};

/// Where the sets stand, in the set frame (world units; the files hold them x20).
namespace layout
{
constexpr float HALL_X0 = -14.5f, HALL_X1 = 9.0f, HALL_Y1 = 18.0f, HALL_Z0 = -38.3f, HALL_Z1 = 37.3f;
/// The window panes' plane and band. The band ends where the hallway sun's shadow box ends: all
/// the sun lets in through the panes falls inside its map, which shades whatever lies outside it.
constexpr float PANE_X = 9.0f, PANE_Y0 = 5.0f, PANE_Y1 = 15.0f, PANE_Z0 = -33.5f, PANE_Z1 = 30.0f;
/// Mullions stand at both ends of the band and every 10 from z -25 to 25, each 1 wide; the panes
/// and the wall's openings fill the bays between them.
constexpr float MULLION_WIDTH = 1.0f;
/// The window wall's inner face (openings through it), the mullions' depth, the coolers below.
constexpr float WINDOW_WALL_X = 8.9f, MULLION_X = 8.3f, COOLER_X = 7.6f, COOLER_Y1 = 1.6f;
/// The window ledge under the panes.
constexpr float LEDGE_Y0 = 4.6f;
/// The door wall B (hallway +z end): inner face and the opening the leaves close.
constexpr float DOOR_WALL_Z = 38.0f, DOOR_X0 = -4.291836f, DOOR_X1 = 1.810621f, DOOR_H = 10.5f;
constexpr float LEAF_Z0 = 37.42f, LEAF_Z1 = 37.62f;
/// Width of the flange along each leaf's outer edge, from its back to the wall.
constexpr float LEAF_FLANGE = 0.1f;
constexpr float DOOR_TUNNEL_Z = 40.0f;
/// The opening of the -z end into the start room.
constexpr float END_OPEN_X0 = -6.0f, END_OPEN_X1 = 6.0f, END_OPEN_H = 9.0f;
/// Start room interior. The whole room stands ROOM_Y0 below the hallway's floor: turned behind
/// door B (the door scene) its floor runs on under the hallway's and the door passage's, and
/// two floors in one plane fight for the depth.
constexpr float ROOM_X0 = -8.0f, ROOM_X1 = 8.0f, ROOM_Y1 = 10.0f, ROOM_Z0 = -58.0f, ROOM_Z1 = -38.3f;
constexpr float ROOM_Y0 = -0.02f;
/// Where the room's walls and ceiling begin: the door scene turns the room behind door B,
/// (x, z) -> (-x, -z - 1.03), and there this lies a hundredth behind the door wall's plane (the
/// turn is a little short of a half turn), so that nothing but the floor stands out into the
/// hallway. In the opening scene the band before it lies beside and above the hallway's end
/// opening, out of sight.
constexpr float ROOM_SHELL_Z1 = -DOOR_WALL_Z - 1.027916f - 0.01f;
constexpr float DOCK_X = -0.34f, DOCK_Z = -48.5f;
/// Ceiling light fixtures, vents, the floor spot (its light sits at the floor, aimed up at the
/// authors' title).
constexpr float LIGHT_X = -9.75f, LIGHT_Y = 8.5f;
const float LIGHT_Z[5] = {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f};
const glm::vec2 VENTS[2] = {{-4.75f, -13.65f}, {-4.92f, 8.94f}};
const glm::vec3 FLOOR_LAMP(-2.45f, 0.0f, 8.62f);
const glm::vec3 FLOOR_LAMP_AIM(0.612f, 0.257f, -0.748f);
/// Hangar interior (front wall from z 37.3 to its inner face at 40).
constexpr float HANGAR_X0 = -92.0f, HANGAR_X1 = 28.0f, HANGAR_Y1 = 32.0f, HANGAR_Z0 = 40.0f, HANGAR_Z1 = 145.0f;
constexpr float HANGAR_FRONT_Z0 = 37.3f;
/// The jar's crate and the figure's ramp.
const glm::vec3 JAR_SUPPORT(-50.010464f, 3.3f, 94.19758f);
const glm::vec3 RAMP_START(-26.706255f, 0.0f, 69.90967f);
const glm::vec3 RAMP_END(-35.95404f, 2.058251f, 79.47451f);
/// The boxes2 group's placement in scene 4.
const glm::vec3 BOXES2_POSITION(-57.396282f, 0.0f, 101.29817f);
constexpr float BOXES2_YAW = 31.9f;
} // namespace layout

/// The z of every window mullion's middle, along the band from -z to +z.
std::vector<float> WindowMullionsZ();

/// The crates of "hangar boxes", in the set frame.
std::vector<Crate> HangarCrates();
/// The crates of "hangar boxes2", in its own frame (placed by the scene).
std::vector<Crate> HangarCrates2();

} // namespace meshgen
} // namespace tav
