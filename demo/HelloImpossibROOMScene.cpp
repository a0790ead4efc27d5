#include "demo/HelloImpossibROOMScene.h"

#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "demo/Easing.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/GameMesh.h"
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
/// The drone's vertex that carries its spotlight (a lamp at the front of the main body).
constexpr int32_t DRONE_LAMP_VERTEX = 4500;

SceneBase::SmokeSettings SmokeOne()
{
    return {0.4f, 2.5f, 40, 0.5f, 7.5f, 9.0f};
}

SceneBase::SmokeSettings SmokeTwo()
{
    return {0.2f, 2.2f, 30, 0.35f, 7.0f, 8.0f};
}

glm::vec4 ColorFromBytes(int r, int g, int b)
{
    return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

} // namespace

const HelloImpossibROOMScene::TuningKey HelloImpossibROOMScene::TUNING_KEYS[4] = {
    {'2', &HelloImpossibROOMScene::m_total_strength, 0.01f, "m_total_strength: %f"},
    {'3', &HelloImpossibROOMScene::m_area, 0.001f, "m_area: %f"},
    {'4', &HelloImpossibROOMScene::m_falloff, 0.00001f, "m_falloff: %f"},
    {'5', &HelloImpossibROOMScene::m_radius, 0.001f, "m_radius: %f"},
};

HelloImpossibROOMScene::HelloImpossibROOMScene()
    : SceneBase(3000, SmokeOne(), SmokeTwo()),
      m_flashLight(glm::vec3(0.6f, 0.0f, 0.0f), glm::vec3(0.0f, 0.6f, 0.0f), 0.7f, 1.0f),
      m_mainLight(1.0f, 1.0f, 0.004638f, 0.000576f, 0.777f, 0.1f), m_spotlight(1.0f, 1.0f, 0.01f, 0.0001f, 0.9f, 0.02f),
      m_godRaySpotlight(1.0f, 1.0f, 0.01f, 0.0001f, 0.96f, 0.02f),
      m_ssaoPass(m_targets, ModelList{&m_drone}, ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes}),
      m_heatMaskPass(m_targets, m_heatSphere, ModelList{&m_hangar, &m_hangarBoxes}, ModelList{&m_drone}),
      m_shadowPass(1.1f, 4.0f, ModelList{&m_drone}, ModelList{&m_bigDoor, &m_smallDoor, &m_hangar, &m_hangarBoxes}),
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
    m_watchedKeys = {KEY_CAMERA_TOGGLE, KEY_F, KEY_FLIP_TUNING};
    m_quakeStartsAtDemoCamera = true;

    m_demoCamera.SetPosition(glm::vec3(-5.243892f, 1.5f, 87.740906f));
    m_demoCamera.LookAt(glm::vec3(1.07601f, 4.0f, 32.18185f));

    m_ambient = glm::vec3(0.04f);

    m_flashLight.SetPosition(glm::vec3(28.665071f, 8.473698f, -13.206421f));

    m_mainLight.SetPosition(glm::vec3(-86.431114f, 16.396275f, 89.6354f));
    m_mainLight.SetRotation(RotationFromColumns(glm::vec3(0.11827f, -0.005974f, 0.992958f),
                                                glm::vec3(0.202984f, 0.979014f, -0.018287f),
                                                glm::vec3(-0.972008f, 0.203721f, 0.117001f)));

    m_godRaySpotlight.SetPosition(glm::vec3(-0.110942f, 10.128476f, 13.351426f));
    m_godRaySpotlight.SetRotation(RotationFromColumns(glm::vec3(-0.999844f, -0.003608f, 0.017279f),
                                                      glm::vec3(0.0f, 0.978883f, 0.204418f),
                                                      glm::vec3(-0.017652f, 0.204386f, -0.978731f)));

    m_godRaySpotlight.CreateShadowCamera(1024, 1024);
    m_spotlight.CreateShadowCamera(1024, 1024);
    if (ShadowCamera* mainCamera = m_mainLight.CreateShadowCamera(1024, 1024))
    {
        mainCamera->m_zNear = 5.0f;
        mainCamera->UpdateProjection();
        mainCamera->m_zFar = 140.0f;
        mainCamera->UpdateProjection();
    }

    if (m_smoke1.GetMaterial())
        m_smoke1.GetMaterial()->m_emissiveColor = glm::vec3(0.03f);
    m_smoke1.SetPosition(glm::vec3(-8.427594f, 0.246278f, 22.612965f));
    m_smoke1.SetRotation(RotationFromColumns(glm::vec3(0.697172f, 0.00016f, 0.716918f),
                                             glm::vec3(0.19087f, 0.963857f, -0.185828f),
                                             glm::vec3(-0.691043f, 0.266393f, 0.671938f)));
    m_smoke2.SetPosition(glm::vec3(-12.72611f, 3.617537f, 42.88716f));
    m_smoke2.SetRotation(RotationFromColumns(glm::vec3(0.09755f, 0.0f, 0.995233f),
                                             glm::vec3(0.122672f, 0.992374f, -0.012024f),
                                             glm::vec3(-0.987646f, 0.12326f, 0.096807f)));

    m_focusObject.SetPosition(glm::vec3(-4.291836f, 0.0f, 45.907326f));
    m_droneLookHelper.SetName("Drone look helper");
    m_droneLookHelper.SetPosition(glm::vec3(7.210598f, -0.051517f, 80.59618f));
}

