/*
 * Plays a timed sequence around a glass jar in the hangar: the drone glides in, a figure walks and
 * runs, a gun fires, and a logo closes the scene on black. Time steers it in three ways: motions
 * added by AddScriptMotions move the objects, time windows in the pass lists decide when some
 * models take part, and OverlayAt and FocusStepAt turn scene time into a state. InitializeScene
 * creates the jar before the drone, because the drone is aimed at it. Draw renders the inputs, the
 * lit scene and the composition, then lays splatters, black and logo on top. The drone's skin is
 * changed on its model's material, so Stop puts the old one back.
 */
#include "demo/HelloTavScene.h"

#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/DroneRig.h"
#include "demo/Easing.h"
#include "demo/HangarSet.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "scene/AlignUpVectorTowards.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/EllipticalXZMotion.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"
#include "scene/UserDefinedMotion.h"
#include "scene/WildShakeMotion.h"

#include <cmath>
#include <cstdio>

namespace tav
{

namespace
{

constexpr float GLASS_POWER = 1.4f;

// The script's events that the frame's windows follow: the figure comes into the picture and
// leaves it, runs; the gun comes out, fires and stops; the logo stands on black from 65 s.
constexpr double FIGURE_ENTERS = 33.0;
constexpr double FIGURE_RUNS = 48.0;
constexpr double FIGURE_LEAVES = 56.0;
constexpr double GUN_OUT = 42.0;
constexpr double GUN_FIRES = 44.0;
// Has the same value as FIGURE_LEAVES but governs the gun, so the two events can be moved
// separately.
constexpr double GUN_STOPS = 56.0;
constexpr double LOGO_START = 65.0;

/// The figure is drawn, casts its shadow, writes SSAO input and shows in the capture just after
/// it enters up to and including the moment it leaves.
const TimeWindow FIGURE_WINDOW = TimeWindow::BetweenUpTo(FIGURE_ENTERS, FIGURE_LEAVES);
/// The gun is drawn from just after it comes out until it stops firing; it writes SSAO input and
/// casts its shadow over longer windows, drawn or not.
const TimeWindow GUN_DRAWN_WINDOW = TimeWindow::Between(GUN_OUT, GUN_STOPS);
// Opens 2.5 s before the gun is drawn at 42 s and closes 6 s after it vanishes at 56 s. The shadow
// window below opens with it and ends one second sooner.
const TimeWindow GUN_SSAO_WINDOW = TimeWindow::Between(39.5, 62.0);
const TimeWindow GUN_SHADOW_WINDOW = TimeWindow::Between(39.5, 61.0);
/// Depth of field at the start and from the drone's turn to red until the logo nears.
const TimeWindow DOF_WINDOW = TimeWindow::Before(9.0).Or(TimeWindow::Between(41.0, 70.0));

/// The orange light inside the jar and the gun's flickering yellow muzzle light.
const PositionalLightRow JAR_LIGHT = {{0.9f, 0.3f, 0.0f}, {0.9f, 0.3f, 0.0f}, 0.01f, 0.05f};
const PositionalLightRow MUZZLE_LIGHT = {{1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.7f, 1.0f};

// Where the jar stands; the script falls back on it when the jar model is missing.
const glm::vec3 JAR_POSITION(-50.010464f, 4.559988f, 94.19758f);
// CreateDrone places the drone here, and the script falls back on the same point when the model is
// missing; DUDE_POSITION serves the figure in the same way.
const glm::vec3 DRONE_POSITION(-30.078957f, 0.0f, 112.7512f);
const glm::vec3 DUDE_POSITION(-26.706255f, -0.060266f, 69.90967f);
// The jar light is inside the jar; the drone looks at a point this far below it.
const glm::vec3 BELOW_JAR(0.0f, 3.5f, 0.0f);

// The drone's places between its glides.
const glm::vec3 DRONE_BY_JAR(-53.05644f, 3.144752f, 99.11668f);
// Held from 27 s to 56 s, while the figure walks and runs and the gun fires.
const glm::vec3 DRONE_HOVER(-46.94195f, 2.10439f, 98.950966f);
const glm::vec3 DRONE_LAST(-49.485115f, 1.992746f, 99.21124f);

// Heights of the depth-of-field focus above the figure's feet.
const glm::vec3 FIGURE_HEAD(0.0f, 6.2f, 0.0f);
const glm::vec3 FIGURE_CHEST(0.0f, 2.5f, 0.0f);

constexpr uint32_t CLIP_SUD = MakeFourCC("sud");
constexpr uint32_t CLIP_AAAW = MakeFourCC("aaaw");
constexpr uint32_t CLIP_WHAA = MakeFourCC("whaa");
constexpr uint32_t CLIP_RUD = MakeFourCC("rud");
constexpr uint32_t CLIP_HATE = MakeFourCC("hate");
constexpr uint32_t CLIP_WOUT = MakeFourCC("wout");
constexpr uint32_t CLIP_WFIR = MakeFourCC("wfir");
constexpr uint32_t CLIP_NOO1 = MakeFourCC("noo1");
constexpr uint32_t CLIP_NOO2 = MakeFourCC("noo2");
constexpr uint32_t CLIP_WALK = MakeFourCC("walk");
constexpr uint32_t CLIP_RUN = MakeFourCC("run");

/// One straight motion: from, to, and its start and end in scene time (a held place goes from a
/// point to itself).
struct Leg
{
    glm::vec3 from;
    glm::vec3 to;
    double start;
    double end;
};

/// The scripted camera's places after its first push forward, leg by leg.
const Leg CAMERA_LEGS[] = {
    {{-43.30578f, 3.935709f, 98.11493f}, {-46.57827f, 4.117927f, 96.562454f}, 9.0, 15.0},
    {{-49.26314f, 4.92934f, 88.772026f}, {-49.26314f, 4.92934f, 88.772026f}, 15.0, 35.0},
    {{-32.291424f, 5.831629f, 72.09742f}, {-32.291424f, 5.831629f, 72.09742f}, 35.0, 38.0},
    {{-32.291424f, 5.831629f, 72.09742f}, {-44.531857f, 7.337966f, 82.62745f}, 38.0, 41.0},
    {{-40.47486f, 4.175677f, 91.13243f}, {-40.47486f, 4.175677f, 94.13243f}, 41.0, GUN_FIRES},
    {{-40.47486f, 4.175677f, 94.13243f}, {-40.47486f, 4.175677f, 94.13243f}, GUN_FIRES, FIGURE_RUNS},
    {{-18.83103f, 3.733868f, 69.22995f}, {-38.90505f, 4.419581f, 75.518105f}, FIGURE_RUNS, GUN_STOPS},
    {{-45.050163f, 6.111946f, 91.268585f}, {-48.234764f, 6.111946f, 88.54335f}, GUN_STOPS, LOGO_START},
};

// Seeds of the scene's own random objects, apart from the ones SceneBase gives dust and smoke.
constexpr uint32_t SEED_SPLATTER = 11;
// The offsets keep the random objects on separate seeds: a scene seed of 100 gives 111 to the
// splatters, 112 to the muzzle flash, and 113 and 114 to the two camera shakes.
constexpr uint32_t SEED_MUZZLE = 12;
constexpr uint32_t SEED_FIRST_SHAKE = 13;
constexpr uint32_t SEED_SECOND_SHAKE = 14;

// Lets the script run when a model could not be created: a null object yields the fallback point.
glm::vec3 WorldPositionOr(GameObject* object, const glm::vec3& fallback)
{
    return object ? object->GetWorldPosition() : fallback;
}

} // namespace

// The muzzle light, its flicker and the muzzle flash all ask this window, so they start and stop
// together.
const TimeWindow HelloTavScene::GUN_FIRING = TimeWindow::Between(GUN_FIRES, GUN_STOPS);
const TimeWindow HelloTavScene::SPLATTERS = TimeWindow::Between(FIGURE_RUNS, FIGURE_LEAVES);

// A model added with a window takes part in that pass only while the window holds. That is how the
// same gun can enter SSAO, shadows and the visible picture over different stretches of time.
HelloTavScene::HelloTavScene()
    : SceneBase(4000, HangarSmoke1(), HangarSmoke2()), m_flashLight(MakePositionalLight(DRONE_FLASH_LIGHT)),
      m_jarLight(MakePositionalLight(JAR_LIGHT)), m_muzzleLight(MakePositionalLight(MUZZLE_LIGHT)),
      m_mainLight(MakeLight(HANGAR_MAIN_LIGHT)), m_spotlight(MakeLight(HANGAR_DRONE_SPOTLIGHT)),
      m_muzzleFlash(0.18, "muzzle flash"),
      m_ssaoPass(m_targets, ModelList{&m_drone}.Add(m_droneMG, GUN_SSAO_WINDOW).Add(m_dude, FIGURE_WINDOW),
                 ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes, &m_hangarBoxes2, &m_tavCap, &m_tavGlas,
                           &m_tavTav}),
      m_cubeMapPass(m_targets, m_frameState, CubeMapPass::Kind::Unlit, ModelList{&m_drone}.Add(m_dude, FIGURE_WINDOW),
                    ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes, &m_hangarBoxes2}),
      m_heatMaskPass(m_targets, m_frameState, m_heatSphere, ModelList{&m_hangar, &m_hangarBoxes, &m_hangarBoxes2},
                     ModelList{&m_drone, &m_dude}),
      m_shadowPass(m_frameState, 1.1f, 4.0f,
                   ModelList{&m_drone}.Add(m_droneMG, GUN_SHADOW_WINDOW).Add(m_dude, FIGURE_WINDOW),
                   ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes, &m_hangarBoxes2, &m_tavCap,
                             &m_tavGlas, &m_tavTav}),
      m_dronePass("blinnphong animation ex", ModelList{&m_drone}.Add(m_droneMG, GUN_DRAWN_WINDOW)),
      m_figurePass("blinnphong animation ex", ModelList().Add(m_dude, FIGURE_WINDOW), "blinnphong nm animation ex"),
      m_doorPass("blinnphong ex", ModelList{&m_bigDoor, &m_smallDoor}),
      m_hangarPass("blinnphong ex", ModelList{&m_hangarBoxes, &m_hangarBoxes2, &m_hangar}, "blinnphong nm ex"),
      m_glassPass(m_targets, "blinnphong ex", ModelList{&m_tavCap, &m_tavTav}, ModelList{&m_tavGlas}, true,
                  GLASS_POWER),
      m_ssaoApply(m_targets),
      m_particlePass("smoke particles ex", {&m_smoke1, &m_smoke2}, "dust particles ex", &m_dust),
      m_compositionPass(m_targets, m_focusObject, CompositionSettings{DOF_WINDOW, false}), m_blackPass("white"),
      m_logoPass("tav logo")
{
    // None of this scene's passes is handed the skybox.
    m_fetchesSkybox = false;
    m_quakeStartsAtDemoCamera = true;

    // AddScriptMotions reads this position and the look direction back for the push forward at 4
    // s, so changing the pose also changes that move.
    m_demoCamera.SetPosition(glm::vec3(-38.191196f, 3.16561f, 107.0169f));
    m_demoCamera.SetRotation(RotationFromColumns(glm::vec3(-0.339476f, 0.0f, 0.940615f),
                                                 glm::vec3(0.001477f, 0.999999f, 0.000533f),
                                                 glm::vec3(-0.940613f, 0.001571f, -0.339476f)));
    m_ambient = glm::vec3(0.04f);

    PlaceHangarFlashLight(m_flashLight);

    // The spotlight's shadow camera is made before the main light's.
    m_spotlight.CreateShadowCamera(HANGAR_SHADOW_MAP_SIZE, HANGAR_SHADOW_MAP_SIZE);
    SetUpHangarMainLight(m_mainLight);

    PlaceHangarSmoke(m_smoke1, m_smoke2);
    m_focusObject.SetPosition(glm::vec3(-4.291836f, 0.0f, 45.907326f));
    // The point towards which the script turns the main light's up vector. No script motion moves
    // it.
    m_upTarget.SetPosition(glm::vec3(-85.13873f, 40.932198f, 89.6354f));
    m_muzzleFlash.SetScale(1.2f);
    m_muzzleFlash.SetPosition(glm::vec3(0.112328f, 2.389817f, -1.592676f));

    // The splatter durations: one draw each from a generator seeded from the random device
    // (tests fix the seed with SeedRandomSources, which draws them again).
    std::random_device device;
    m_rng.seed(device());
    std::vector<double> durations;
    for (int i = 0; i < SPLATTER_COUNT; ++i)
        durations.push_back(m_splatterDurationDistribution(m_rng));
    std::vector<GLuint> textures;
    for (int i = 0; i < SPLATTER_COUNT; ++i)
    {
        // Eight letters, four digits and the terminating zero take 13 of the 16 bytes; i = 3 gives
        // "splatter0003".
        char name[16];
        std::snprintf(name, sizeof name, "splatter%04d", i);
        textures.push_back(TextureHandle(name));
    }
    // Both lists hold SPLATTER_COUNT entries in the same order, one texture and one duration for
    // each splatter.
    m_bloodSplatterPass.SetSplatters(std::move(textures), std::move(durations), FIRST_SPLATTER_SWITCH);
}

