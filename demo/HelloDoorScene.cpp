#include "demo/HelloDoorScene.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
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
#include "shading/MirrorPlane.h"
#include "shading/PlanarMirror.h"

#include <assimp/scene.h>

#include <cmath>

namespace tav
{

namespace
{

constexpr double SPOTLIGHT_ON = 10.6;
constexpr double CUT_TIME = 21.0;
constexpr double DOORS_OPEN = 30.0;
constexpr float FOCUS_HEIGHT = 3.25f;

const uint32_t CLIP_POSE = MakeFourCC("sud");
const uint32_t CLIP_FIN = MakeFourCC("rud");

// The drone's path: the end of its Bezier curve, where it hovers, and where it flies off to.
const glm::vec3 DRONE_HOVER(22.808331f, 1.222817f, -22.005238f);
const glm::vec3 DRONE_EXIT(37.092690f, 2.471196f, -31.371803f);

// The pinned camera and the start room's place behind door B after the cut.
const glm::vec3 PINNED_CAMERA_POSITION(26.037275f, 3.016272f, -9.280490f);
const glm::vec3 START_ROOM_BEHIND_DOOR(0.0f, 0.0f, -1.027916f);

glm::mat4 PinnedCameraRotation()
{
    return RotationFromColumns(glm::vec3(0.975227f, 0.0f, -0.221208f), glm::vec3(0.062049f, 0.959854f, 0.273550f),
                               glm::vec3(0.212327f, -0.280499f, 0.936076f));
}

glm::mat4 StartRoomTurned()
{
    return RotationFromColumns(glm::vec3(-0.999988f, 0.0f, -0.000135f), glm::vec3(0.0f, 1.0f, 0.0f),
                               glm::vec3(0.000135f, 0.0f, -0.999988f));
}

// A turn about y given by its cosine and sine.
glm::mat4 TurnY(float c, float s)
{
    return RotationFromColumns(glm::vec3(c, 0.0f, -s), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(s, 0.0f, c));
}

// A turn about x given by its cosine and sine.
glm::mat4 TurnX(float c, float s)
{
    return RotationFromColumns(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, c, s), glm::vec3(0.0f, -s, c));
}

// Whether vertex index of mesh 0 of the model exists on a skinned mesh, so a GameVertex can
// follow it.
bool HasSkinnedVertex(GameModel& model, int32_t index)
{
    GameMesh* mesh = model.GetGameMesh(0);
    const aiScene* scene = model.GetModel() ? model.GetModel()->GetScene() : nullptr;
    if (!mesh || !mesh->HasBoneMatrices() || !scene || scene->mNumMeshes == 0)
        return false;
    return index >= 0 && static_cast<uint32_t>(index) < scene->mMeshes[0]->mNumVertices;
}

} // namespace

