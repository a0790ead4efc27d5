// What the five scenes give their effects objects when they set them up, compared with tables
// typed from the scenes' descriptions, one table per kind: the dust cloud's fills and material,
// the smoke plumes' settings, materials and placements, the heat sphere (and the credits' glass
// sphere), the muzzle flash and the splatter list. Most of these move too few pixels for a
// picture test to notice.
#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/HelloCreditsScene.h"
#include "demo/HelloDoorScene.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/HelloTavScene.h"
#include "demo/HelloWorldScene.h"
#include "demo/SceneObjects.h"
#include "effects/DustParticleSystem.h"
#include "effects/MuzzleFlash.h"
#include "effects/SmokeParticleSystem.h"
#include "scene/GameModel.h"
#include "tests/support/Nearness.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr double START = 5.0;
// One fixed seed, so the random draws of a scene repeat from run to run.
constexpr uint32_t SEED = 7;

class SetUpValuesTablesTest : public SceneTest
{
};

// A name that matches none of the branches gives the credits scene, so a new scene needs a branch
// of its own before a table may name it.
std::unique_ptr<SceneBase> MakeScene(const std::string& name)
{
    if (name == "HelloWorldScene")
        return std::make_unique<HelloWorldScene>();
    if (name == "HelloDoorScene")
        return std::make_unique<HelloDoorScene>();
    if (name == "HelloImpossibROOMScene")
        return std::make_unique<HelloImpossibROOMScene>();
    if (name == "HelloTavScene")
        return std::make_unique<HelloTavScene>();
    return std::make_unique<HelloCreditsScene>();
}

/// Plays the scene of that name through Initialize and Start (and one frame, so that the frame's
/// own writes are seen) and hands it to check.
void WithStartedScene(const std::string& name, const std::function<void(SceneBase& scene, SceneHarness&)>& check)
{
    // Declared before the harness, which refers to it, so that the harness is destroyed first.
    std::unique_ptr<SceneBase> scene = MakeScene(name);
    // Comes before Begin, because setting up the scene may already draw random numbers.
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, START);
    harness.Begin();
    harness.AdvanceTo(1.0);
    // The scene and the harness end with this function, so check must not keep references to them.
    // An ASSERT that fails inside check leaves the lambda alone: the remaining checks of that row
    // are skipped and the caller's loop goes on with the next row.
    check(*scene, harness);
}

/// The sphere each scene places: the heat sphere on the drone, or the credits' glass sphere.
GameModel* SphereOf(SceneBase& scene)
{
    // The accessor is not reached through SceneBase and its name differs between scenes, so the
    // concrete type is tried one after another. An unknown scene gives null, which the sphere test
    // catches with its ASSERT.
    if (auto* world = dynamic_cast<HelloWorldScene*>(&scene))
        return world->GetHeatSphere();
    if (auto* door = dynamic_cast<HelloDoorScene*>(&scene))
        return door->GetSphere();
    if (auto* room = dynamic_cast<HelloImpossibROOMScene*>(&scene))
        return room->GetHeatSphere();
    if (auto* tav = dynamic_cast<HelloTavScene*>(&scene))
        return tav->GetHeatSphere();
    if (auto* credits = dynamic_cast<HelloCreditsScene*>(&scene))
        return credits->GetSphere();
    return nullptr;
}

/// The drone of the scenes that have one; null in the credits.
GameModel* DroneOf(SceneBase& scene)
{
    // The same trial of types as in SphereOf. Here null is a proper answer, so a caller has to
    // know from its table whether a drone is expected. The scene keeps ownership of the model.
    if (auto* world = dynamic_cast<HelloWorldScene*>(&scene))
        return world->GetDrone();
    if (auto* door = dynamic_cast<HelloDoorScene*>(&scene))
        return door->GetDrone();
    if (auto* room = dynamic_cast<HelloImpossibROOMScene*>(&scene))
        return room->GetDrone();
    if (auto* tav = dynamic_cast<HelloTavScene*>(&scene))
        return tav->GetDrone();
    return nullptr;
}