HelloTavScene::~HelloTavScene() = default;

// Makes the random parts repeatable from one number. The camera shakes are not touched here: they
// take their seeds from m_randomSeed when AddScriptMotions creates them.
void HelloTavScene::SeedRandomSources(uint32_t seed)
{
    SceneBase::SeedRandomSources(seed);
    m_rng.seed(seed + SEED_SPLATTER);
    // Drops any state the distribution may keep from earlier draws, so the new durations depend on
    // the seed alone.
    m_splatterDurationDistribution.reset();
    // The old durations only supply the count; every value is drawn again below.
    std::vector<double> durations = m_bloodSplatterPass.GetDurations();
    for (double& duration : durations)
        duration = m_splatterDurationDistribution(m_rng);
    m_bloodSplatterPass.SetSplatters(m_bloodSplatterPass.GetTextures(), std::move(durations), FIRST_SPLATTER_SWITCH);
    m_muzzleFlash.Seed(seed + SEED_MUZZLE);
}

// The moments are 25 s, 52.5 s and 65.5 s. At 25 s depth of field is off; at 52.5 s the gun fires
// and splatters show under half-opaque black; at 65.5 s the logo branch runs, with the logo still
// fully transparent.
std::vector<double> HelloTavScene::WarmUpMoments() const
{
    // Between the two stretches of depth of field; the first second of the black over the
    // running figure; the logo's first second.
    return {(9.0 + 41.0) / 2.0, FIGURE_RUNS + 4.5, LOGO_START + 0.5};
}

