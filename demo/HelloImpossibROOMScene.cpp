/*
 * Builds the hangar scene and runs its timeline. The constructor gives each pass the addresses of
 * the model pointers while these are still null; InitializeScene then creates the models,
 * initializes the passes and makes the render targets, in that order. StartScript fills m_motions
 * with the moves of the drone, doors, look helper, focus object and camera, adding
 * m_sceneStartTime to the times of the script. Draw picks lights and passes by time, renders the
 * masks, shadow maps and SSAO, then the lit scene, and composes the result last.
 */
#include "demo/HelloImpossibROOMScene.h"

#include "demo/DroneRig.h"
#include "demo/Easing.h"
#include "demo/HangarSet.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/LookAtMotion.h"
#include "scene/QuadraticBezierMotion.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"

namespace tav
{

namespace
{

/// The point the god rays stream from: behind the doors, at the far end of the hallway.
const glm::vec3 GOD_RAY_SOURCE(6.131257f, 5.423429f, -5.933822f);
// The drone's path: where it starts, the first place it flies to (and faces from the start), and
// where it hovers before it leaves.
const glm::vec3 DRONE_START(1.07601f, 0.0f, 32.18185f);
// Ends the first leg and starts the second, so a change here keeps the two joined.
const glm::vec3 DRONE_FIRST_STOP(-0.86784f, 0.0f, 89.933945f);
// Shared by the end of the second curve, both ends of the hold from 32 s to 40 s and the start of
// the exit leg, so those pieces stay joined when it changes.
const glm::vec3 DRONE_HOVER(-0.646752f, 2.0f, 108.79673f);

// Script times: the drone reaches its first stop and from then on turns after its look target,
// until it leaves; the doors slide shut.
constexpr double DRONE_ARRIVES = 10.0;
constexpr double DRONE_LOOK_ENDS = 40.0;
// Both doors leave together; the small one travels for 5 s and the big one for 6.5 s, so both are
// shut before the god-ray spotlight goes out at 10 s.
constexpr double DOORS_START_CLOSING = 1.0;
constexpr double SMALL_DOOR_SHUT = 6.0;
constexpr double BIG_DOOR_SHUT = 7.5;

/// The fixed spotlight behind the doors that lights the scene while the god rays stream in.
const SpotlightValues GOD_RAY_SPOTLIGHT = {1.0f, 1.0f, 0.01f, 0.0001f, 0.96f, 0.02f};

// Dividing by 255 maps bytes to the range 0 to 1: the hallway's mask colour (10, 33, 54) becomes
// about (0.039, 0.129, 0.212). Alpha is fixed at 1 and nothing is clamped.
glm::vec4 ColorFromBytes(int r, int g, int b)
{
    return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

} // namespace

// Member pointers let UpdateTuningKeys treat the four parameters alike in one loop. The digit
// characters double as GLFW key codes, which equal ASCII for digits. A new row also needs the
// array size raised here and in the header.
const HelloImpossibROOMScene::TuningKey HelloImpossibROOMScene::TUNING_KEYS[4] = {
    {'2', &HelloImpossibROOMScene::m_total_strength, 0.01f, "m_total_strength: %f"},
    {'3', &HelloImpossibROOMScene::m_area, 0.001f, "m_area: %f"},
    {'4', &HelloImpossibROOMScene::m_falloff, 0.00001f, "m_falloff: %f"},
    {'5', &HelloImpossibROOMScene::m_radius, 0.001f, "m_radius: %f"},
};

// The model lists are built from &m_drone and its like because the pointers have no models yet.
// The targets, frame state, heat sphere and focus object come from SceneBase, so they already
// exist when the passes take them.
HelloImpossibROOMScene::HelloImpossibROOMScene()
    : SceneBase(3000, HangarSmoke1(), HangarSmoke2()), m_flashLight(MakePositionalLight(DRONE_FLASH_LIGHT)),
      m_mainLight(MakeLight(HANGAR_MAIN_LIGHT)), m_spotlight(MakeLight(HANGAR_DRONE_SPOTLIGHT)),
      m_godRaySpotlight(MakeLight(GOD_RAY_SPOTLIGHT)),
      m_ssaoPass(m_targets, ModelList{&m_drone}, ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes}),
      m_heatMaskPass(m_targets, m_frameState, m_heatSphere, ModelList{&m_hangar, &m_hangarBoxes}, ModelList{&m_drone}),
      m_shadowPass(m_frameState, 1.1f, 4.0f, ModelList{&m_drone},
                   ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes}),
      m_godRayMaskPass(
          m_targets, m_skybox,
          {ColoredModels{ModelList{&m_hallway}, ColorFromBytes(10, 33, 54)},
           ColoredModels{ModelList{&m_smallDoor, &m_bigDoor, &m_hangar, &m_hangarBoxes, &m_hallwayGodRayMask},
                         glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)}},
          {ColoredModels{ModelList{&m_drone}, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)}}),
      m_dronePass("blinnphong animation ex", ModelList{&m_drone}),
      m_doorPass("blinnphong ex", ModelList{&m_bigDoor, &m_smallDoor}),
      m_hangarPass("blinnphong ex", ModelList{&m_hangarBoxes, &m_hangar}, "blinnphong nm ex"), m_ssaoApply(m_targets),
      m_particlePass("smoke particles ex", {&m_smoke1, &m_smoke2}, "dust particles ex", &m_dust),
      m_godRayPass(m_targets), m_compositionPass(m_targets, m_focusObject, Composition())
{
    // The digit keys are not listed here: UpdateTuningKeys reads them straight from the window.
    m_watchedKeys = {KEY_CAMERA_TOGGLE, KEY_F, KEY_FLIP_TUNING};
    m_quakeStartsAtDemoCamera = true;

    // StartScript reads this position back as the start of the camera leg at 11 s, so moving the
    // camera here moves that leg too. The camera first looks 4 units above the drone's starting
    // place.
    m_demoCamera.SetPosition(glm::vec3(-5.243892f, 1.5f, 87.740906f));
    m_demoCamera.LookAt(glm::vec3(1.07601f, 4.0f, 32.18185f));

    m_ambient = glm::vec3(0.04f);
    PlaceHangarFlashLight(m_flashLight);

    // The shadow cameras in the order god-ray spotlight, drone spotlight, main light.
    m_godRaySpotlight.CreateShadowCamera(HANGAR_SHADOW_MAP_SIZE, HANGAR_SHADOW_MAP_SIZE);
    m_spotlight.CreateShadowCamera(HANGAR_SHADOW_MAP_SIZE, HANGAR_SHADOW_MAP_SIZE);
    SetUpHangarMainLight(m_mainLight);
    m_godRaySpotlight.SetPosition(glm::vec3(-0.110942f, 10.128476f, 13.351426f));
    // The columns are the light's axes. They must stay unit length and perpendicular to each
    // other, or the matrix would skew instead of turn.
    m_godRaySpotlight.SetRotation(RotationFromColumns(glm::vec3(-0.999844f, -0.003608f, 0.017279f),
                                                      glm::vec3(0.0f, 0.978883f, 0.204418f),
                                                      glm::vec3(-0.017652f, 0.204386f, -0.978731f)));

    PlaceHangarSmoke(m_smoke1, m_smoke2);
    // StartScript takes this position and the look helper's below as the start of their first
    // legs, at 10 s and 19 s.
    m_focusObject.SetPosition(glm::vec3(-4.291836f, 0.0f, 45.907326f));
    m_droneLookHelper.SetName("Drone look helper");
    m_droneLookHelper.SetPosition(glm::vec3(7.210598f, -0.051517f, 80.59618f));
}