// Compares a rotation column by column. glm stores matrices by column, so rotation[0] is where the
// x axis ends up, rotation[1] the y axis and rotation[2] the z axis. The tables give six decimals,
// which the tolerance of 1e-6 allows for.
void ExpectColumns(const glm::mat4& rotation, const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
                   const std::string& what)
{
    ExpectNear(glm::vec3(rotation[0]), x, 1e-6f, what + ": rotation column x");
    ExpectNear(glm::vec3(rotation[1]), y, 1e-6f, what + ": rotation column y");
    ExpectNear(glm::vec3(rotation[2]), z, 1e-6f, what + ": rotation column z");
    // The last column is compared exactly: a rotation matrix that also carried a translation would
    // show up here.
    EXPECT_EQ(rotation[3], glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) << what;
}

/// The colours of an effect's material that its program draws with: the diffuse colour and its
/// alpha (which the sprite's own colour and alpha are multiplied by), the ambient colour (times the
/// scene's ambient light) and the emissive glow.
struct MaterialRow
{
    glm::vec3 color;
    float alpha;
    glm::vec3 ambient;
    glm::vec3 emissive;
};

// A null material ends this function but not its caller, so the checks that follow the call still
// run. The diffuse colour is one four-part vector, compared in two steps so that a failure tells
// colour from alpha.
void ExpectMaterial(const std::shared_ptr<Material>& material, const MaterialRow& row, const std::string& what)
{
    ASSERT_NE(material, nullptr) << what;
    ExpectNear(glm::vec3(material->m_diffuseColor), row.color, 1e-7f, what + ": colour");
    EXPECT_FLOAT_EQ(material->m_diffuseColor.a, row.alpha) << what << ": alpha";
    ExpectNear(material->m_ambientColor, row.ambient, 1e-7f, what + ": ambient colour");
    ExpectNear(material->m_emissiveColor, row.emissive, 1e-7f, what + ": glow");
}

// ---------------------------------------------------------------------------------------------
// Dust

/// One fill of a dust row: the distribution and its two values, in the order the scene fills.
struct FillRow
{
    // The key for GetFill: the byte position, within one particle, of the value that is filled.
    uint32_t byteOffset;
    int kind;
    float a;
    float b;
};

// One scene's dust: the number of particles, the fills that spread them and the material they are
// drawn with.
struct DustRow
{
    const char* scene;
    uint32_t count;
    std::vector<FillRow> fills; ///< in the order the scene makes them
    MaterialRow material;
};

// Short names as int, the type of FillRow's kind, to keep the fill tables readable.
constexpr int UNIFORM = DustParticleSystem::Distribution_Uniform;
constexpr int NORMAL = DustParticleSystem::Distribution_Normal;

// Offsets: x 0, y 4, z 8, "scalar 1" (param0) 12, "scalar 2" (param1) 16. Both kinds of set fill x,
// y and z first, then scalar 2, then scalar 1.
const std::vector<FillRow> HALLWAY_DUST = {
    {0, NORMAL, 0.0f, 50.0f},  {4, NORMAL, 0.0f, 40.0f},    {8, NORMAL, 0.0f, 30.0f},
    {16, UNIFORM, 0.3f, 0.8f}, {12, UNIFORM, 0.01f, 0.07f},
};
// All five fills are uniform here, where the hallway set draws its positions from the normal
// distribution. Two scenes share this set and differ in the number of particles, 3000 and 4000.
const std::vector<FillRow> HANGAR_DUST = {
    {0, UNIFORM, -78.0f, 19.0f}, {4, UNIFORM, -5.0f, 30.0f},   {8, UNIFORM, 44.0f, 140.0f},
    {16, UNIFORM, 0.3f, 0.8f},   {12, UNIFORM, 0.008f, 0.03f},
};

/// The dust's own material, which no scene changes: white and opaque, fully ambient, no glow.
const MaterialRow DUST_MATERIAL = {glm::vec3(1.0f), 1.0f, glm::vec3(1.0f), glm::vec3(0.0f)};