HelloTavScene::Overlay HelloTavScene::OverlayAt(double t)
{
    Overlay overlay;
    auto black = [&overlay](double alpha)
    {
        overlay.black = true;
        overlay.blackAlpha = static_cast<float>(alpha);
    };
    if (t > 52.0 && t < 53.0)
        black(t - 52.0);
    else if (t > 53.0 && t < 56.0)
        black(1.0);
    else if (t > 56.0 && t < 59.0)
        black(1.0 - (t - 56.0) / 3.0);
    else if (t > 63.0 && t < 65.0)
        black((t - 63.0) / 2.0);
    else if (t > LOGO_START && t < DURATION)
    {
        black(1.0);
        overlay.logo = true;
        // The logo fades on its own over full black: alpha is 0.5 at t = 67, 1 at t = 70 and 0.5
        // at t = 73. Before 66 s and after 74 s it stays 0, although the logo flag is set.
        double b = 0.0;
        if (t > 66.0 && t < 68.0)
            b = (t - 66.0) / 2.0;
        else if (t > 68.0 && t < 72.0)
            b = 1.0;
        else if (t > 72.0 && t < 74.0)
            b = 1.0 - (t - 72.0) / 2.0;
        overlay.logoAlpha = static_cast<float>(b);
    }
    return overlay;
}