HelloImpossibROOMScene::~HelloImpossibROOMScene() = default;

CompositionSettings HelloImpossibROOMScene::Composition()
{
    return CompositionSettings{TimeWindow::Before(GOD_RAY_LIGHT_END).Or(TimeWindow::After(30.0)), false};
}

bool HelloImpossibROOMScene::GodRayLightOn(double elapsed, double sceneStartTime)
{
    return elapsed <= sceneStartTime + GOD_RAY_LIGHT_END;
}

void HelloImpossibROOMScene::InitializeScene(DerEngine*)
{
    m_heatSphere = CreateModel("sphere");
    if (m_heatSphere)
    {
        m_heatSphere->m_scale += glm::vec3(1.8f, 2.3f, 1.8f);
        m_heatSphere->m_version++;
        m_heatSphere->SetPosition(glm::vec3(0.0f, 2.147913f, 1.882297f));
        m_heatSphere->SetRotation(RotationFromColumns(glm::vec3(1.0f, 0.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.800993f, 0.598669f),
                                                      glm::vec3(0.0f, -0.598669f, 0.800993f)));
    }

    m_drone = CreateModel("drone");
    if (m_drone)
    {
        m_drone->SetPosition(glm::vec3(1.07601f, 0.0f, 32.18185f));
        m_drone->LookAt(glm::vec3(-0.86784f, 0.0f, 89.933945f));
        AttachGameObject(m_drone, &m_flashLight);
        m_flashLight.SetPosition(glm::vec3(-0.27809143f, 2.753055f, 0.89198685f));
        AttachIfPresent(m_drone, m_heatSphere);

        // The drone's spotlight rides on its front lamp, exactly on the vertex.
        if (GameMesh* body = m_drone->GetGameMesh(0))
        {
            m_droneVertex = std::make_unique<GameVertex>(body, DRONE_LAMP_VERTEX);
            AttachGameObject(m_droneVertex.get(), &m_spotlight);
            m_spotlight.SetRotation(RotationFromColumns(glm::vec3(0.986304f, 0.035278f, 0.161129f),
                                                        glm::vec3(0.01654f, 0.950782f, -0.30941f),
                                                        glm::vec3(-0.164115f, 0.307837f, 0.937176f)));
        }
        else
            LogWarning("HelloImpossibROOMScene: the drone has no mesh to carry its spotlight");
    }

    m_hallway = CreateModel("hallway");
    m_hallwayGodRayMask = CreateModel("hallwayGodRayMask");
    m_hangar = CreateModel("hangar");
    m_hangarBoxes = CreateModel("hangar boxes");

    // The doors start open and slide shut in the hallway's frame; without the hallway they stand
    // in the world at the same place (the hallway sits at the origin unturned).
    m_bigDoor = CreateModel("bigDoor");
    if (m_bigDoor)
        m_bigDoor->SetPosition(glm::vec3(-4.291836f, 0.0f, 0.0f));
    AttachIfPresent(m_hallway, m_bigDoor);
    m_smallDoor = CreateModel("smallDoor");
    if (m_smallDoor)
        m_smallDoor->SetPosition(glm::vec3(1.810621f, 0.0f, 0.0f));
    AttachIfPresent(m_hallway, m_smallDoor);

    m_targets.Create({SceneTarget::Scene, SceneTarget::NormalDepth, SceneTarget::GodRayMask, SceneTarget::Ssao,
                      SceneTarget::Blur, SceneTarget::HeatMask});
    ShadowMapPass::ClearShadowMaps(m_godRaySpotlight);
    ShadowMapPass::ClearShadowMaps(m_spotlight);
    ShadowMapPass::ClearShadowMaps(m_mainLight);

    m_dust.RandomizeX(-78.0f, 19.0f, DustParticleSystem::Distribution_Uniform);
    m_dust.RandomizeY(-5.0f, 30.0f, DustParticleSystem::Distribution_Uniform);
    m_dust.RandomizeZ(44.0f, 140.0f, DustParticleSystem::Distribution_Uniform);
    m_dust.RandomizeScalar2(0.3f, 0.8f);
    m_dust.RandomizeScalar1(0.008f, 0.03f);
    m_dust.SetTexture(ResourceManager::GetInstance().GetTexture("Steam A"));
    m_dust.CreateBuffers();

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
}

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

