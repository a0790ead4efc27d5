/*
 * Runs a scripted shot in which a drone turns, flies a curve through a hallway, hovers before two
 * doors and leaves once they have opened. The constructor wires the render passes to model
 * pointers that are still empty; InitializeScene fills those, and StartScript then turns the time
 * constants into motions on the shared m_motions list. UpdateScene adds what the motions do not
 * cover: the camera cut and the door light's change to green. Draw collects the lights for the
 * moment, renders the offscreen images, then the scene, and composes the picture. Motions work on
 * the loop's clock, while the passes get scene seconds.
 */
#include "demo/HelloDoorScene.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "demo/DroneRig.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "engine/Log.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/CubicBezierMotion.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/LookAlongMoveDirectionMotion.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"
#include "scene/UserDefinedMotion.h"
#include "shading/PlanarMirror.h"

#include <cmath>

namespace tav
{

namespace
{

// The script's times (scene seconds).
constexpr double CAMERA_FLIES_FROM = 1.5;
constexpr double CAMERA_FLIES_UNTIL = 10.0;
// Lies a second before CUT_TIME, so the look-at's window has closed when UpdateScene starts to pin
// the camera's rotation. Moving the cut before this time would let both set the rotation.
constexpr double CAMERA_TRACKS_UNTIL = 20.0;
constexpr double DRONE_TURNS_FROM = 4.0;
constexpr double DRONE_FLIES_FROM = 8.0;
constexpr double DRONE_HOVERS_FROM = 20.0;
// One second after BIG_DOOR_OPENED, so the drone sets off only when both doors have finished
// moving.
constexpr double DRONE_LEAVES_FROM = 35.0;
constexpr double SPOTLIGHT_ON = 10.6;
constexpr double CUT_TIME = 21.0;
constexpr double FIN_CLIP_AT = 23.0;
constexpr double DOORS_OPEN = 30.0;
constexpr double SMALL_DOOR_OPENED = 32.0;
constexpr double BIG_DOOR_OPENED = 34.0;

constexpr float FOCUS_HEIGHT = 3.25f;
// A wider lens than the other scenes': the focus follows the drone about 13 units out, and the
// view out of the hallway's windows, not far beyond it in inverse depth, is meant to be blurred.
constexpr float LENS_PIXELS = 2.0f * CompositionSettings::STANDARD_LENS_PIXELS;
constexpr float DRONE_SHADOW_BIAS = 0.1f;

const uint32_t CLIP_POSE = MakeFourCC("sud");
const uint32_t CLIP_FIN = MakeFourCC("rud");

// The drone's path: the end of its Bezier curve, where it hovers, and where it flies off to.
const glm::vec3 DRONE_HOVER(22.808331f, 1.222817f, -22.005238f);
// Reached at scene time DURATION, so a longer scene makes the drone leave more slowly rather than
// fly further.
const glm::vec3 DRONE_EXIT(37.092690f, 2.471196f, -31.371803f);

// The pinned camera and the start room's place behind door B after the cut.
const glm::vec3 PINNED_CAMERA_POSITION(26.037275f, 3.016272f, -9.280490f);
const glm::vec3 START_ROOM_BEHIND_DOOR(0.0f, 0.0f, -1.027916f);

glm::mat4 PinnedCameraRotation()
{
    // The first column has no y part, so the camera's sideways axis is level and the pinned view
    // has no roll.
    return RotationFromColumns(glm::vec3(0.975227f, 0.0f, -0.221208f), glm::vec3(0.062049f, 0.959854f, 0.273550f),
                               glm::vec3(0.212327f, -0.280499f, 0.936076f));
}

glm::mat4 StartRoomTurned()
{
    // The same matrix as TurnY(-0.999988f, 0.000135f): practically a half turn about y.
    return RotationFromColumns(glm::vec3(-0.999988f, 0.0f, -0.000135f), glm::vec3(0.0f, 1.0f, 0.0f),
                               glm::vec3(0.000135f, 0.0f, -0.999988f));
}

// A turn about y given by its cosine and sine.
glm::mat4 TurnY(float c, float s)
{
    // The pair must satisfy c * c + s * s = 1, or the matrix also scales x and z. The hallway's
    // (-0.678913, 0.734218) is a turn of about 132.8 degrees, the signal cube's (0.675619,
    // -0.737249) one of about -47.5 degrees.
    return RotationFromColumns(glm::vec3(c, 0.0f, -s), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(s, 0.0f, c));
}

} // namespace

// The model lists take the addresses of the model pointers, not their values, because the models
// are created only later, in CreateDrone and CreateSet. A model added to the set therefore has to
// be entered in the list of each pass that should draw it: mirror, SSAO, shadow and lit passes
// keep separate lists.
HelloDoorScene::HelloDoorScene()
    : SceneBase(20000, SmokeSettings(), SmokeSettings()), m_directionalLight(0.8f, 0.8f, glm::vec3(1.0f, -1.0f, 1.0f)),
      m_ceilingLights{MakePositionalLight(HALLWAY_CEILING_LIGHTS[CEILING_LIGHT_ROWS[0]]),
                      MakePositionalLight(HALLWAY_CEILING_LIGHTS[CEILING_LIGHT_ROWS[1]]),
                      MakePositionalLight(HALLWAY_CEILING_LIGHTS[CEILING_LIGHT_ROWS[2]]),
                      MakePositionalLight(HALLWAY_CEILING_LIGHTS[CEILING_LIGHT_ROWS[3]])},
      m_doorLight(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 0.01f, 0.04f),
      m_flashLight(MakePositionalLight(DRONE_FLASH_LIGHT)), m_spotlight(1.0f, 1.0f, 0.01f, 0.0001f, 0.96f, 0.02f),
      m_ssaoPass(m_targets, ModelList{&m_drone}, ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}),
      m_mirrorPass(m_targets, m_planarMirror, m_hallwayWindows, ModelList{&m_drone},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}, {&m_smoke1, &m_smoke2}),
      m_heatMaskPass(m_targets, m_frameState, m_heatSphere, ModelList{&m_hallway}, ModelList{&m_drone}),
      m_shadowPass(m_frameState, 0.5f, 1.1f, ModelList{&m_drone},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}),
      m_dronePass("blinnphong animation", ModelList{&m_drone}),
      // The start room lies beyond the sun's shadow box, which holds all the sun lets into the
      // hallway: the sun lights it unshadowed.
      m_startRoomPass("blinnphong", ModelList{&m_startRoom}, "", LitModelPass::Sun::Unshadowed),
      m_setPass("blinnphong", ModelList{&m_hallway, &m_bigDoor, &m_smallDoor}, "blinnphong nm"), m_ssaoApply(m_targets),
      m_particlePass("smoke particles", {&m_smoke1, &m_smoke2}), m_signalCubePass(ModelList{&m_signalCube}),
      m_windowPass(m_targets, m_hallwayWindows),
      m_compositionPass(m_targets, m_focusObject, CompositionSettings{TimeWindow::Always(), false, LENS_PIXELS})
{
    m_ambient = glm::vec3(0.04f);

    m_demoCamera.SetPosition(glm::vec3(5.902927f, 15.422923f, 11.356472f));

    SetUpHallwaySun(m_directionalLight);
    // Uses the same row as the initialiser list for each index, so a lamp's light values and its
    // position come from one table entry.
    for (size_t i = 0; i < CEILING_LIGHTS; ++i)
        m_ceilingLights[i].SetPosition(HALLWAY_CEILING_LIGHTS[CEILING_LIGHT_ROWS[i]].position);
    m_flashLight.SetPosition(DRONE_FLASH_LIGHT.position);

    // Listed in the editor with its shadow camera; this scene renders no spot shadow map.
    ShadowCamera* spotCamera = m_spotlight.CreateShadowCamera(512, 512);
    spotCamera->SetName("spotLight ShadowCamera(0)");
    m_spotlight.SetPosition(glm::vec3(0.0f, 0.7f, 3.0f));

    PlaceHallwaySmoke(m_smoke1, m_smoke2);

    m_focusObject.SetPosition(glm::vec3(16.596657f, 8.176939f, 12.433890f));
    m_droneLookTarget.SetName("Drone look helper");
    // CreateDrone aims the drone at this point and StartScript starts the target's motion from it,
    // so changing it changes the direction the drone first faces.
    m_droneLookTarget.SetPosition(glm::vec3(-24.863050f, 14.947323f, -30.223963f));
}