// Couples what the focus follows with the drone's skin: red from 41 s to 56 s, and normal again in
// the stretch after it.
HelloTavScene::FocusStep HelloTavScene::FocusStepAt(double t)
{
    if (t < 9.0)
        return {FocusTarget::Spotlight, DroneSkin::Unchanged};
    if (t < 27.0)
        return {FocusTarget::Jar, DroneSkin::Unchanged};
    if (t > 35.0 && t < 41.0)
        return {FocusTarget::FigureHigh, DroneSkin::Unchanged};
    if (t > 41.0 && t < 48.0)
        return {FocusTarget::Spotlight, DroneSkin::Red};
    if (t > 48.0 && t < 56.0)
        return {FocusTarget::FigureLow, DroneSkin::Red};
    if (t > 56.0 && t < 65.0)
        return {FocusTarget::Spotlight, DroneSkin::Normal};
    // Times outside the stretches, such as 27 s to 35 s, get the default step. In that gap a leg
    // of the script carries the focus object from the jar to the figure's head, from 33 s to 34 s.
    return {};
}

// Gives the linear and quadratic attenuation for the flicker, which repeats about every 0.63 s. At
// now = 0 the result is (0.3, 0.9). Without fabs the values would dip to -0.2 and -0.1; with it
// they stay within 0 to 0.8 and 0 to 0.9.
glm::vec2 HelloTavScene::MuzzleAttenuation(double now)
{
    // The product is taken in single precision, as the flicker was tuned with it.
    const float phase = 10.0f * static_cast<float>(now);
    return glm::vec2(std::fabs(0.5f * std::sin(phase) + 0.3f), std::fabs(0.5f * std::cos(phase) + 0.4f));
}

void HelloTavScene::CreateSet()
{
    m_hangar = CreateModel("hangar");
    m_hangarBoxes = CreateModel("hangar boxes");
    m_hangarBoxes2 =
        CreateModel("hangar boxes2", glm::vec3(-57.396282f, 0.0f, 101.29817f),
                    RotationFromColumns(glm::vec3(0.848987f, 0.0f, -0.528414f), glm::vec3(0.0f, 1.0f, 0.0f),
                                        glm::vec3(0.528414f, 0.0f, 0.848987f)));
    // The doors stay where CreateModel puts them; no motion of this scene moves them.
    m_bigDoor = CreateModel("bigDoor");
    m_smallDoor = CreateModel("smallDoor");
}

void HelloTavScene::CreateFigure()
{
    m_dude = CreateModel("dude");
    if (!m_dude)
        return;
    m_dude->SetPosition(DUDE_POSITION);
    // Aims at height 0 instead of the jar's 4.56. The figure stands at about that height, so it
    // turns towards the jar without leaning back.
    m_dude->LookAt(glm::vec3(JAR_POSITION.x, 0.0f, JAR_POSITION.z));
}