// Defined here because the header only forward-declares GameVertex, and deleting through the
// unique_ptr needs the full type.
HelloImpossibROOMScene::~HelloImpossibROOMScene() = default;

// The constructor calls this while it builds the composition pass, so it is static and uses only
// constants. At t = 20 neither window holds and depth of field is off; at t = 31 the second one
// brings it back.
CompositionSettings HelloImpossibROOMScene::Composition()
{
    return CompositionSettings{TimeWindow::Before(DOF_PAUSES).Or(TimeWindow::After(DOF_RETURNS)), false};
}

// The end is included: for a scene that started at 50 s the light is on at 60.0 and off at 60.01.
// MakeLightData and SecondShadowLight both ask here, so the lit light and the rendered shadow
// change over in the same frame.
bool HelloImpossibROOMScene::GodRayLightOn(double elapsed, double sceneStartTime)
{
    return elapsed <= sceneStartTime + GOD_RAY_LIGHT_END;
}

// Without the drone model the method stops early: the flash light stays unmounted, the heat sphere
// unattached and m_droneVertex empty. The sphere is created first so that it can be attached to
// the drone.
void HelloImpossibROOMScene::CreateDrone()
{
    m_heatSphere = CreateModel("sphere");
    if (m_heatSphere)
        PlaceHeatSphere(*m_heatSphere);

    m_drone = CreateModel("drone");
    if (!m_drone)
        return;
    // The position is set before LookAt, since the direction to the first stop depends on where
    // the drone stands.
    m_drone->SetPosition(DRONE_START);
    m_drone->LookAt(DRONE_FIRST_STOP);
    MountHangarFlashLight(*m_drone, m_flashLight);
    AttachIfPresent(m_drone, m_heatSphere);
    m_droneVertex = MountHangarDroneSpotlight(GetName(), m_drone, m_spotlight);
}

