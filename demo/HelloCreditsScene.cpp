/*
 * Plays the closing scene: credits rise through the hallway while camera and focus object follow
 * curves, the lights dim and the picture fades to black. The constructor wires the passes to model
 * pointers that CreateSet fills later, and InitializeScene then makes the mirror, the passes and
 * the targets in that order. StartScript queues the motions, UpdateScene moves the text and lowers
 * the light levels, and Draw turns these levels into light data and runs the passes. The cube map
 * uses an ambient light of its own; the rest of the frame shares another.
 */
#include "demo/HelloCreditsScene.h"

#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/Easing.h"
#include "demo/HallwaySet.h"
#include "demo/SceneObjects.h"
#include "effects/Text.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LookAtMotion.h"
#include "scene/QuadraticBezierMotion.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "shading/PlanarMirror.h"

#include <algorithm>

namespace tav
{

namespace
{

// Fading rates per second: the main ambient over 600 s, the cube-map ambient over 240 s, the
// sun over 24 s; both ambient levels are scaled by 0.04 when applied.
constexpr float MAIN_AMBIENT_RATE = 0.0016666666f;
// A level that starts at 1 reaches 0 after 240 s at this rate.
constexpr float CUBE_AMBIENT_RATE = 0.0041666669f;
constexpr float SUN_RATE = 0.041666668f;
// Keeps the ambient light faint: a level of 0.5 is applied as 0.02.
constexpr float AMBIENT_SCALE = 0.04f;
// The sun's colours stop here instead of reaching black.
constexpr float SUN_FLOOR = 0.01f;
constexpr float GLASS_POWER = 1.4f;
constexpr float SPHERE_GROWTH = 2.5f;

// The script's times (scene seconds).
constexpr double CAMERA_SWEEPS_UNTIL = 20.0;
// The focus object waits four seconds while the camera is already moving; both arrive at 20 s.
constexpr double FOCUS_SWINGS_FROM = 4.0;
constexpr double FOCUS_SWINGS_UNTIL = 20.0;

} // namespace

// No model exists yet when the passes are built, so the model lists hold the addresses of the
// pointer members. CreateSet fills those pointers later, and the members must not move while the
// passes are in use.
HelloCreditsScene::HelloCreditsScene()
    : SceneBase(20000, SmokeSettings(), SmokeSettings()), m_sun(0.01f, 0.01f, glm::vec3(1.0f, -1.0f, 1.0f)),
      m_lamp(glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.3f, 1.0f), 0.01f, 0.12f),
      m_ssaoPass(m_targets, ModelList{},
                 ModelList{&m_hallway, &m_startRoom, &m_smallDoorA, &m_bigDoorA, &m_smallDoorB, &m_bigDoorB}),
      m_ssaoApply(m_targets),
      m_cubeMapPass(m_targets, m_frameState, CubeMapPass::Kind::Lit, ModelList{},
                    ModelList{&m_hallway, &m_startRoom, &m_smallDoorA, &m_bigDoorA, &m_smallDoorB, &m_bigDoorB}),
      m_mirrorPass(m_targets, m_planarMirror, m_hallwayWindows, ModelList{},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoorA, &m_smallDoorA, &m_bigDoorB, &m_smallDoorB},
                   {&m_smoke1}),
      m_shadowPass(m_frameState, 1.1f, 4.0f, ModelList{},
                   ModelList{&m_hallway, &m_startRoom, &m_bigDoorA, &m_smallDoorA, &m_bigDoorB, &m_smallDoorB}),
      m_setPass("blinnphong",
                ModelList{&m_hallway, &m_startRoom, &m_smallDoorA, &m_bigDoorA, &m_smallDoorB, &m_bigDoorB}),
      m_windowPass(m_targets, m_hallwayWindows),
      m_glassPass(m_targets, "blinnphong", ModelList{}, ModelList{&m_sphere}, false, GLASS_POWER),
      m_particlePass("smoke particles", {&m_smoke1}), m_textPass({&m_creditsText}),
      m_compositionPass(m_targets, m_focusObject, CompositionSettings{TimeWindow::Never(), true}), m_fadePass("white")
{
    m_hasFlashTimer = false;

    // StartScript reads this position back as the last point of the camera's curve, so changing it
    // also changes the sweep.
    m_demoCamera.SetPosition(glm::vec3(33.50515f, 2.348239f, -19.32313f));
    m_demoCamera.SetRotation(RotationFromColumns(glm::vec3(-0.143239f, 0.0f, -0.989688f),
                                                 glm::vec3(0.178573f, 0.983587f, -0.025845f),
                                                 glm::vec3(0.973445f, -0.180433f, -0.140888f)));

    SetUpHallwaySun(m_sun);

    m_lamp.SetPosition(glm::vec3(15.75865f, 4.043223f, -14.12749f));

    if (m_smoke1.GetMaterial())
        m_smoke1.GetMaterial()->m_emissiveColor = glm::vec3(0.01f, 0.01f, 0.01f);
    PlaceHallwaySmoke(m_smoke1, m_smoke2);

    // This is the first point of the focus object's curve, read back in StartScript.
    m_focusObject.SetPosition(glm::vec3(-64.38773f, 17.46642f, 6.261038f));
    m_lookTarget.SetName("Drone look helper");
}