// The glass is the parent of the cap, the tavTav model and the jar light, so they move with it.
// Without the glass the light is not attached at all, while the other two are still created.
void HelloTavScene::CreateJar()
{
    m_tavGlas = CreateModel("tavGlas");
    if (m_tavGlas)
    {
        m_tavGlas->SetPosition(JAR_POSITION);
        AttachGameObject(m_tavGlas, &m_jarLight);
    }
    // Set even without the glass: the jar's height of 4.56 less 3.5 puts the look target at about
    // 1.06.
    m_droneLookHelper.SetPosition(WorldPositionOr(m_tavGlas, JAR_POSITION) - BELOW_JAR);

    m_tavCap = CreateModel("tavCap");
    AttachIfPresent(m_tavGlas, m_tavCap);
    m_tavTav = CreateModel("tavTav");
    AttachIfPresent(m_tavGlas, m_tavTav);
}

// Runs after CreateJar, because the drone is turned towards the glass, and after the heat sphere
// is created, because the sphere is attached here.
void HelloTavScene::CreateDrone()
{
    m_droneMG = CreateModel("droneMG");
    m_drone = CreateModel("drone");
    if (m_drone)
    {
        m_drone->SetPosition(DRONE_POSITION);
        m_drone->LookAt(WorldPositionOr(m_tavGlas, JAR_POSITION));
        MountHangarFlashLight(*m_drone, m_flashLight);
        AttachIfPresent(m_drone, m_droneMG);
    }
    // Forms a chain from drone to gun to flash to muzzle light, so the light follows the gun when
    // the drone moves. Flash and light are members of the scene, so their own link needs no check.
    AttachIfPresent(m_droneMG, &m_muzzleFlash);
    AttachGameObject(&m_muzzleFlash, &m_muzzleLight);
    AttachIfPresent(m_drone, m_heatSphere);

    m_droneVertex = MountHangarDroneSpotlight(GetName(), m_drone, m_spotlight);
    // The material is the "drone" model's own: what it shows now is put back when the scene stops.
    GameMesh* body = m_drone ? m_drone->GetGameMesh(0) : nullptr;
    if (body && body->m_material)
    {
        // The flag is kept apart from the pointer because the saved texture may itself be null,
        // and Stop must still know that there is something to put back.
        m_droneTextureBefore = body->m_material->m_diffuseTexture;
        m_droneTextureSaved = true;
    }
}

void HelloTavScene::InitializeScene(DerEngine*)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // Both skins are fetched up front, so the changes during the script only assign a pointer.
    m_droneRedTexture = resources.GetTexture("DroneTexture/mainRed.jpg");
    m_droneMainTexture = resources.GetTexture("DroneTexture/main.jpg");

    m_heatSphere = CreateModel("sphere");
    if (m_heatSphere)
        PlaceHeatSphere(*m_heatSphere);
    CreateSet();
    CreateFigure();
    CreateJar();
    CreateDrone();

    // The passes fetch their programs and textures (the overlays' "white" and "tav logo", the
    // composition's distortion noise) before the targets are made.
    m_ssaoPass.Initialize();
    m_cubeMapPass.Initialize();
    m_heatMaskPass.Initialize();
    m_shadowPass.Initialize();
    m_dronePass.Initialize();
    m_figurePass.Initialize();
    m_doorPass.Initialize();
    m_hangarPass.Initialize();
    m_glassPass.Initialize();
    m_ssaoApply.Initialize();
    m_particlePass.Initialize();
    m_compositionPass.Initialize();
    m_bloodSplatterPass.Initialize();
    m_blackPass.Initialize();
    m_logoPass.Initialize();

    m_targets.Create({SceneTarget::Scene, SceneTarget::NormalDepth, SceneTarget::CubeMap, SceneTarget::Ssao,
                      SceneTarget::Blur, SceneTarget::HeatMask},
                     CubeMapSettings{256, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), ""});
    FillHangarDust(m_dust);
}

std::vector<std::pair<GameObject*, std::string>> HelloTavScene::EditableObjects()
{
    return {{&m_demoCamera, "Demo Cam"},
            {m_quakeCamera.get(), "Quake Cam"},
            {&m_focusObject, "Focus GameObject"},
            {&m_mainLight, "Main Light"},
            {m_mainLight.GetShadowCamera(0), "Main Light ShadowCamera(0)"},
            {&m_spotlight, "Spotlight"},
            {m_spotlight.GetShadowCamera(0), "spotLight ShadowCamera(0)"},
            {m_tavGlas, "Tav Glass"},
            {m_tavCap, "Tav Cap"},
            {m_tavTav, "Tav Tav"},
            {m_hangar, "Hangar"},
            {m_hangarBoxes2, "boxes 2"},
            {m_smallDoor, "small door"},
            {m_bigDoor, "big door"},
            {m_droneMG, "DroneMG"},
            {&m_muzzleFlash, "muzzleFlas"},
            {&m_muzzleLight, "muzzleLight"},
            {m_drone, "Drone"},
            {&m_droneLookHelper, "Drone look helper"},
            {m_dude, "Dude"},
            {&m_upTarget, "HOOOK"},
            {&m_flashLight, "posLight1"},
            {&m_smoke1, "smoke1"},
            {&m_smoke2, "smoke2"}};
}