void HelloImpossibROOMScene::CreateSet()
{
    // The hallway is created before the doors, which are attached to it below.
    m_hallway = CreateModel("hallway");
    m_hallwayGodRayMask = CreateModel("hallwayGodRayMask");
    m_hangar = CreateModel("hangar");
    m_hangarBoxes = CreateModel("hangar boxes");

    // The doors start open and slide shut in the hallway's frame; without the hallway they stand
    // in the world at the same place (the hallway sits at the origin unturned).
    m_bigDoor = CreateModel("bigDoor");
    // This offset is the open position. StartScript slides the door from it to the zero vector,
    // which is the shut position for both doors.
    if (m_bigDoor)
        m_bigDoor->SetPosition(glm::vec3(-4.291836f, 0.0f, 0.0f));
    AttachIfPresent(m_hallway, m_bigDoor);
    m_smallDoor = CreateModel("smallDoor");
    if (m_smallDoor)
        m_smallDoor->SetPosition(glm::vec3(1.810621f, 0.0f, 0.0f));
    AttachIfPresent(m_hallway, m_smallDoor);
}

void HelloImpossibROOMScene::InitializeScene(DerEngine*)
{
    CreateDrone();
    CreateSet();

    // The passes fetch their programs and the composition's distortion texture before the
    // targets are made.
    m_ssaoPass.Initialize();
    m_heatMaskPass.Initialize();
    m_shadowPass.Initialize();
    m_godRayMaskPass.Initialize();
    m_dronePass.Initialize();
    m_doorPass.Initialize();
    m_hangarPass.Initialize();
    m_ssaoApply.Initialize();
    m_particlePass.Initialize();
    m_godRayPass.Initialize();
    m_compositionPass.Initialize();

    m_targets.Create({SceneTarget::Scene, SceneTarget::NormalDepth, SceneTarget::GodRayMask, SceneTarget::Ssao,
                      SceneTarget::Blur, SceneTarget::HeatMask});
    FillHangarDust(m_dust);
}