HelloDoorScene::~HelloDoorScene() = default;

// Starts fast and settles gently: 0 gives 0, 0.5 gives 1 - 0.125 = 0.875, and 1 gives 1. The input
// is not clamped, so values past 1 overshoot, 2 giving 2.
float HelloDoorScene::EaseOutCubic(double x)
{
    const double r = 1.0 - x;
    return static_cast<float>(1.0 - r * r * r);
}

const TimeWindow HelloDoorScene::SPOTLIGHT_LIT = TimeWindow::After(SPOTLIGHT_ON);
const TimeWindow HelloDoorScene::SIGNAL_CUBE_GREEN = TimeWindow::From(DOORS_OPEN);

// Depends on the time alone, so going back before the doors open gives red again. The light at the
// cube is coloured separately, in UpdateScene, from the same DOORS_OPEN.
glm::vec4 HelloDoorScene::SignalCubeColor(double sceneTime)
{
    return SIGNAL_CUBE_GREEN.Holds(sceneTime) ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
}

bool HelloDoorScene::IsSpotlightLit(double sceneTime)
{
    return SPOTLIGHT_LIT.Holds(sceneTime);
}

void HelloDoorScene::CreateDrone()
{
    m_heatSphere = CreateModel("sphere");
    if (m_heatSphere)
        PlaceHeatSphere(*m_heatSphere);

    // Its own materials: the shadow bias is the drone's alone.
    m_drone = CreateModel("drone", true);
    // Without a drone m_spotlightVertex stays empty, and MakeLightData then leaves out both the
    // spotlight and the flash light. The heat sphere may still exist, just unattached.
    if (!m_drone)
        return;
    for (GameMesh* mesh : m_drone->GetGameMeshes())
        if (mesh->m_material)
            mesh->m_material->m_shadowBias = DRONE_SHADOW_BIAS;
    m_drone->SetPosition(glm::vec3(-12.811636f, 1.701914f, 2.472523f));
    // Has to follow SetPosition, since the direction to the target depends on where the drone
    // stands.
    m_drone->LookAt(m_droneLookTarget.GetWorldPosition());

    AttachGameObject(m_drone, &m_flashLight);

    // The returned vertex ties the spotlight to a mesh of the drone. It also serves as the sign
    // that the spotlight is mounted: MakeLightData tests it before adding the light.
    m_spotlightVertex = MountOnDroneLamp(GetName(), m_drone, m_spotlight);

    AttachIfPresent(m_drone, m_heatSphere);
}