HelloCreditsScene::~HelloCreditsScene() = default;

// Builds the text without touching a scene, which lets the layout benchmark use the same string.
// Rows are separated by newlines, and an empty line gives a blank row.
std::string HelloCreditsScene::CreditsText()
{
    std::string text;
    auto line = [&text](const char* s)
    {
        text += s;
        text += "\n";
    };
    line("M O R V A N E");
    line("");
    line("December 2026");
    line("");
    line("The Morvane developers");
    line("Real-Time Graphics");
    line("");
    line("Group \"Morvane\"");
    line("");
    line("IDEA+CONCEPT");
    line("The Morvane developers");
    line("and their friends");
    line("");
    line("PROGRAMMING");
    line("The Morvane developers");
    line("and their friends");
    line("");
    line("3D MODELING");
    line("The Morvane developers");
    line("and their friends");
    line("");
    line("LOGO");
    line("The Morvane developers");
    line("");
    line("");
    line("");
    line("IMPLEMENTED EFFECTS");
    line("");
    // A blank row follows each name, so the eleven effects take up 22 rows.
    for (const char* effect :
         {"Normal Mapping", "Uniform Shadow Mapping", "Percentage Closer Soft Shadows",
          "Screen Space Ambient Occlusion", "Depth of Field", "Environment Mapping", "Planar Reflections",
          "Vertex Skinning", "Heat Distortion", "Particle Effects", "Light Scattering (God Ray)"})
    {
        line(effect);
        line("");
    }
    line("");
    line("SPECIAL THANKS TO");
    line("our Parents");
    line("\"No polygons were harmed\"");
    text += "\n";
    return text;
}

const TimeWindow HelloCreditsScene::FADE_TO_BLACK = TimeWindow::Between(FADE_FROM, FADE_UNTIL);

std::vector<double> HelloCreditsScene::WarmUpMoments() const
{
    // The middle of the fade lies inside the window that FadeAlpha accepts, so a frame at this
    // moment includes the fade pass. A fade from 50 to 54 s would give 52.
    return {(FADE_FROM + FADE_UNTIL) / 2.0};
}

// Answers whether the fade is running and, if so, how far it has come. Outside the window alpha is
// left untouched, and a null pointer asks for the answer alone.
bool HelloCreditsScene::FadeAlpha(double elapsed, double sceneStartTime, float* alpha)
{
    const double begin = sceneStartTime + FADE_FROM;
    const double end = sceneStartTime + FADE_UNTIL;
    // Both ends are excluded. A window of zero length therefore lets no time through, and the
    // division below cannot meet a zero divisor; the negated form turns away NaN as well.
    if (!(elapsed > begin && elapsed < end))
        return false;
    if (alpha)
        *alpha = static_cast<float>((elapsed - begin) / (end - begin));
    return true;
}