// Plays each scene once and compares its dust with one row. Count, texture and material are single
// values; the fills are looked up by offset and have to match in order, kind and both numbers.
TEST_F(SetUpValuesTablesTest, DustOfEveryScene)
{
    const std::vector<DustRow> table = {
        {"HelloWorldScene", 20000, HALLWAY_DUST, DUST_MATERIAL},
        {"HelloDoorScene", 20000, HALLWAY_DUST, DUST_MATERIAL},
        {"HelloImpossibROOMScene", 3000, HANGAR_DUST, DUST_MATERIAL},
        {"HelloTavScene", 4000, HANGAR_DUST, DUST_MATERIAL},
        {"HelloCreditsScene", 20000, HALLWAY_DUST, DUST_MATERIAL},
    };
    const std::shared_ptr<Texture>& steam = ResourceManager::GetInstance().GetTexture("Steam A");
    // Checked first, since a missing texture on both sides would make the comparison of two null
    // pointers below succeed.
    ASSERT_NE(steam, nullptr);
    for (const DustRow& row : table)
        WithStartedScene(row.scene,
                         [&](SceneBase& scene, SceneHarness& harness)
                         {
                             const std::string what = std::string(row.scene) + " dust";
                             const DustParticleSystem& dust = scene.GetDust();
                             EXPECT_EQ(dust.GetCount(), row.count) << what;
                             EXPECT_EQ(dust.GetTexture(), steam) << what;
                             ExpectMaterial(dust.GetMaterial(), row.material, what + " material");
                             EXPECT_NE(dust.GetVertexArray(), 0u) << what << ": buffers made";
                             // Walks the expected fills, not the ones the scene made, so a row has
                             // to list the offsets that matter.
                             for (size_t i = 0; i < row.fills.size(); ++i)
                             {
                                 const FillRow& expected = row.fills[i];
                                 const DustParticleSystem::Fill fill = dust.GetFill(expected.byteOffset);
                                 const std::string at =
                                     what + ", fill at offset " + std::to_string(expected.byteOffset);
                                 // Orders count from 1 and the position in the table is the
                                 // expected order: offset 16 stands at index 3 and must be the
                                 // fourth fill, offset 12 at index 4 the fifth. Swapping two table
                                 // lines therefore changes what is tested.
                                 EXPECT_EQ(fill.order, i + 1) << at << ": order";
                                 EXPECT_EQ(fill.kind, expected.kind) << at;
                                 EXPECT_FLOAT_EQ(fill.a, expected.a) << at;
                                 EXPECT_FLOAT_EQ(fill.b, expected.b) << at;
                             }
                             // Its time runs at twice the loop's clock.
                             EXPECT_FLOAT_EQ(dust.m_time, static_cast<float>(harness.Time().elapsed) * 2.0f) << what;
                         });
}

// ---------------------------------------------------------------------------------------------
// Smoke

struct SmokeRow
{
    const char* scene;
    int which; ///< 1 or 2
    // The values the scene should have handed to the particle system, compared one by one through
    // its getters.
    SceneBase::SmokeSettings settings;
    MaterialRow material;
    glm::vec3 position;
    // The expected rotation as its x, y and z columns, in the form ExpectColumns takes.
    glm::vec3 columns[3];
};

// The values go by position, so they must keep the order in which SmokeSettings takes them; two
// floats exchanged would still compile. Both hallway plumes use this one set.
const SceneBase::SmokeSettings HALLWAY_SMOKE = {0.5f, 2.2f, 50, 0.5f, 8.0f, 9.0f};
// The hangar plumes have a set each: this one starts larger, at 0.4 against 0.2, and has 40 puffs
// against 30.
const SceneBase::SmokeSettings HANGAR_SMOKE1 = {0.4f, 2.5f, 40, 0.5f, 7.5f, 9.0f};
const SceneBase::SmokeSettings HANGAR_SMOKE2 = {0.2f, 2.2f, 30, 0.35f, 7.0f, 8.0f};
/// The smoke's own material: white and opaque (each puff's alpha comes from its age), fully
/// ambient, with its own glow where a scene leaves it.
const MaterialRow SMOKE_MATERIAL = {glm::vec3(1.0f), 1.0f, glm::vec3(1.0f), glm::vec3(0.07f)};
/// The same with the glow a scene sets instead.
MaterialRow SmokeGlowing(float glow)
{
    // Works on a copy, so the shared constant keeps its own glow of 0.07 for the rows that use it
    // unchanged.
    MaterialRow row = SMOKE_MATERIAL;
    row.emissive = glm::vec3(glow);
    return row;
}

const glm::vec3 HALLWAY_SMOKE1_AT(-6.801092f, 0.684f, 12.754629f);
// Columns x, y and z of the turn. They are unit vectors at right angles, so a mistyped digit can
// be found by checking their lengths.
const glm::vec3 HALLWAY_SMOKE1_TURN[3] = {
    {-0.739879f, 0.004063f, 0.672723f}, {0.000706f, 0.999984f, -0.005263f}, {-0.672737f, -0.003419f, -0.739873f}};