// The hallway comes first because the windows, the start room and the doors are attached to it.
// The mirror is derived from the windows and so needs them created.
void HelloDoorScene::CreateSet()
{
    m_hallway = CreateModel("hallway");
    if (m_hallway)
        m_hallway->SetRotation(TurnY(-0.678913f, 0.734218f));
    m_hallwayWindows = CreateModel("hallway windows");
    AttachIfPresent(m_hallway, m_hallwayWindows);
    m_planarMirror = MirrorFromWindows(GetName(), m_hallwayWindows);

    m_startRoom = CreateModel("startRaum");
    m_bigDoor = CreateModel("bigDoor");
    m_smallDoor = CreateModel("smallDoor");
    AttachIfPresent(m_hallway, m_startRoom);
    AttachIfPresent(m_hallway, m_bigDoor);
    AttachIfPresent(m_hallway, m_smallDoor);

    m_signalCube = CreateModel("companion cube", glm::vec3(27.369671f, 12.837181f, -25.306057f),
                               TurnY(0.675619f, -0.737249f), glm::vec3(0.5f, 0.2f, 0.2f));
    // The door light gets no position of its own in the constructor; attaching it puts it at the
    // cube, whose colour it shares.
    AttachIfPresent(m_signalCube, &m_doorLight);
}