// Creates and places the models. A model that could not be created stays null and is skipped, so
// the rest of the set still stands.
void HelloCreditsScene::CreateSet()
{
    m_hallway = CreateModel("hallway");
    if (m_hallway)
        m_hallway->SetRotation(RotationFromColumns(glm::vec3(-0.678913f, 0.0f, -0.734218f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                   glm::vec3(0.734218f, 0.0f, -0.678913f)));
    m_hallwayWindows = CreateModel("hallway windows");
    // Hung on the hallway after its rotation is set and before the mirror is made, because the
    // mirror plane is taken from the windows' world positions.
    AttachIfPresent(m_hallway, m_hallwayWindows);

    m_sphere = CreateModel("sphere");
    if (m_sphere)
    {
        m_sphere->SetPosition(glm::vec3(10.71819f, 3.0f, -3.211828f));
        // Adds to the scale the model came with rather than replacing it: a scale of 1 becomes
        // 3.5.
        m_sphere->SetScale(m_sphere->m_scale + glm::vec3(SPHERE_GROWTH));
    }

    m_planarMirror = MirrorFromWindows(GetName(), m_hallwayWindows);

    m_startRoom = CreateModel("startRaum");
    AttachIfPresent(m_hallway, m_startRoom);

    m_bigDoorA = CreateModel("bigDoor");
    // Both leaves use the same model; the half turn makes this one the counterpart of door B. The
    // small doors work the same way.
    if (m_bigDoorA)
        m_bigDoorA->ApplyRotation(HalfTurnY());
    m_bigDoorB = CreateModel("bigDoor");
    m_smallDoorA = CreateModel("smallDoor");
    if (m_smallDoorA)
        m_smallDoorA->ApplyRotation(HalfTurnY());
    m_smallDoorB = CreateModel("smallDoor");
    AttachIfPresent(m_hallway, m_bigDoorA);
    AttachIfPresent(m_hallway, m_bigDoorB);
    AttachIfPresent(m_hallway, m_smallDoorA);
    AttachIfPresent(m_hallway, m_smallDoorB);
}

void HelloCreditsScene::InitializePasses()
{
    m_ssaoPass.Initialize();
    m_ssaoApply.Initialize();
    m_cubeMapPass.Initialize();
    m_mirrorPass.Initialize();
    m_shadowPass.Initialize();
    m_setPass.Initialize();
    m_windowPass.Initialize();
    m_glassPass.Initialize();
    m_particlePass.Initialize();
    m_textPass.Initialize();
    m_compositionPass.Initialize();
    m_fadePass.Initialize();

    // The sphere is closed: drawn while the mirrored winding is still set, its reflection shows
    // its outside.
    m_mirrorPass.SetMirroredExtras(
        [this](const MirrorView& view)
        {
            // The glass needs the eye on the other side of the mirror to match the mirrored view.
            // The fourth component of 1 lets the matrix's translation act on the position.
            const glm::vec3 eye(view.mirror.GetReflectionMatrix() * glm::vec4(view.camera.GetWorldPosition(), 1.0f));
            m_glassPass.RunWithView(view.projection, view.view, eye, view.lights, view.sceneTime);
        });
    // The credits appear in the mirror too, drawn with the mirrored view. The text is made later,
    // in InitializeTexts, and is looked up when the pass runs.
    m_mirrorPass.SetExtras([this](const MirrorView& view) { m_textPass.Run(view.projection * view.view); });
}

void HelloCreditsScene::CreateCreditsText()
{
    m_textFont = ResourceManager::GetInstance().GetFont("consolas bold");
    m_creditsText = std::make_unique<Text>(CreditsText(), m_textFont);
    m_creditsText->SetScale(0.6f);
    // The text starts far below the floor. UpdateScene lifts it one unit per second, so its origin
    // passes y = 0 after 22 s.
    m_creditsText->SetPosition(glm::vec3(12.044631f, -22.0f, -11.424437f));
    m_creditsText->SetRotation(RotationFromColumns(glm::vec3(0.300154f, 0.000005f, -0.953891f),
                                                   glm::vec3(-0.000017f, 1.0f, 0.0f),
                                                   glm::vec3(0.953891f, 0.000016f, 0.300154f)));
    m_creditsText->CenterHorizontally();
}

void HelloCreditsScene::InitializeScene(DerEngine*)
{
    // Has to come first: it makes the mirror that CreateHallwayTargets checks below.
    CreateSet();
    InitializePasses();
    // The sphere shows the hallway in a hundred pixels or so: read from the smaller levels, its
    // outlines there come out smooth, not dotted and stepped.
    CreateHallwayTargets(m_targets, SceneTarget::CubeMap, m_planarMirror,
                         CubeMapSettings{512, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f), "skybox512", true});
    FillHallwayDust(m_dust);
}