const glm::vec3 HALLWAY_SMOKE2_AT(9.906902f, 0.500046f, -2.459651f);
// A turn about the y axis alone, since the middle column is that axis itself. The cosine is
// -0.736593 and the sine -0.676336, an angle of about -137 degrees.
const glm::vec3 HALLWAY_SMOKE2_TURN[3] = {
    {-0.736593f, 0.0f, 0.676336f}, {0.0f, 1.0f, 0.0f}, {-0.676336f, 0.0f, -0.736593f}};
const glm::vec3 HANGAR_SMOKE1_AT(-8.427594f, 0.246278f, 22.612965f);
const glm::vec3 HANGAR_SMOKE1_TURN[3] = {
    {0.697172f, 0.00016f, 0.716918f}, {0.19087f, 0.963857f, -0.185828f}, {-0.691043f, 0.266393f, 0.671938f}};
const glm::vec3 HANGAR_SMOKE2_AT(-12.72611f, 3.617537f, 42.88716f);
const glm::vec3 HANGAR_SMOKE2_TURN[3] = {
    {0.09755f, 0.0f, 0.995233f}, {0.122672f, 0.992374f, -0.012024f}, {-0.987646f, 0.12326f, 0.096807f}};

// Takes the columns as a reference to an array of exactly three, so one of another length does not
// compile. An array member cannot be initialised from another array, hence the three elements are
// copied singly.
SmokeRow Row(const char* scene, int which, const SceneBase::SmokeSettings& settings, const MaterialRow& material,
             const glm::vec3& position, const glm::vec3 (&columns)[3])
{
    return SmokeRow{scene, which, settings, material, position, {columns[0], columns[1], columns[2]}};
}

// Ten rows, two plumes for each of five scenes, and a fresh start of the scene for every row. The
// hallway scenes share settings and placements, as do the two hangar scenes; the credits differ
// from the other hallway scenes in the glow of the first plume, 0.01.
TEST_F(SetUpValuesTablesTest, SmokeOfEveryScene)
{
    const std::vector<SmokeRow> table = {
        Row("HelloWorldScene", 1, HALLWAY_SMOKE, SMOKE_MATERIAL, HALLWAY_SMOKE1_AT, HALLWAY_SMOKE1_TURN),
        Row("HelloWorldScene", 2, HALLWAY_SMOKE, SMOKE_MATERIAL, HALLWAY_SMOKE2_AT, HALLWAY_SMOKE2_TURN),
        Row("HelloDoorScene", 1, HALLWAY_SMOKE, SMOKE_MATERIAL, HALLWAY_SMOKE1_AT, HALLWAY_SMOKE1_TURN),
        Row("HelloDoorScene", 2, HALLWAY_SMOKE, SMOKE_MATERIAL, HALLWAY_SMOKE2_AT, HALLWAY_SMOKE2_TURN),
        Row("HelloImpossibROOMScene", 1, HANGAR_SMOKE1, SmokeGlowing(0.03f), HANGAR_SMOKE1_AT, HANGAR_SMOKE1_TURN),
        Row("HelloImpossibROOMScene", 2, HANGAR_SMOKE2, SMOKE_MATERIAL, HANGAR_SMOKE2_AT, HANGAR_SMOKE2_TURN),
        Row("HelloTavScene", 1, HANGAR_SMOKE1, SmokeGlowing(0.03f), HANGAR_SMOKE1_AT, HANGAR_SMOKE1_TURN),
        Row("HelloTavScene", 2, HANGAR_SMOKE2, SMOKE_MATERIAL, HANGAR_SMOKE2_AT, HANGAR_SMOKE2_TURN),
        Row("HelloCreditsScene", 1, HALLWAY_SMOKE, SmokeGlowing(0.01f), HALLWAY_SMOKE1_AT, HALLWAY_SMOKE1_TURN),
        Row("HelloCreditsScene", 2, HALLWAY_SMOKE, SMOKE_MATERIAL, HALLWAY_SMOKE2_AT, HALLWAY_SMOKE2_TURN),
    };
    const std::shared_ptr<Texture>& steam = ResourceManager::GetInstance().GetTexture("Steam A");
    // Without this, a plume with no texture would pass the comparison if the texture itself had
    // failed to load.
    ASSERT_NE(steam, nullptr);
    for (const SmokeRow& row : table)
        WithStartedScene(row.scene,
                         [&](SceneBase& scene, SceneHarness&)
                         {
                             const std::string what = std::string(row.scene) + " smoke" + std::to_string(row.which);
                             // Anything but 1 selects the second plume.
                             const SmokeParticleSystem& smoke = row.which == 1 ? scene.GetSmoke1() : scene.GetSmoke2();
                             EXPECT_FLOAT_EQ(smoke.GetSizeStart(), row.settings.sizeStart) << what << ": size start";
                             EXPECT_FLOAT_EQ(smoke.GetSizeGrowth(), row.settings.sizeGrowth) << what << ": growth";
                             EXPECT_EQ(smoke.GetCount(), row.settings.count) << what << ": count";
                             EXPECT_FLOAT_EQ(smoke.GetStartAlpha(), row.settings.startAlpha) << what << ": alpha";
                             EXPECT_FLOAT_EQ(smoke.GetLifetimeMin(), row.settings.lifetimeMin) << what << ": life";
                             EXPECT_FLOAT_EQ(smoke.GetLifetimeMax(), row.settings.lifetimeMax) << what << ": life";
                             ExpectMaterial(smoke.GetMaterial(), row.material, what + " material");
                             EXPECT_EQ(smoke.GetTexture(), steam) << what;
                             // With no parent, the position and rotation checked next are already
                             // those in the scene.
                             EXPECT_EQ(smoke.GetParent(), nullptr) << what;
                             ExpectNear(smoke.m_position, row.position, 1e-6f, what + ": position");
                             ExpectColumns(smoke.m_rotation, row.columns[0], row.columns[1], row.columns[2], what);
                             // Exact comparison is fine, as 1 has an exact float value and no
                             // arithmetic is expected on the scale.
                             EXPECT_EQ(smoke.m_scale, glm::vec3(1.0f)) << what;
                         });
}