void HelloTavScene::FinalizeScene(DerEngine*)
{
    // The vertex goes first: it hangs under the drone's first mesh.
    m_droneVertex.reset();
    // Only the models made by CreateModel are deleted. The lights and the muzzle flash that were
    // attached to them are members and live on with the scene object.
    GameModel::Delete(m_bigDoor);
    GameModel::Delete(m_smallDoor);
    GameModel::Delete(m_drone);
    GameModel::Delete(m_droneMG);
    GameModel::Delete(m_hangar);
    GameModel::Delete(m_hangarBoxes);
    GameModel::Delete(m_hangarBoxes2);
    GameModel::Delete(m_dude);
    GameModel::Delete(m_tavTav);
    GameModel::Delete(m_tavCap);
    GameModel::Delete(m_tavGlas);
    GameModel::Delete(m_heatSphere);
}

// The saved texture goes back only if CreateDrone found a material to save it from. This has to
// happen before FinalizeScene deletes the drone, since the material is reached through the model.
void HelloTavScene::Stop(DerEngine* engine, const GameTime& gameTime)
{
    SceneBase::Stop(engine, gameTime);
    if (m_droneTextureSaved)
        SetDroneTexture(m_droneTextureBefore);
}

// Null means either that the drone, its first mesh or the material is missing, or that the
// material has no texture.
std::shared_ptr<Texture> HelloTavScene::GetDroneTexture() const
{
    GameMesh* body = m_drone ? m_drone->GetGameMesh(0) : nullptr;
    return body && body->m_material ? body->m_material->m_diffuseTexture : nullptr;
}

// Writes to the material of the drone's first mesh, so whatever shares that material changes as
// well. It does nothing when drone, mesh or material is missing.
void HelloTavScene::SetDroneTexture(const std::shared_ptr<Texture>& texture)
{
    GameMesh* body = m_drone ? m_drone->GetGameMesh(0) : nullptr;
    if (body && body->m_material)
        body->m_material->m_diffuseTexture = texture;
}

void HelloTavScene::StartScript(DerEngine*, const GameTime&)
{
    if (m_drone)
    {
        m_drone->m_animationStart = 0.0;
        m_drone->SetClipTime(CLIP_SUD, 0.5);
    }
    if (m_dude)
        m_dude->m_animationStart = 0.0;
    AddScriptMotions();
}