void HelloImpossibROOMScene::StartScript(DerEngine*, const GameTime&)
{
    const double s = m_sceneStartTime;
    auto straight = [&](GameObject* target, const glm::vec3& from, const glm::vec3& to, double start, double end)
    {
        auto motion = std::make_shared<StraightMotion>(target, from, to, s + start, s + end);
        m_motions.push_back(motion);
        return motion;
    };
    auto bezier =
        [&](GameObject* target, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, double start, double end)
    { m_motions.push_back(std::make_shared<QuadraticBezierMotion>(target, p0, p1, p2, s + start, s + end)); };

    if (m_drone)
    {
        m_drone->m_animationStart = 0.0;
        m_drone->SetClipTime(MakeFourCC("sud"), 0.5);

        // The path: seven pieces that together cover the whole scene.
        straight(m_drone, m_drone->GetWorldPosition(), glm::vec3(-0.86784f, 0.0f, 89.933945f), 0.0, 10.0);
        straight(m_drone, glm::vec3(-0.86784f, 0.0f, 89.933945f), glm::vec3(6.312946f, -0.999239f, 95.33144f), 10.0,
                 12.0);
        bezier(m_drone, glm::vec3(6.312946f, -0.999239f, 95.33144f), glm::vec3(-20.11801f, 9.114862f, 79.098f),
               glm::vec3(0.5f, 0.0f, 69.495285f), 12.0, 19.0);
        straight(m_drone, glm::vec3(0.5f, 0.0f, 69.495285f), glm::vec3(0.5f, 1.0f, 69.495285f), 19.0, 22.0);
        bezier(m_drone, glm::vec3(0.5f, 1.0f, 69.495285f), glm::vec3(0.0f, -2.0f, 88.5f),
               glm::vec3(-0.646752f, 2.0f, 108.79673f), 22.0, 32.0);
        straight(m_drone, glm::vec3(-0.646752f, 2.0f, 108.79673f), glm::vec3(-0.646752f, 2.0f, 108.79673f), 32.0, 40.0);
        straight(m_drone, glm::vec3(-0.646752f, 2.0f, 108.79673f), glm::vec3(-26.215998f, 0.0f, 121.27618f), 40.0,
                 44.0);

        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("lud"), 1, s + 5.5, 2.0f));
        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("sud"), 1, s + 28.0, 1.5f));
        m_motions.push_back(std::make_shared<AnimateNTimesMotion>(m_drone, MakeFourCC("lud"), 1, s + 35.0, 1.0f));
    }

    if (m_smallDoor)
        straight(m_smallDoor, m_smallDoor->m_position, glm::vec3(0.0f), 1.0, 6.0);
    if (m_bigDoor)
        straight(m_bigDoor, m_bigDoor->m_position, glm::vec3(0.0f), 1.0, 7.5);

    straight(&m_droneLookHelper, m_droneLookHelper.GetWorldPosition(), glm::vec3(31.850018f, -4.43169f, 165.00826f),
             19.0, 22.0);
    straight(&m_droneLookHelper, glm::vec3(31.850018f, -4.43169f, 165.00826f),
             glm::vec3(-20.2849f, -6.878448f, 188.37503f), 23.5, 28.0);
    straight(&m_droneLookHelper, glm::vec3(-20.2849f, -6.878448f, 188.37503f),
             glm::vec3(-53.916183f, -6.871559f, 127.66451f), 35.0, 37.0);

    if (m_drone)
    {
        m_motions.push_back(std::make_shared<TimedLookAtMotion>(m_drone, s + 10.0, s + 40.0, &m_droneLookHelper));
        // The bob runs on the loop's clock, not on the scene's.
        m_motions.push_back(std::make_shared<SinusYMotion>(m_drone, 0.0, 3.1415927f, 0.1f));
    }

    straight(&m_focusObject, m_focusObject.GetWorldPosition(), glm::vec3(23.985521f, 3.256604f, 82.396576f), 10.0,
             12.0);
    straight(&m_focusObject, glm::vec3(23.985521f, 3.256604f, 82.396576f), glm::vec3(-3.777645f, 1.575624f, 110.49751f),
             28.0, 30.0);

    straight(&m_demoCamera, m_demoCamera.GetWorldPosition(), glm::vec3(-8.5f, 3.2f, 72.90263f), 11.0, 13.0)
        ->SetEasing(EaseInOutQuad);
    straight(&m_demoCamera, glm::vec3(-8.5f, 3.2f, 72.90263f), glm::vec3(8.163591f, 11.799499f, 128.03658f), 28.0, 34.0)
        ->SetEasing(EaseOutQuad);
    m_motions.push_back(std::make_shared<LookAtMotion>(&m_demoCamera, &m_focusObject));
}