HelloDoorScene::HelloDoorScene()
    : SceneBase(20000, SmokeSettings(), SmokeSettings()), m_directionalLight(0.8f, 0.8f, glm::vec3(1.0f, -1.0f, 1.0f)),
      m_posLight1(glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.0f, 1.0f), 0.8f, 1.4f),
      m_posLight2(glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.0f, 1.0f), 0.8f, 1.4f),
      m_posLight3(glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.0f, 1.0f), 0.8f, 1.4f),
      m_posLight4(glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.0f, 1.0f), 0.8f, 1.4f),
      m_doorLight(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 0.01f, 0.04f),
      m_flashLight(glm::vec3(0.6f, 0.0f, 0.0f), glm::vec3(0.0f, 0.6f, 0.0f), 0.7f, 1.0f),
      m_spotlight(1.0f, 1.0f, 0.01f, 0.0001f, 0.96f, 0.02f),
      m_ssaoPass(m_targets, ModelList{&m_drone}, ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}),
      m_mirrorPass(m_targets, m_planarMirror, m_hallwayWindows, ModelList{&m_drone},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}, {&m_smoke1, &m_smoke2}),
      m_heatMaskPass(m_targets, m_sphere, ModelList{&m_hallway}, ModelList{&m_drone}),
      m_shadowPass(0.5f, 1.1f, ModelList{&m_drone}, ModelList{&m_hallway, &m_startRoom, &m_bigDoor, &m_smallDoor}),
      m_dronePass("blinnphong animation", ModelList{&m_drone}), m_startRoomPass("blinnphong", ModelList{&m_startRoom}),
      m_setPass("blinnphong", ModelList{&m_hallway, &m_bigDoor, &m_smallDoor}, "blinnphong nm"), m_ssaoApply(m_targets),
      m_particlePass("smoke particles", {&m_smoke1, &m_smoke2}), m_signalCubePass(ModelList{&m_signalCube}),
      m_windowPass(m_targets, m_hallwayWindows),
      m_compositionPass(m_targets, m_focusObject, CompositionSettings{TimeWindow::Always(), false})
{
    m_ambient = glm::vec3(0.04f);

    m_demoCamera.SetPosition(glm::vec3(5.902927f, 15.422923f, 11.356472f));

    ShadowCamera* sunCamera = m_directionalLight.CreateShadowCamera(1024, 1024);
    sunCamera->SetOrthogonalProjection(-30.0f, 30.0f, 10.6606f, -6.4046f, 29.252f, 117.7648f);
    sunCamera->UpdateProjection();
    sunCamera->SetName("dirLight ShadowCamera(0)");
    m_directionalLight.SetPosition(glm::vec3(-17.491962f, 32.059147f, -42.187435f));
    m_directionalLight.SetRotation(RotationFromColumns(glm::vec3(-0.923781f, 0.152099f, 0.351420f),
                                                       glm::vec3(0.303213f, 0.851088f, 0.428674f),
                                                       glm::vec3(-0.233886f, 0.502552f, -0.832320f)));

    m_posLight1.SetPosition(glm::vec3(28.665071f, 8.473698f, -13.206421f));
    m_posLight2.SetPosition(glm::vec3(-4.356562f, 8.586963f, 17.318775f));
    m_posLight3.SetPosition(glm::vec3(6.611166f, 8.523857f, 7.087483f));
    m_posLight4.SetPosition(glm::vec3(17.657349f, 8.473698f, -3.062068f));
    m_flashLight.SetPosition(glm::vec3(-0.278091f, 2.753055f, 0.891987f));

    // Listed in the editor with its shadow camera; this scene renders no spot shadow map.
    ShadowCamera* spotCamera = m_spotlight.CreateShadowCamera(512, 512);
    spotCamera->SetName("spotLight ShadowCamera(0)");
    m_spotlight.SetPosition(glm::vec3(0.0f, 0.7f, 3.0f));

    m_smoke1.SetPosition(glm::vec3(-6.801092f, 0.684f, 12.754629f));
    m_smoke1.SetRotation(RotationFromColumns(glm::vec3(-0.739879f, 0.004063f, 0.672723f),
                                             glm::vec3(0.000706f, 0.999984f, -0.005263f),
                                             glm::vec3(-0.672737f, -0.003419f, -0.739873f)));
    m_smoke2.SetPosition(glm::vec3(9.906902f, 0.500046f, -2.459651f));
    m_smoke2.SetRotation(RotationFromColumns(glm::vec3(-0.736593f, 0.0f, 0.676336f), glm::vec3(0.0f, 1.0f, 0.0f),
                                             glm::vec3(-0.676336f, 0.0f, -0.736593f)));

    m_focusObject.SetPosition(glm::vec3(16.596657f, 8.176939f, 12.433890f));
    m_droneLookTarget.SetName("Drone look helper");
    m_droneLookTarget.SetPosition(glm::vec3(-24.863050f, 14.947323f, -30.223963f));
}

HelloDoorScene::~HelloDoorScene() = default;

float HelloDoorScene::EaseOutCubic(double x)
{
    const double r = 1.0 - x;
    return static_cast<float>(1.0 - r * r * r);
}