// A model that could not be created stands in this list as a null pointer.
std::vector<std::pair<GameObject*, std::string>> HelloImpossibROOMScene::EditableObjects()
{
    return {{&m_demoCamera, "Demo Cam"},
            {m_quakeCamera.get(), "Quake Cam"},
            {&m_focusObject, "Focus GameObject"},
            {&m_mainLight, "Main Light"},
            {m_mainLight.GetShadowCamera(0), "Main Light ShadowCamera(0)"},
            {&m_godRaySpotlight, "Spotlight GodRay"},
            {&m_spotlight, "Spotlight"},
            {m_spotlight.GetShadowCamera(0), "spotLight ShadowCamera(0)"},
            {m_hangar, "Hangar"},
            {m_hallway, "Hallway"},
            {m_smallDoor, "small door"},
            {m_bigDoor, "big door"},
            {m_drone, "Drone"},
            {&m_droneLookHelper, "Drone look helper"},
            {&m_flashLight, "posLight1"},
            {&m_smoke1, "smoke1"},
            {&m_smoke2, "smoke2"}};
}

void HelloImpossibROOMScene::FinalizeScene(DerEngine*)
{
    // The vertex goes before the drone whose mesh it follows; it lets go of the spotlight.
    m_droneVertex.reset();
    GameModel::Delete(m_bigDoor);
    GameModel::Delete(m_smallDoor);
    GameModel::Delete(m_hallwayGodRayMask);
    GameModel::Delete(m_drone);
    GameModel::Delete(m_hallway);
    GameModel::Delete(m_hangar);
    GameModel::Delete(m_hangarBoxes);
    GameModel::Delete(m_heatSphere);
}