void HelloDoorScene::InitializePasses()
{
    m_ssaoPass.Initialize();
    m_mirrorPass.Initialize();
    m_heatMaskPass.Initialize();
    m_shadowPass.Initialize();
    m_dronePass.Initialize();
    m_startRoomPass.Initialize();
    m_setPass.Initialize();
    m_ssaoApply.Initialize();
    m_particlePass.Initialize();
    m_signalCubePass.Initialize();
    m_windowPass.Initialize();
    m_compositionPass.Initialize();
}

// CreateHallwayTargets takes the planar mirror that CreateSet builds, so it cannot move ahead of
// that call.
void HelloDoorScene::InitializeScene(DerEngine*)
{
    CreateDrone();
    CreateSet();
    InitializePasses();
    CreateHallwayTargets(m_targets, SceneTarget::HeatMask, m_planarMirror);
    FillHallwayDust(m_dust);
}

// Model entries are null before InitializeScene has run or when a model could not be created. The
// entry "Door Light" is the signal cube, which carries the light; the light itself is listed as
// posLight5.
std::vector<std::pair<GameObject*, std::string>> HelloDoorScene::EditableObjects()
{
    return {{&m_demoCamera, "Demo Cam"},
            {m_quakeCamera.get(), "Quake Cam"},
            {m_signalCube, "Door Light"},
            {&m_focusObject, "Focus GameObject"},
            {&m_spotlight, "Spotlight"},
            {m_spotlight.GetShadowCamera(0), "spotLight ShadowCamera(0)"},
            {&m_directionalLight, "Directional Light"},
            {m_directionalLight.GetShadowCamera(0), "dirLight ShadowCamera(0)"},
            {m_hallway, "Hallway"},
            {m_startRoom, "Startraum"},
            {m_smallDoor, "small door"},
            {m_bigDoor, "big door"},
            {m_drone, "Drone"},
            {&m_droneLookTarget, "Drone look helper"},
            {&m_ceilingLights[0], "posLight1"},
            {&m_ceilingLights[1], "posLight2"},
            {&m_ceilingLights[2], "posLight3"},
            {&m_ceilingLights[3], "posLight4"},
            {&m_doorLight, "posLight5"},
            {&m_flashLight, "posLight6"},
            {&m_smoke1, "smoke1"},
            {&m_smoke2, "smoke2"}};
}

void HelloDoorScene::FinalizeScene(DerEngine*)
{
    // The vertex follows a mesh of the drone: it goes first.
    m_spotlightVertex.reset();
    // Only models are deleted here. The lights attached to the drone and the signal cube are
    // members of the scene and go with it.
    GameModel::Delete(m_startRoom);
    GameModel::Delete(m_bigDoor);
    GameModel::Delete(m_smallDoor);
    GameModel::Delete(m_drone);
    GameModel::Delete(m_hallway);
    GameModel::Delete(m_hallwayWindows);
    GameModel::Delete(m_signalCube);
    GameModel::Delete(m_heatSphere);
}