// The starting places are read once, before the motions are made. Legs built from them do not
// follow the jar or the figure if these are moved later. Times are scene seconds, to which the
// helpers add the scene's start.
void HelloTavScene::AddScriptMotions()
{
    const double s = m_sceneStartTime;
    const glm::vec3 jar = WorldPositionOr(m_tavGlas, JAR_POSITION);
    const glm::vec3 dude = WorldPositionOr(m_dude, DUDE_POSITION);
    const glm::vec3 dronePosition = WorldPositionOr(m_drone, DRONE_POSITION);
    const glm::vec3 droneLook = m_drone ? m_drone->GetLookDirection() : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 cameraPosition = m_demoCamera.GetWorldPosition();
    const glm::vec3 cameraLook = m_demoCamera.GetLookDirection();

    auto add = [this](std::shared_ptr<Motion> motion) { m_motions.push_back(std::move(motion)); };
    auto straight = [&](GameObject* target, const glm::vec3& from, const glm::vec3& to, double start, double end)
    {
        auto motion = std::make_shared<StraightMotion>(target, from, to, s + start, s + end);
        add(motion);
        return motion;
    };
    auto hold = [&](GameObject* target, const glm::vec3& at, double start, double end)
    { straight(target, at, at, start, end); };
    // Without a scene seed the motion keeps the random state it was created with; with one, each
    // shake gets its own offset.
    auto shake = [&](uint32_t shakes, double start, float side, float up, float look, uint32_t seedOffset)
    {
        auto motion = std::make_shared<WildShakeMotion>(&m_demoCamera, shakes, s + start, side, up, look);
        if (m_randomSeed)
            motion->Seed(*m_randomSeed + seedOffset);
        add(motion);
    };
    // A missing model has no clips: its clip motions are left out.
    auto animate = [&](GameModel* model, uint32_t clip, int32_t times, double start, float speed)
    {
        if (model)
            add(std::make_shared<AnimateNTimesMotion>(model, clip, times, s + start, speed));
    };

    add(std::make_shared<EllipticalXZMotion>(&m_mainLight, 90.0f, 2.0f, 8.0f, 0.01f));
    add(std::make_shared<AlignUpVectorTowards>(&m_mainLight, &m_upTarget));
    shake(64, 1.5, 0.8f, 0.2f, 0.2f, SEED_FIRST_SHAKE);
    animate(m_drone, CLIP_AAAW, 1, 4.0, 1.0f);
    // Pushes the camera 3 units along its look direction in 4 s; the first leg of the table takes
    // over at 9 s.
    straight(&m_demoCamera, cameraPosition, cameraPosition + 3.0f * cameraLook, 4.0, 8.0);
    // Neighbouring legs join only where the shot continues, as at 44 s. At 15 s the first leg ends
    // at x = -46.6 and the next begins at -49.3, which makes a cut.
    for (const Leg& leg : CAMERA_LEGS)
        straight(&m_demoCamera, leg.from, leg.to, leg.start, leg.end);

    if (m_drone)
    {
        // The drone begins 3 units behind its place, along its own look direction, and flies
        // forward to where CreateDrone put it.
        straight(m_drone, dronePosition - 3.0f * droneLook, dronePosition, 0.0, 5.0);
        // The holds fill the waits between the glides, so together with the legs further down the
        // drone has a position leg for every moment from 0 s to 65 s.
        hold(m_drone, dronePosition, 5.0, 15.0);
        straight(m_drone, dronePosition, DRONE_BY_JAR, 15.0, 21.0)->SetEasing(EaseInOutQuad);
        hold(m_drone, DRONE_BY_JAR, 21.0, 22.0);
        straight(m_drone, DRONE_BY_JAR, DRONE_HOVER, 22.0, 27.0)->SetEasing(EaseInOutQuad);
    }
    // Starts at the moment the drone reaches its hover place and its next clip begins.
    shake(36, 27.0, 0.7f, 0.1f, 0.1f, SEED_SECOND_SHAKE);
    animate(m_drone, CLIP_WHAA, 1, 27.0, 1.0f);
    animate(m_drone, CLIP_RUD, 1, 30.0, 1.5f);
    // The target keeps its height, 3.5 below the jar's position, and slides 10 units along x and
    // -10 along z. The drone, which looks at it, therefore turns away from the jar.
    straight(&m_droneLookHelper, jar - BELOW_JAR, jar + glm::vec3(10.0f, -3.5f, -10.0f), 30.0, 40.0);
    animate(m_dude, CLIP_NOO1, 1, 30.0, 1.0f);
    animate(m_dude, CLIP_NOO2, 1, 35.0, 1.0f);
    animate(m_drone, CLIP_HATE, 1, 41.0, 0.75f);
    animate(m_droneMG, CLIP_WOUT, 1, GUN_OUT, 2.5f);
    animate(m_droneMG, CLIP_WFIR, 20, GUN_FIRES, 2.5f);
    animate(m_drone, CLIP_AAAW, 1, GUN_STOPS, 0.75f);
    if (m_drone)
    {
        hold(m_drone, DRONE_HOVER, 27.0, GUN_STOPS);
        // Starts at DRONE_BY_JAR and not at the hover place held until now. The jump falls where
        // the black overlay is opaque and has just begun to fade.
        straight(m_drone, DRONE_BY_JAR, DRONE_LAST, GUN_STOPS, LOGO_START);
        add(std::make_shared<SinusYMotion>(m_drone, 0.0, 3.1415927f, 0.06f));
    }
    // The lambda captures this, which holds because the motion sits in the scene's own m_motions.
    add(std::make_shared<UserDefinedMotion>([this](GameObject* target, const GameTime& time)
                                            { MoveFocusObject(target, time); }));
    straight(&m_focusObject, jar, dude + FIGURE_HEAD, FIGURE_ENTERS, FIGURE_ENTERS + 1.0);
    // Brings the look target back below the jar. Between 40 s and 56 s no leg moves it.
    hold(&m_droneLookHelper, jar - BELOW_JAR, 56.0, 100.0);
    if (m_dude)
    {
        straight(m_dude, dude, glm::vec3(-35.95404f, 2.058251f, 79.47451f), 38.0, 41.0);
        // The run starts at a new place, not where the walk ended at 41 s; the camera cuts at 48 s
        // as well. It ends on the floor below DRONE_BY_JAR, 2 s before the figure's window closes.
        straight(m_dude, glm::vec3(-26.87607f, 0.0f, 71.22099f), glm::vec3(-53.05644f, 0.0f, 99.11668f), FIGURE_RUNS,
                 54.0);
    }
    // Both clips start together with the figure's legs above. Move the times as pairs, or the
    // figure would slide without stepping.
    animate(m_dude, CLIP_WALK, 4, 38.0, 1.0f);
    animate(m_dude, CLIP_RUN, 8, FIGURE_RUNS, 1.0f);
    // The camera follows the jar from 9 s to 27 s and the focus object from 33 s on. In between no
    // look-at motion turns it.
    if (m_tavGlas)
        add(std::make_shared<TimedLookAtMotion>(&m_demoCamera, s + 9.0, s + 27.0, m_tavGlas));
    if (m_drone)
        add(std::make_shared<TimedLookAtMotion>(m_drone, s + 15.0, s + 100.0, &m_droneLookHelper));
    add(std::make_shared<TimedLookAtMotion>(&m_demoCamera, s + FIGURE_ENTERS, s + 100.0, &m_focusObject));
}