void HelloCreditsScene::InitializeTexts(DerEngine*)
{
    CreateCreditsText();
}

std::vector<std::pair<GameObject*, std::string>> HelloCreditsScene::EditableObjects()
{
    // These are plain pointers that own nothing. The text and the models can be null, and the list
    // must not be used once the scene has been finalised.
    return {{m_creditsText.get(), "Der Text"},
            {&m_demoCamera, "Demo Cam"},
            {m_quakeCamera.get(), "Quake Cam"},
            {&m_focusObject, "Focus GameObject"},
            {&m_sun, "Directional Light"},
            {m_sun.GetShadowCamera(0), "dirLight ShadowCamera(0)"},
            {m_sphere, "Sphere"},
            {m_hallway, "Hallway"},
            {&m_lookTarget, "Drone look helper"},
            {&m_lamp, "posLight1"},
            {&m_smoke1, "smoke1"},
            {&m_smoke2, "smoke2"}};
}

void HelloCreditsScene::FinalizeTexts(DerEngine*)
{
    m_creditsText.reset();
}

void HelloCreditsScene::FinalizeScene(DerEngine*)
{
    // One call for each of the eight models made in CreateSet, both copies of each door included.
    GameModel::Delete(m_hallway);
    GameModel::Delete(m_hallwayWindows);
    GameModel::Delete(m_sphere);
    GameModel::Delete(m_startRoom);
    GameModel::Delete(m_bigDoorA);
    GameModel::Delete(m_smallDoorA);
    GameModel::Delete(m_bigDoorB);
    GameModel::Delete(m_smallDoorB);
}

void HelloCreditsScene::StartScript(DerEngine*, const GameTime&)
{
    const double t0 = m_sceneStartTime;
    // Eased in and out over 20 s: after 5 s the normalised time is 0.25 and the progress 0.125.
    // The last point is the camera's own position, so it must be read before any motion has moved
    // it.
    auto camera = std::make_shared<QuadraticBezierMotion>(
        &m_demoCamera, glm::vec3(-8.082342f, 3.43191f, 8.481205f), glm::vec3(8.630333f, 4.920442f, -17.490253f),
        m_demoCamera.GetWorldPosition(), t0, t0 + CAMERA_SWEEPS_UNTIL);
    camera->SetEasing(EaseInOutQuad);
    m_motions.push_back(camera);

    // Eased out over the 16 s from 4 to 20: halfway, at 12 s, three quarters of the progress is
    // already made.
    auto focus = std::make_shared<QuadraticBezierMotion>(
        &m_focusObject, m_focusObject.GetWorldPosition(), glm::vec3(-26.251242f, 5.694609f, 50.955662f),
        glm::vec3(-36.663136f, 9.835614f, 4.211424f), t0 + FOCUS_SWINGS_FROM, t0 + FOCUS_SWINGS_UNTIL);
    focus->SetEasing(EaseOutQuad);
    m_motions.push_back(focus);

    // Queued after the two motions that move the camera and its target, since the direction
    // depends on both positions.
    m_motions.push_back(std::make_shared<LookAtMotion>(&m_demoCamera, &m_focusObject));
}