// ---------------------------------------------------------------------------------------------
// The heat sphere on the drone, and the credits' glass sphere

TEST_F(SetUpValuesTablesTest, SphereOfEveryScene)
{
    struct SphereRow
    {
        const char* scene;
        // Selects the expected parent, and with it the space the position is given in: the drone's
        // own for the heat sphere, the scene's for the glass sphere.
        bool onDrone;
        glm::vec3 position;
        glm::vec3 scale;
        glm::vec3 columns[3];
    };
    // The heat sphere: unit scale plus (1.8, 2.3, 1.8), turned about x (cos 0.800993, sin 0.598669),
    // placed on the drone.
    const glm::vec3 heatAt(0.0f, 2.147913f, 1.882297f);
    const glm::vec3 heatScale(2.8f, 3.3f, 2.8f);
    // The x axis stays put, y goes to (0, cos, sin) and z to (0, -sin, cos), a turn of about 36.8
    // degrees.
    const glm::vec3 heatTurn[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.800993f, 0.598669f}, {0.0f, -0.598669f, 0.800993f}};
    // The identity as columns: the glass sphere keeps its original axes.
    const glm::vec3 unturned[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    // Builds the row for a scene with a drone. Only the name varies, because the sphere's place is
    // relative to the drone and so does not depend on where the scene puts that.
    auto heat = [&](const char* scene) {
        return SphereRow{scene, true, heatAt, heatScale, {heatTurn[0], heatTurn[1], heatTurn[2]}};
    };
    const std::vector<SphereRow> table = {
        heat("HelloWorldScene"),
        heat("HelloDoorScene"),
        heat("HelloImpossibROOMScene"),
        heat("HelloTavScene"),
        // The glass sphere stands alone: unit scale plus 2.5.
        {"HelloCreditsScene",
         false,
         glm::vec3(10.71819f, 3.0f, -3.211828f),
         glm::vec3(3.5f),
         {unturned[0], unturned[1], unturned[2]}},
    };
    for (const SphereRow& row : table)
        WithStartedScene(
            row.scene,
            [&](SceneBase& scene, SceneHarness&)
            {
                const std::string what = std::string(row.scene) + " sphere";
                GameModel* sphere = SphereOf(scene);
                // Everything below follows the pointer, so a scene without a sphere stops its row
                // here.
                ASSERT_NE(sphere, nullptr) << what;
                EXPECT_EQ(CatalogueName(sphere), "sphere") << what;
                // The drone is asked for only when the row expects one; for the credits the
                // expected parent is null. The cast gives the drone the type GetParent is compared
                // in.
                EXPECT_EQ(sphere->GetParent(), row.onDrone ? static_cast<GameObject*>(DroneOf(scene)) : nullptr)
                    << what << ": parent";
                ExpectNear(sphere->m_position, row.position, 1e-6f, what + ": position");
                ExpectNear(sphere->m_scale, row.scale, 1e-6f, what + ": scale");
                ExpectColumns(sphere->m_rotation, row.columns[0], row.columns[1], row.columns[2], what);
            });
}