const TimeWindow HelloDoorScene::SPOTLIGHT_LIT = TimeWindow::After(SPOTLIGHT_ON);
const TimeWindow HelloDoorScene::SIGNAL_CUBE_GREEN = TimeWindow::From(DOORS_OPEN);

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
    m_sphere = CreateModel("sphere");
    if (m_sphere)
    {
        m_sphere->m_scale = glm::vec3(1.0f) + glm::vec3(1.8f, 2.3f, 1.8f);
        m_sphere->SetPosition(glm::vec3(0.0f, 2.147913f, 1.882297f));
        m_sphere->SetRotation(TurnX(0.800993f, 0.598669f));
    }

    // Its own materials: the shadow bias is the drone's alone.
    m_drone = CreateModel("drone", true);
    if (!m_drone)
        return;
    for (GameMesh* mesh : m_drone->GetGameMeshes())
        if (mesh->m_material)
            mesh->m_material->m_shadowBias = 0.1f;
    m_drone->SetPosition(glm::vec3(-12.811636f, 1.701914f, 2.472523f));
    m_drone->LookAt(m_droneLookTarget.GetWorldPosition());

    AttachGameObject(m_drone, &m_flashLight);

    if (HasSkinnedVertex(*m_drone, SPOTLIGHT_VERTEX))
    {
        m_spotlightVertex = std::make_unique<GameVertex>(m_drone->GetGameMesh(0), SPOTLIGHT_VERTEX);
        AttachGameObject(m_spotlightVertex.get(), &m_spotlight);
    }
    else
    {
        LogError("HelloDoorScene: the drone has no skinned vertex %d in mesh 0; the spotlight stays off",
                 SPOTLIGHT_VERTEX);
    }

    AttachIfPresent(m_drone, m_sphere);
}

void HelloDoorScene::CreatePlanarMirror()
{
    m_planarMirror.reset();
    if (!m_hallwayWindows)
        return;
    if (m_hallwayWindows->GetGameMeshes().size() < 3)
    {
        LogError("HelloDoorScene: \"hallway windows\" has %zu meshes, the mirror plane needs 3; the windows "
                 "mirror nothing",
                 m_hallwayWindows->GetGameMeshes().size());
        return;
    }
    const glm::dvec3 origin = m_hallwayWindows->GetGameMesh(0)->GetVertexWorldPosition(0);
    const glm::dvec3 second = m_hallwayWindows->GetGameMesh(1)->GetVertexWorldPosition(2);
    const glm::dvec3 third = m_hallwayWindows->GetGameMesh(2)->GetVertexWorldPosition(1);
    const MirrorPlane plane = PlaneFromPoints(origin, second, third);
    if (!(glm::length(plane.normal) > 1e-9))
    {
        LogError("HelloDoorScene: the three mirror points of \"hallway windows\" lie on one line; the windows "
                 "mirror nothing");
        return;
    }
    m_planarMirror = std::make_shared<PlanarMirror>(plane);
}

void HelloDoorScene::CreateSet()
{
    m_hallway = CreateModel("hallway");
    if (m_hallway)
        m_hallway->SetRotation(TurnY(-0.678913f, 0.734218f));
    m_hallwayWindows = CreateModel("hallway windows");
    AttachIfPresent(m_hallway, m_hallwayWindows);
    CreatePlanarMirror();

    m_startRoom = CreateModel("startRaum");
    m_bigDoor = CreateModel("bigDoor");
    m_smallDoor = CreateModel("smallDoor");
    AttachIfPresent(m_hallway, m_startRoom);
    AttachIfPresent(m_hallway, m_bigDoor);
    AttachIfPresent(m_hallway, m_smallDoor);

    m_signalCube = CreateModel("companion cube");
    if (m_signalCube)
    {
        m_signalCube->m_scale = glm::vec3(0.5f, 0.2f, 0.2f);
        m_signalCube->SetPosition(glm::vec3(27.369671f, 12.837181f, -25.306057f));
        m_signalCube->SetRotation(TurnY(0.675619f, -0.737249f));
    }
    AttachIfPresent(m_signalCube, &m_doorLight);
}