void HelloDoorScene::StartScript(DerEngine*, const GameTime&)
{
    // Motions expect times on the loop's clock, so scene seconds are shifted by the start. With a
    // scene start of 100, the drone's curve runs from 108 to 120.
    const double s = m_sceneStartTime;

    if (m_drone)
    {
        m_drone->m_animationStart = 0.0;
        m_drone->SetClipTime(CLIP_POSE, 0.5);

        const glm::vec3 start = m_drone->GetWorldPosition();
        // The target ends about 10.9 units from the drone, almost exactly towards the curve's
        // first control point. A Bezier curve leaves its start in that direction, so at 8 s the
        // drone already faces the way it sets off and does not snap round. Changing that control
        // point means changing this offset too.
        m_motions.push_back(std::make_shared<StraightMotion>(&m_droneLookTarget, m_droneLookTarget.GetWorldPosition(),
                                                             start + glm::vec3(10.893440f, -0.414467f, 0.195026f),
                                                             s + DRONE_TURNS_FROM, s + DRONE_FLIES_FROM));
        m_motions.push_back(std::make_shared<TimedLookAtMotion>(m_drone, s + DRONE_TURNS_FROM, s + DRONE_FLIES_FROM,
                                                                &m_droneLookTarget));
        // Start and end are the same point, which holds the drone in place. The four position
        // motions adjoin in time (0 to 8, 8 to 20, 20 to 35, 35 to DURATION) and each begins where
        // the one before ends; a gap or a different point would show as a jump.
        m_motions.push_back(std::make_shared<StraightMotion>(m_drone, start, start, s, s + DRONE_FLIES_FROM));
        m_motions.push_back(std::make_shared<CubicBezierMotion>(
            m_drone, start, glm::vec3(26.894085f, 0.191136f, 3.192393f), glm::vec3(16.252003f, 0.505745f, -17.730835f),
            DRONE_HOVER, s + DRONE_FLIES_FROM, s + DRONE_HOVERS_FROM));
        // The hover spans the camera cut at 21 s, the clip at 23 s and the opening of the doors
        // from 30 to 34 s.
        m_motions.push_back(std::make_shared<StraightMotion>(m_drone, DRONE_HOVER, DRONE_HOVER, s + DRONE_HOVERS_FROM,
                                                             s + DRONE_LEAVES_FROM));
        m_motions.push_back(
            std::make_shared<StraightMotion>(m_drone, DRONE_HOVER, DRONE_EXIT, s + DRONE_LEAVES_FROM, s + DURATION));
        m_motions.push_back(std::make_shared<LookAlongMoveDirectionMotion>(m_drone));
        // The lambda captures the scene, so the motion must not outlive it. It stands in the list
        // behind the drone's flights, whose result it reads.
        m_motions.push_back(std::make_shared<UserDefinedMotion>([this](GameObject* object, const GameTime& gameTime)
                                                                { MoveFocusObject(object, gameTime); }));
    }

    m_motions.push_back(std::make_shared<StraightMotion>(&m_demoCamera, m_demoCamera.GetWorldPosition(),
                                                         glm::vec3(-5.799981f, 13.254092f, 16.034311f),
                                                         s + CAMERA_FLIES_FROM, s + CAMERA_FLIES_UNTIL));
    // The focus object is kept above the drone, so looking at it makes the camera track the
    // flight. Without a drone the camera looks at the focus object's place from the constructor.
    m_motions.push_back(std::make_shared<TimedLookAtMotion>(&m_demoCamera, s, s + CAMERA_TRACKS_UNTIL, &m_focusObject));

    if (m_drone)
    {
        // The bob counts from the loop's clock, not from the scene start.
        m_motions.push_back(std::make_shared<SinusYMotion>(m_drone, 0.0, 3.1415927f, 0.1f));
        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, CLIP_FIN, 1, s + FIN_CLIP_AT, 2.0f));
    }

    if (m_smallDoor)
    {
        // Starts from m_position rather than the world position, because the door is attached to
        // the turned hallway and slides along the hallway's own x axis.
        auto door =
            std::make_shared<StraightMotion>(m_smallDoor, m_smallDoor->m_position, glm::vec3(1.810621f, 0.0f, 0.0f),
                                             s + DOORS_OPEN, s + SMALL_DOOR_OPENED);
        door->SetEasing(EaseOutCubic);
        m_motions.push_back(door);
    }
    if (m_bigDoor)
    {
        // Both doors start together, but this one takes 4 s instead of 2. At 31 s the small door
        // is halfway in time and has covered 0.875 of its way, while this one has covered 1 - 0.75
        // cubed, about 0.58.
        auto door = std::make_shared<StraightMotion>(
            m_bigDoor, m_bigDoor->m_position, glm::vec3(-4.291836f, 0.0f, 0.0f), s + DOORS_OPEN, s + BIG_DOOR_OPENED);
        door->SetEasing(EaseOutCubic);
        m_motions.push_back(door);
    }
}