// Called as the script's user-defined motion. Positions are read anew on each call, so the focus
// stays on the walking figure: 6.2 above its origin in the high step, 2.5 in the low one.
void HelloTavScene::MoveFocusObject(GameObject*, const GameTime& gameTime)
{
    const FocusStep step = FocusStepAt(SceneTime(gameTime));
    switch (step.target)
    {
    case FocusTarget::Unchanged: break;
    case FocusTarget::Spotlight: m_focusObject.SetPosition(m_spotlight.GetWorldPosition()); break;
    case FocusTarget::Jar: m_focusObject.SetPosition(WorldPositionOr(m_tavGlas, JAR_POSITION)); break;
    case FocusTarget::FigureHigh:
        m_focusObject.SetPosition(WorldPositionOr(m_dude, DUDE_POSITION) + FIGURE_HEAD);
        break;
    case FocusTarget::FigureLow:
        m_focusObject.SetPosition(WorldPositionOr(m_dude, DUDE_POSITION) + FIGURE_CHEST);
        break;
    }
    // An unchanged skin leaves the texture alone, so red stays until the normal step after 56 s
    // replaces it.
    if (step.skin == DroneSkin::Red)
        SetDroneTexture(m_droneRedTexture);
    else if (step.skin == DroneSkin::Normal)
        SetDroneTexture(m_droneMainTexture);
}

// Updates the flicker first, so the lights built below carry this frame's values. Whether the gun
// fires goes by scene time, the flicker by gameTime.now. FrameLightsAt calls the other overload
// and so leaves the attenuation as it was last set.
LightData HelloTavScene::MakeLightData(const GameTime& gameTime)
{
    if (GUN_FIRING.Holds(SceneTime(gameTime)))
    {
        const glm::vec2 attenuation = MuzzleAttenuation(gameTime.now);
        m_muzzleLight.m_linearAttenuation = attenuation.x;
        m_muzzleLight.m_quadraticAttenuation = attenuation.y;
    }
    return MakeLightData(gameTime, IsFlashLit(gameTime));
}

std::optional<LightData> HelloTavScene::FrameLightsAt(const GameTime& gameTime, bool flashLit)
{
    return MakeLightData(gameTime, flashLit);
}

// The jar light and the main light are always present; the flash light and the muzzle light come
// and go. m_spotlight is not added: in this scene its position serves as the focus place of
// FocusTarget::Spotlight.
LightData HelloTavScene::MakeLightData(const GameTime& gameTime, bool flashLit)
{
    const double t = SceneTime(gameTime);
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    lights.AddPositionalLight(&m_jarLight);
    if (flashLit)
        lights.AddPositionalLight(&m_flashLight);
    if (GUN_FIRING.Holds(t))
        lights.AddPositionalLight(&m_muzzleLight);
    lights.AddSpotlight(&m_mainLight);
    lights.SetSpotlightShadow0(&m_mainLight);
    return lights;
}

void HelloTavScene::Draw(const GameTime& gameTime)
{
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    Camera& camera = *m_activeCamera;

    BeginFrame(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The jar's surroundings and the heat mask need no lights: both come before the LightData.
    m_cubeMapPass.Run(WorldPositionOr(m_tavGlas, JAR_POSITION), camera, t);
    m_heatMaskPass.Run(camera, t);
    const LightData lights = MakeLightData(gameTime);
    // Only the main light fills a shadow slot in MakeLightData, so one shadow pass is enough.
    if (ShadowCamera* mainCamera = m_mainLight.GetShadowCamera(0))
        m_shadowPass.Run(*mainCamera, t);

    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    BeginScenePass();
    m_dronePass.Run(camera, lights, t);
    m_figurePass.Run(camera, lights, t);
    m_doorPass.Run(camera, lights, t);
    m_hangarPass.Run(camera, lights, t);
    // The glass comes after the drone, figure, doors and hangar, so that they are already in the
    // picture when it is drawn.
    m_glassPass.Run(camera, lights, t);
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    if (GUN_FIRING.Holds(t))
        m_muzzleFlash.Draw(&camera, gameTime);
    EndScenePass();

    // The muzzle flash above belongs to the scene picture and is composed with it. Splatters,
    // black and logo are laid over the finished result, so the logo is not blurred although depth
    // of field holds until 70 s.
    m_lastComposition = m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
    if (SPLATTERS.Holds(t))
        m_bloodSplatterPass.Run(t);

    // The black is drawn before the logo; the other way round, full black would cover the logo
    // from 65 s on.
    const Overlay overlay = OverlayAt(t);
    if (overlay.black)
        m_blackPass.Run(glm::vec4(0.0f, 0.0f, 0.0f, overlay.blackAlpha));
    if (overlay.logo)
        m_logoPass.Run(glm::vec4(1.0f, 1.0f, 1.0f, overlay.logoAlpha));
}

} // namespace tav