void HelloDoorScene::InitializeScene(DerEngine*)
{
    CreateDrone();
    CreateSet();
    m_heatSphere = m_sphere;

    m_targets.Create({SceneTarget::Scene, SceneTarget::Mirror, SceneTarget::NormalDepth, SceneTarget::Ssao,
                      SceneTarget::Blur, SceneTarget::HeatMask});
    // Without a mirror the panes show the mirror target's clear colour, never stale memory.
    if (!m_planarMirror && m_targets.GetMirrorRT())
    {
        m_targets.GetMirrorRT()->Bind();
        m_targets.GetMirrorRT()->Clear();
        m_targets.GetMirrorRT()->Unbind();
    }
    ShadowMapPass::ClearShadowMaps(m_directionalLight);

    m_dust.RandomizeX(0.0f, 50.0f, DustParticleSystem::Distribution_Normal);
    m_dust.RandomizeY(0.0f, 40.0f, DustParticleSystem::Distribution_Normal);
    m_dust.RandomizeZ(0.0f, 30.0f, DustParticleSystem::Distribution_Normal);
    m_dust.RandomizeScalar2(0.3f, 0.8f);
    m_dust.RandomizeScalar1(0.01f, 0.07f);
    m_dust.SetTexture(ResourceManager::GetInstance().GetTexture("Steam A"));
    m_dust.CreateBuffers();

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
            {&m_posLight1, "posLight1"},
            {&m_posLight2, "posLight2"},
            {&m_posLight3, "posLight3"},
            {&m_posLight4, "posLight4"},
            {&m_doorLight, "posLight5"},
            {&m_flashLight, "posLight6"},
            {&m_smoke1, "smoke1"},
            {&m_smoke2, "smoke2"}};
}

void HelloDoorScene::FinalizeScene(DerEngine*)
{
    // The vertex follows a mesh of the drone: it goes first.
    m_spotlightVertex.reset();
    GameModel::Delete(m_startRoom);
    GameModel::Delete(m_bigDoor);
    GameModel::Delete(m_smallDoor);
    GameModel::Delete(m_drone);
    GameModel::Delete(m_hallway);
    GameModel::Delete(m_hallwayWindows);
    GameModel::Delete(m_signalCube);
    GameModel::Delete(m_sphere);
    m_heatSphere = nullptr;
}

void HelloDoorScene::StartScript(DerEngine*, const GameTime&)
{
    const double s = m_sceneStartTime;

    if (m_drone)
    {
        m_drone->m_animationStart = 0.0;
        m_drone->SetClipTime(CLIP_POSE, 0.5);

        const glm::vec3 start = m_drone->GetWorldPosition();
        m_motions.push_back(std::make_shared<StraightMotion>(&m_droneLookTarget, m_droneLookTarget.GetWorldPosition(),
                                                             start + glm::vec3(10.893440f, -0.414467f, 0.195026f),
                                                             s + 4.0, s + 8.0));
        m_motions.push_back(std::make_shared<TimedLookAtMotion>(m_drone, s + 4.0, s + 8.0, &m_droneLookTarget));
        m_motions.push_back(std::make_shared<StraightMotion>(m_drone, start, start, s, s + 8.0));
        m_motions.push_back(std::make_shared<CubicBezierMotion>(
            m_drone, start, glm::vec3(26.894085f, 0.191136f, 3.192393f), glm::vec3(16.252003f, 0.505745f, -17.730835f),
            DRONE_HOVER, s + 8.0, s + 20.0));
        m_motions.push_back(std::make_shared<StraightMotion>(m_drone, DRONE_HOVER, DRONE_HOVER, s + 20.0, s + 35.0));
        m_motions.push_back(std::make_shared<StraightMotion>(m_drone, DRONE_HOVER, DRONE_EXIT, s + 35.0, s + 42.0));
        m_motions.push_back(std::make_shared<LookAlongMoveDirectionMotion>(m_drone));
        m_motions.push_back(std::make_shared<UserDefinedMotion>([this](GameObject* object, const GameTime& gameTime)
                                                                { MoveFocusObject(object, gameTime); }));
    }

    m_motions.push_back(std::make_shared<StraightMotion>(&m_demoCamera, m_demoCamera.GetWorldPosition(),
                                                         glm::vec3(-5.799981f, 13.254092f, 16.034311f), s + 1.5,
                                                         s + 10.0));
    m_motions.push_back(std::make_shared<TimedLookAtMotion>(&m_demoCamera, s, s + 20.0, &m_focusObject));

    if (m_drone)
    {
        // The bob counts from the loop's clock, not from the scene start.
        m_motions.push_back(std::make_shared<SinusYMotion>(m_drone, 0.0, 3.1415927f, 0.1f));
        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, CLIP_FIN, 1, s + 23.0, 2.0f));
    }

    if (m_smallDoor)
    {
        auto door = std::make_shared<StraightMotion>(m_smallDoor, m_smallDoor->m_position,
                                                     glm::vec3(1.810621f, 0.0f, 0.0f), s + 30.0, s + 32.0);
        door->SetEasing(EaseOutCubic);
        m_motions.push_back(door);
    }
    if (m_bigDoor)
    {
        auto door = std::make_shared<StraightMotion>(m_bigDoor, m_bigDoor->m_position,
                                                     glm::vec3(-4.291836f, 0.0f, 0.0f), s + 30.0, s + 34.0);
        door->SetEasing(EaseOutCubic);
        m_motions.push_back(door);
    }
}