void HelloCreditsScene::UpdateScene(const GameTime& gameTime)
{
    const float delta = static_cast<float>(gameTime.delta);
    // Moves by frame time, so the speed does not depend on the frame rate.
    if (m_creditsText)
        m_creditsText->SetPosition(m_creditsText->m_position + glm::vec3(0.0f, delta, 0.0f));

    // The stored levels fall in a straight line and may drop below zero; the limits are applied to
    // the derived colours further down, which are what the light data reads.
    m_ambientLevel -= delta * MAIN_AMBIENT_RATE;
    m_cubeMapAmbientLevel -= delta * CUBE_AMBIENT_RATE;
    m_sunDiffuseLevel -= delta * SUN_RATE;
    m_sunSpecularLevel -= delta * SUN_RATE;
    m_ambient = glm::vec3(std::max(m_ambientLevel, 0.0f) * AMBIENT_SCALE);
    m_cubeMapAmbient = glm::vec3(std::max(m_cubeMapAmbientLevel, 0.0f) * AMBIENT_SCALE);
    m_sun.m_diffuse = glm::vec3(std::max(m_sunDiffuseLevel, SUN_FLOOR));
    m_sun.m_specular = glm::vec3(std::max(m_sunSpecularLevel, SUN_FLOOR));
}

// Builds the full set of lights with the cube map's ambient colour. MakeLightData starts from this
// and swaps the ambient, so a light added here reaches both.
LightData HelloCreditsScene::MakeCubeMapLightData()
{
    LightData lights;
    lights.m_ambientLightColor = m_cubeMapAmbient;
    lights.AddDirectionalLight(&m_sun);
    lights.AddPositionalLight(&m_lamp);
    lights.SetDirectionalLightShadow(&m_sun);
    return lights;
}

std::optional<LightData> HelloCreditsScene::FrameLightsAt(const GameTime&, bool)
{
    // The lights do not depend on the arguments, and the result always holds a value.
    return MakeLightData();
}

LightData HelloCreditsScene::LightsHandedTo(const LitPass& pass, const LightData& frameLights)
{
    // Compares addresses, not contents: just the scene's own cube-map pass gets the separate
    // ambient.
    return &pass == &m_cubeMapPass ? MakeCubeMapLightData() : frameLights;
}

LightData HelloCreditsScene::MakeLightData()
{
    LightData lights = MakeCubeMapLightData();
    lights.m_ambientLightColor = m_ambient;
    return lights;
}

void HelloCreditsScene::Draw(const GameTime& gameTime)
{
    // Without an active camera nothing is drawn, and the window is not even cleared by this
    // method.
    if (!m_activeCamera)
        return;
    const double t = SceneTime(gameTime);
    Camera& camera = *m_activeCamera;

    // The cube map sees the set with its own, fading ambient light.
    if (m_sphere)
        m_cubeMapPass.Run(m_sphere->GetWorldPosition(), camera, MakeCubeMapLightData(), t);
    // Made once and shared by the mirror, the set, the glass and the particles, so they agree on
    // the lighting within a frame.
    const LightData lights = MakeLightData();

    BeginFrame(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // Mirror and shadow map are drawn before the scene pass opens, since the windows and the lit
    // models read them there.
    m_mirrorPass.Run(camera, lights, t);
    if (ShadowCamera* sunCamera = m_sun.GetShadowCamera(0))
        m_shadowPass.Run(*sunCamera, t);

    // Two exact reorderings save time: the SSAO chain runs just before the scene pass, and the sky
    // is drawn after the opaque models.
    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    BeginScenePass();
    m_setPass.Run(camera, lights, t);
    DrawSkybox();
    m_windowPass.Run(camera);
    // Applied after the set, sky and windows but before the glass, particles and text, so
    // occlusion does not darken those three.
    m_ssaoApply.Run();
    m_glassPass.Run(camera, lights, t);
    m_particlePass.Run(camera, lights);
    m_textPass.Run(camera.GetProjectionMatrix() * camera.GetViewMatrix());
    EndScenePass();

    // No depth of field and no heat here: the picture is copied as it is.
    m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
    float alpha = 0.0f;
    // Runs after the composition pass, so the black lies over the finished picture. Alpha grows
    // with time: a quarter of the way through the fade it is 0.25.
    if (FadeAlpha(gameTime.elapsed, m_sceneStartTime, &alpha))
        m_fadePass.Run(glm::vec4(0.0f, 0.0f, 0.0f, alpha));
}

} // namespace tav