// ---------------------------------------------------------------------------------------------
// The hangar scene's muzzle flash and splatter list

TEST_F(SetUpValuesTablesTest, MuzzleFlashOfTheHangarScene)
{
    WithStartedScene("HelloTavScene",
                     [&](SceneBase& base, SceneHarness&)
                     {
                         // A cast to a reference throws std::bad_cast on the wrong type, so no
                         // null check is needed after it.
                         auto& scene = dynamic_cast<HelloTavScene&>(base);
                         const MuzzleFlash& flash = scene.GetMuzzleFlash();
                         EXPECT_DOUBLE_EQ(flash.GetDuration(), 0.18);
                         // One and a half times the duration, 0.27 s, which leaves 0.09 s of each
                         // period after the flash's 0.18 s.
                         EXPECT_DOUBLE_EQ(flash.GetPeriod(), 0.18 * 1.5);
                         ASSERT_NE(ResourceManager::GetInstance().GetTexture("muzzle flash"), nullptr);
                         EXPECT_EQ(flash.GetTexture(), ResourceManager::GetInstance().GetTexture("muzzle flash"));
                         EXPECT_EQ(flash.m_scale, glm::vec3(1.2f));
                         ExpectNear(flash.m_position, glm::vec3(0.112328f, 2.389817f, -1.592676f), 1e-6f,
                                    "muzzle flash position, local to the gun");
                         // The gun is followed through its pointer further down, so it must exist
                         // before the checks go on.
                         ASSERT_NE(scene.GetDroneMG(), nullptr);
                         EXPECT_EQ(CatalogueName(scene.GetDroneMG()), "droneMG");
                         // The links from here on run light, flash, gun, drone. Moving the drone
                         // thus carries the rest along, and the position above needs to be right
                         // relative to the gun alone.
                         EXPECT_EQ(flash.GetParent(), scene.GetDroneMG()) << "the flash rides on the gun";
                         EXPECT_EQ(scene.GetMuzzleLight().GetParent(), &flash) << "the muzzle light on the flash";
                         EXPECT_EQ(scene.GetDroneMG()->GetParent(), scene.GetDrone()) << "the gun on the drone";
                     });
}

// The order of the images matters as well as their number, because the pass steps through the list
// by index.
TEST_F(SetUpValuesTablesTest, SplatterListOfTheHangarScene)
{
    WithStartedScene("HelloTavScene",
                     [&](SceneBase& base, SceneHarness&)
                     {
                         auto& scene = dynamic_cast<HelloTavScene&>(base);
                         const BloodSplatterPass& splatters = scene.GetBloodSplatterPass();
                         // An ASSERT, since the loop indexes 0 to 19 and a shorter list would be
                         // read past its end. The durations are only counted, so an EXPECT does
                         // for them.
                         ASSERT_EQ(splatters.GetTextures().size(), 20u);
                         EXPECT_EQ(splatters.GetDurations().size(), 20u);
                         for (int i = 0; i < 20; ++i)
                         {
                             // The number is padded to four digits: i = 7 gives "splatter0007", 12
                             // characters and the closing zero, which fits into 16.
                             char name[16];
                             std::snprintf(name, sizeof name, "splatter%04d", i);
                             // Rules out a handle of 0 first; otherwise a missing image would
                             // match a missing entry in the list.
                             EXPECT_NE(TextureHandle(name), 0u) << name;
                             EXPECT_EQ(splatters.GetTextures()[static_cast<size_t>(i)], TextureHandle(name))
                                 << "splatter " << i;
                         }
                         // The first image stays until 51 s.
                         EXPECT_EQ(splatters.GetIndex(), 0);
                         EXPECT_DOUBLE_EQ(splatters.GetNextSwitchTime(), 51.0);
                     });
}

} // namespace
} // namespace tav