// Places the focus along the drone's own up axis, so a tilted drone shifts it sideways as well. At
// the hover point with the drone level, y becomes 1.22 + 3.25 = 4.47. Both the camera's look-at
// and the composition pass use this object.
void HelloDoorScene::MoveFocusObject(GameObject*, const GameTime&)
{
    if (!m_drone)
        return;
    const glm::vec3 up = m_drone->GetUpDirection();
    const glm::vec3 p(m_drone->GetTransform()[3]);
    m_focusObject.SetPosition(p + FOCUS_HEIGHT * up);
}

void HelloDoorScene::UpdateScene(const GameTime& gameTime)
{
    // Not latched: re-applied in every frame after the cut, so the scripted camera stays pinned.
    if (gameTime.elapsed > m_sceneStartTime + CUT_TIME)
    {
        m_demoCamera.SetPosition(PINNED_CAMERA_POSITION);
        m_demoCamera.SetRotation(PinnedCameraRotation());
        if (m_startRoom)
        {
            // The one start room model serves both halves of the scene: at the cut it leaves its
            // first place and is set, turned round, behind the door that opens later. The jump
            // coincides with the camera's.
            m_startRoom->SetPosition(START_ROOM_BEHIND_DOOR);
            m_startRoom->SetRotation(StartRoomTurned());
        }
    }
    if (gameTime.elapsed > m_sceneStartTime + DOORS_OPEN)
    {
        // This change lasts: no branch here turns the light red again.
        m_doorLight.m_diffuse = glm::vec3(0.0f, 1.0f, 0.0f);
        m_doorLight.m_specular = glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

LightData HelloDoorScene::MakeLightData(const GameTime& gameTime)
{
    return MakeLightData(gameTime, IsFlashLit(gameTime));
}

std::optional<LightData> HelloDoorScene::FrameLightsAt(const GameTime& gameTime, bool flashLit)
{
    return MakeLightData(gameTime, flashLit);
}

// The flash state is a parameter so that FrameLightsAt can ask for either state at a given time.
// At 5 s with the flash off, a complete set gives the sun, four ceiling lights and the door light;
// at 12 s with the flash on, the flash light and the spotlight join them.
LightData HelloDoorScene::MakeLightData(const GameTime& gameTime, bool flashLit)
{
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    lights.AddDirectionalLight(&m_directionalLight);
    for (PositionalLight& light : m_ceilingLights)
        lights.AddPositionalLight(&light);
    if (m_signalCube)
        lights.AddPositionalLight(&m_doorLight);
    if (m_drone && flashLit)
        lights.AddPositionalLight(&m_flashLight);
    if (m_spotlightVertex && IsSpotlightLit(SceneTime(gameTime)))
        lights.AddSpotlight(&m_spotlight);
    lights.SetDirectionalLightShadow(&m_directionalLight);
    return lights;
}

void HelloDoorScene::Draw(const GameTime& gameTime)
{
    // Without a camera nothing is drawn and m_lastComposition keeps its earlier value.
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    Camera& camera = *m_activeCamera;

    BeginFrame(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const LightData lights = MakeLightData(gameTime);
    m_mirrorPass.Run(camera, lights, t);
    m_heatMaskPass.Run(camera, t);
    // The sun's shadow map is drawn before the lit scene passes that use it; with no shadow camera
    // the step is skipped.
    if (ShadowCamera* sunCamera = m_directionalLight.GetShadowCamera(0))
        m_shadowPass.Run(*sunCamera, t);

    // Three exact reorderings save time: the SSAO chain runs just before the scene pass, the set
    // before the start room it hides, and the sky after the opaque models.
    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    BeginScenePass();
    m_dronePass.Run(camera, lights, t);
    // The hallway and its doors before the start room at its far end: what they hide of the room
    // is then never shaded.
    m_setPass.Run(camera, lights, t);
    m_startRoomPass.Run(camera, lights, t);
    DrawSkybox();
    // Comes after the opaque models and the sky but before the smoke, the signal cube and the
    // windows, so the occlusion does not darken those three.
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    m_signalCubePass.Run(camera, t, SignalCubeColor(t));
    m_windowPass.Run(camera);
    EndScenePass();

    // Runs after the scene pass has ended, since it works on the finished scene image.
    m_lastComposition = m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
}

} // namespace tav