// Times are written in scene seconds and the helpers add the scene's start: a leg from 19 to 22 in
// a scene that began at 100 runs from 119 to 122.
void HelloImpossibROOMScene::StartScript(DerEngine*, const GameTime&)
{
    const double s = m_sceneStartTime;
    // Returns the motion so that a caller can set an easing on it; m_motions shares ownership, so
    // the result may be ignored.
    auto straight = [&](GameObject* target, const glm::vec3& from, const glm::vec3& to, double start, double end)
    {
        auto motion = std::make_shared<StraightMotion>(target, from, to, s + start, s + end);
        m_motions.push_back(motion);
        return motion;
    };
    // The path passes through p0 and p2 and is only pulled towards p1.
    auto bezier =
        [&](GameObject* target, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, double start, double end)
    { m_motions.push_back(std::make_shared<QuadraticBezierMotion>(target, p0, p1, p2, s + start, s + end)); };

    if (m_drone)
    {
        m_drone->m_animationStart = 0.0;
        m_drone->SetClipTime(MakeFourCC("sud"), 0.5);

        // The path: seven pieces that together cover the whole scene.
        straight(m_drone, m_drone->GetWorldPosition(), DRONE_FIRST_STOP, 0.0, DRONE_ARRIVES);
        // Each leg repeats the end point of the one before it. Change both together, or the drone
        // jumps at the border.
        straight(m_drone, DRONE_FIRST_STOP, glm::vec3(6.312946f, -0.999239f, 95.33144f), DRONE_ARRIVES, 12.0);
        // Halfway along the curve the ends weigh a quarter each and the control point a half,
        // which puts the drone near (-8.4, 4.3, 80.8), well short of the control point's x of
        // -20.1.
        bezier(m_drone, glm::vec3(6.312946f, -0.999239f, 95.33144f), glm::vec3(-20.11801f, 9.114862f, 79.098f),
               glm::vec3(0.5f, 0.0f, 69.495285f), 12.0, 19.0);
        straight(m_drone, glm::vec3(0.5f, 0.0f, 69.495285f), glm::vec3(0.5f, 1.0f, 69.495285f), 19.0, 22.0);
        bezier(m_drone, glm::vec3(0.5f, 1.0f, 69.495285f), glm::vec3(0.0f, -2.0f, 88.5f), DRONE_HOVER, 22.0, 32.0);
        // A leg from a point to itself keeps the drone in place, here for 8 s.
        straight(m_drone, DRONE_HOVER, DRONE_HOVER, 32.0, DRONE_LOOK_ENDS);
        straight(m_drone, DRONE_HOVER, glm::vec3(-26.215998f, 0.0f, 121.27618f), DRONE_LOOK_ENDS, DURATION);

        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("lud"), 1, s + 5.5, 2.0f));
        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("sud"), 1, s + 28.0, 1.5f));
        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("lud"), 1, s + 35.0, 1.0f));
    }

    // The doors start from m_position, their offset in the parent's frame, and not from a world
    // position as the drone does.
    if (m_smallDoor)
        straight(m_smallDoor, m_smallDoor->m_position, glm::vec3(0.0f), DOORS_START_CLOSING, SMALL_DOOR_SHUT);
    if (m_bigDoor)
        straight(m_bigDoor, m_bigDoor->m_position, glm::vec3(0.0f), DOORS_START_CLOSING, BIG_DOOR_SHUT);

    // The look helper has no leg from 22 s to 23.5 s and from 28 s to 35 s. Each next leg begins
    // where the last one ended, so it continues from there without a jump.
    straight(&m_droneLookHelper, m_droneLookHelper.GetWorldPosition(), glm::vec3(31.850018f, -4.43169f, 165.00826f),
             19.0, 22.0);
    straight(&m_droneLookHelper, glm::vec3(31.850018f, -4.43169f, 165.00826f),
             glm::vec3(-20.2849f, -6.878448f, 188.37503f), 23.5, 28.0);
    straight(&m_droneLookHelper, glm::vec3(-20.2849f, -6.878448f, 188.37503f),
             glm::vec3(-53.916183f, -6.871559f, 127.66451f), 35.0, 37.0);

    if (m_drone)
    {
        m_motions.push_back(
            std::make_shared<TimedLookAtMotion>(m_drone, s + DRONE_ARRIVES, s + DRONE_LOOK_ENDS, &m_droneLookHelper));
        // The bob runs on the loop's clock, not on the scene's.
        m_motions.push_back(std::make_shared<SinusYMotion>(m_drone, 0.0, 3.1415927f, 0.1f));
    }

    // Both focus moves, 10 s to 12 s and 28 s to 30 s, fall inside the pause of depth of field, so
    // the shift of focus does not show as moving blur.
    straight(&m_focusObject, m_focusObject.GetWorldPosition(), glm::vec3(23.985521f, 3.256604f, 82.396576f), 10.0,
             12.0);
    straight(&m_focusObject, glm::vec3(23.985521f, 3.256604f, 82.396576f), glm::vec3(-3.777645f, 1.575624f, 110.49751f),
             28.0, 30.0);

    straight(&m_demoCamera, m_demoCamera.GetWorldPosition(), glm::vec3(-8.5f, 3.2f, 72.90263f), 11.0, 13.0)
        ->SetEasing(EaseInOutQuad);
    straight(&m_demoCamera, glm::vec3(-8.5f, 3.2f, 72.90263f), glm::vec3(8.163591f, 11.799499f, 128.03658f), 28.0, 34.0)
        ->SetEasing(EaseOutQuad);
    // This one has no start or end time, unlike the drone's look-at, so moving the focus object
    // also steers the camera.
    m_motions.push_back(std::make_shared<LookAtMotion>(&m_demoCamera, &m_focusObject));
}

void HelloImpossibROOMScene::UpdateAfterHeatFactor(const GameTime&)
{
    UpdateTuningKeys();
}