void HelloDoorScene::MoveFocusObject(GameObject*, const GameTime&)
{
    if (!m_drone)
        return;
    const glm::vec3 up = m_drone->GetUpDirection();
    const glm::vec3 p(m_drone->GetTransform()[3]);
    m_focusObject.m_position = p + FOCUS_HEIGHT * up;
    ++m_focusObject.m_version;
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
            m_startRoom->SetPosition(START_ROOM_BEHIND_DOOR);
            m_startRoom->SetRotation(StartRoomTurned());
        }
    }
    if (gameTime.elapsed > m_sceneStartTime + DOORS_OPEN)
    {
        m_doorLight.m_diffuse = glm::vec3(0.0f, 1.0f, 0.0f);
        m_doorLight.m_specular = glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

LightData HelloDoorScene::MakeLightData(const GameTime& gameTime)
{
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    lights.AddDirectionalLight(&m_directionalLight);
    for (PositionalLight* light : {&m_posLight1, &m_posLight2, &m_posLight3, &m_posLight4})
        lights.AddPositionalLight(light);
    if (m_signalCube)
        lights.AddPositionalLight(&m_doorLight);
    if (m_drone && IsFlashLit(gameTime))
        lights.AddPositionalLight(&m_flashLight);
    if (m_spotlightVertex && IsSpotlightLit(SceneTime(gameTime)))
        lights.AddSpotlight(&m_spotlight);
    lights.SetDirectionalLightShadow(&m_directionalLight);
    return lights;
}

void HelloDoorScene::Draw(const GameTime& gameTime)
{
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    Camera& camera = *m_activeCamera;

    BeginFrame(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const LightData lights = MakeLightData(gameTime);
    m_mirrorPass.Run(camera, lights, t);
    m_heatMaskPass.Run(camera, t);
    if (ShadowCamera* sunCamera = m_directionalLight.GetShadowCamera(0))
        m_shadowPass.Run(*sunCamera, t);

    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    BeginScenePass();
    m_dronePass.Run(camera, lights, t);
    // The hallway and its doors before the start room at its far end: what they hide of the
    // room is then never shaded.
    m_setPass.Run(camera, lights, t);
    m_startRoomPass.Run(camera, lights, t);
    DrawSkybox();
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    m_signalCubePass.Run(camera, t, SignalCubeColor(t));
    m_windowPass.Run(camera);
    EndScenePass();

    m_lastComposition = m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
}

} // namespace tav