void HelloImpossibROOMScene::UpdateAfterHeatFactor(const GameTime&)
{
    UpdateTuningKeys();
}

void HelloImpossibROOMScene::UpdateTuningKeys()
{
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
        float& parameter = this->*tuning.parameter;
        parameter = m_ssaoTuneUp ? parameter + tuning.step : parameter - tuning.step;
        LogInfo(tuning.message, static_cast<double>(parameter));
    }
}

LightData HelloImpossibROOMScene::MakeLightData(const GameTime& gameTime)
{
    const bool godRayLight = GodRayLightOn(gameTime.elapsed, m_sceneStartTime);
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    if (IsFlashLit(gameTime))
        lights.AddPositionalLight(&m_flashLight);
    lights.AddSpotlight(&m_mainLight);
    if (godRayLight)
        lights.AddSpotlight(&m_godRaySpotlight);
    lights.AddSpotlight(&m_spotlight);
    lights.SetSpotlightShadow0(&m_mainLight);
    lights.SetSpotlightShadow1(godRayLight ? &m_godRaySpotlight : &m_spotlight);
    return lights;
}

Spotlight& HelloImpossibROOMScene::SecondShadowLight(const GameTime& gameTime)
{
    return GodRayLightOn(gameTime.elapsed, m_sceneStartTime) ? m_godRaySpotlight : m_spotlight;
}

void HelloImpossibROOMScene::Draw(const GameTime& gameTime)
{
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    const bool godRays = m_godRaysWindow.Holds(t);
    Camera& camera = *m_activeCamera;

    BeginFrame(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const LightData lights = MakeLightData(gameTime);

    m_heatMaskPass.Run(camera, t);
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
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    if (godRays)
        m_godRayPass.Run(camera, GOD_RAY_SOURCE);
    EndScenePass();

    m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
}

} // namespace tav