void HelloImpossibROOMScene::UpdateTuningKeys()
{
    // Without an input helper the direction cannot flip, but the digit keys still work because
    // they come from Window.
    if (m_input && m_input->IsKeyPressed(KEY_FLIP_TUNING))
    {
        m_ssaoTuneUp = !m_ssaoTuneUp;
        LogInfo(m_ssaoTuneUp ? "+" : "-");
    }
    // Held keys step by a fixed amount per frame, whatever the frame time. Nothing clamps the
    // values: the SSAO pass takes whatever they hold.
    for (const TuningKey& tuning : TUNING_KEYS)
    {
        if (Window::GetKey(tuning.key) != GLFW_PRESS)
            continue;
        // Picks the member named by the table row. At 60 frames a second, holding 2 changes
        // m_total_strength by 0.6 per second.
        float& parameter = this->*tuning.parameter;
        parameter = m_ssaoTuneUp ? parameter + tuning.step : parameter - tuning.step;
        LogInfo(tuning.message, static_cast<double>(parameter));
    }
}

LightData HelloImpossibROOMScene::MakeLightData(const GameTime& gameTime)
{
    return MakeLightData(gameTime, IsFlashLit(gameTime));
}

std::optional<LightData> HelloImpossibROOMScene::FrameLightsAt(const GameTime& gameTime, bool flashLit)
{
    return MakeLightData(gameTime, flashLit);
}

// Up to 10 s there are three spotlights and the god-ray one takes the second shadow slot. After
// that two remain and the drone's spotlight moves into the slot. The main light keeps the first
// slot throughout.
LightData HelloImpossibROOMScene::MakeLightData(const GameTime& gameTime, bool flashLit)
{
    const bool godRayLight = GodRayLightOn(gameTime.elapsed, m_sceneStartTime);
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    if (flashLit)
        lights.AddPositionalLight(&m_flashLight);
    lights.AddSpotlight(&m_mainLight);
    if (godRayLight)
        lights.AddSpotlight(&m_godRaySpotlight);
    lights.AddSpotlight(&m_spotlight);
    lights.SetSpotlightShadow0(&m_mainLight);
    lights.SetSpotlightShadow1(godRayLight ? &m_godRaySpotlight : &m_spotlight);
    return lights;
}

// Must make the same choice as SetSpotlightShadow1 in MakeLightData, or the map rendered in Draw
// would belong to a different light than the one shaded with it.
Spotlight& HelloImpossibROOMScene::SecondShadowLight(const GameTime& gameTime)
{
    return GodRayLightOn(gameTime.elapsed, m_sceneStartTime) ? m_godRaySpotlight : m_spotlight;
}

void HelloImpossibROOMScene::Draw(const GameTime& gameTime)
{
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    // One flag governs both the mask and the rays, so the rays are not drawn from a mask of an
    // earlier frame. At t = 12 they still show although the god-ray spotlight has already gone
    // out.
    const bool godRays = m_godRaysWindow.Holds(t);
    Camera& camera = *m_activeCamera;

    BeginFrame(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const LightData lights = MakeLightData(gameTime);

    m_heatMaskPass.Run(camera, t);
    // The same pass runs once for each shadow camera; a light without one is skipped.
    if (ShadowCamera* mainCamera = m_mainLight.GetShadowCamera(0))
        m_shadowPass.Run(*mainCamera, t);
    if (ShadowCamera* secondCamera = SecondShadowLight(gameTime).GetShadowCamera(0))
        m_shadowPass.Run(*secondCamera, t);
    if (godRays)
        m_godRayMaskPass.Run(camera, t);

    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    // No skybox here: where no model covers the picture it keeps the target's clear colour.
    BeginScenePass();
    m_dronePass.Run(camera, lights, t);
    m_doorPass.Run(camera, lights, t);
    m_hangarPass.Run(camera, lights, t);
    // Runs after the solid models and before smoke, dust and god rays, so the occlusion is applied
    // to the models' picture and the rest is laid over it.
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    if (godRays)
        m_godRayPass.Run(camera, GOD_RAY_SOURCE, m_targets.GetSceneRT());
    EndScenePass();

    m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
}

} // namespace tav
