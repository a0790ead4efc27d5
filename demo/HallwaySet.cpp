/*
 * Writes fixed poses, light values and particle ranges into objects the calling scene owns, and
 * builds the two things that depend on loaded models: the window mirror and the render targets.
 * MirrorFromWindows has to run before CreateHallwayTargets, because its result, null or not,
 * decides whether the mirror target is cleared there. No state is kept between calls.
 */
#include "demo/HallwaySet.h"

#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "demo/SceneObjects.h"
#include "effects/DustParticleSystem.h"
#include "effects/SmokeParticleSystem.h"
#include "engine/Log.h"
#include "scene/DirectionalLight.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/ShadowCamera.h"
#include "shading/MirrorPlane.h"
#include "shading/PlanarMirror.h"

namespace tav
{

namespace
{

// The table below reads these colours while it is initialised, so they must stay defined above it.
const glm::vec3 CEILING_DIFFUSE(0.5f, 0.5f, 1.0f);
const glm::vec3 CEILING_SPECULAR(0.5f, 0.0f, 1.0f);
constexpr float CEILING_LINEAR = 0.8f;
constexpr float CEILING_QUADRATIC = 1.4f;

// One mesh for each of the three points that span the mirror plane.
constexpr size_t WINDOW_MESHES_NEEDED = 3;

} // namespace

const PositionalLightRow HALLWAY_CEILING_LIGHTS[HALLWAY_CEILING_LIGHT_COUNT] = {
    {CEILING_DIFFUSE, CEILING_SPECULAR, CEILING_LINEAR, CEILING_QUADRATIC, {-15.423424f, 8.479271f, 27.543774f}},
    {CEILING_DIFFUSE, CEILING_SPECULAR, CEILING_LINEAR, CEILING_QUADRATIC, {-4.356562f, 8.586963f, 17.318775f}},
    {CEILING_DIFFUSE, CEILING_SPECULAR, CEILING_LINEAR, CEILING_QUADRATIC, {6.611166f, 8.523857f, 7.087483f}},
    {CEILING_DIFFUSE, CEILING_SPECULAR, CEILING_LINEAR, CEILING_QUADRATIC, {17.657349f, 8.473698f, -3.062068f}},
    {CEILING_DIFFUSE, CEILING_SPECULAR, CEILING_LINEAR, CEILING_QUADRATIC, {28.665071f, 8.473698f, -13.206421f}}};

void SetUpHallwaySun(DirectionalLight& sun)
{
    ShadowCamera* camera = sun.CreateShadowCamera(1024, 1024);
    camera->SetOrthogonalProjection(-30.0f, 30.0f, 10.6606f, -6.4046f, 29.252f, 117.7648f);
    camera->UpdateProjection();
    camera->SetName("dirLight ShadowCamera(0)");
    sun.SetPosition(glm::vec3(-17.491962f, 32.059147f, -42.187435f));
    sun.SetRotation(RotationFromColumns(glm::vec3(-0.923781f, 0.152099f, 0.35142f),
                                        glm::vec3(0.303213f, 0.851088f, 0.428674f),
                                        glm::vec3(-0.233886f, 0.502552f, -0.83232f)));
}

void PlaceHallwaySmoke(SmokeParticleSystem& smoke1, SmokeParticleSystem& smoke2)
{
    smoke1.SetPosition(glm::vec3(-6.801092f, 0.684f, 12.754629f));
    smoke1.SetRotation(RotationFromColumns(glm::vec3(-0.739879f, 0.004063f, 0.672723f),
                                           glm::vec3(0.000706f, 0.999984f, -0.005263f),
                                           glm::vec3(-0.672737f, -0.003419f, -0.739873f)));
    smoke2.SetPosition(glm::vec3(9.906902f, 0.500046f, -2.459651f));
    smoke2.SetRotation(RotationFromColumns(glm::vec3(-0.736593f, 0.0f, 0.676336f), glm::vec3(0.0f, 1.0f, 0.0f),
                                           glm::vec3(-0.676336f, 0.0f, -0.736593f)));
}

void FillHallwayDust(DustParticleSystem& dust)
{
    // With the normal distribution the two numbers are mean and deviation, not limits: roughly a
    // third of the particles lie further than 50 from the origin in x.
    dust.RandomizeX(0.0f, 50.0f, DustParticleSystem::Distribution_Normal);
    dust.RandomizeY(0.0f, 40.0f, DustParticleSystem::Distribution_Normal);
    dust.RandomizeZ(0.0f, 30.0f, DustParticleSystem::Distribution_Normal);
    dust.RandomizeScalar2(0.3f, 0.8f);
    dust.RandomizeScalar1(0.01f, 0.07f);
    dust.SetTexture(ResourceManager::GetInstance().GetTexture("Steam A"));
    // Comes last because it uploads the values drawn above.
    dust.CreateBuffers();
}

std::shared_ptr<PlanarMirror> MirrorFromWindows(const char* sceneName, GameModel* windows)
{
    if (!windows)
        return nullptr;
    const size_t meshes = windows->GetGameMeshes().size();
    if (meshes < WINDOW_MESHES_NEEDED)
    {
        LogWarning("%s: \"hallway windows\" has %zu meshes, the mirror plane needs %zu; the windows mirror nothing",
                   sceneName, meshes, WINDOW_MESHES_NEEDED);
        return nullptr;
    }
    // World positions are read once, here. The windows must already hang on the turned hallway,
    // and moving them later does not move the mirror.
    const MirrorPlane plane = PlaneFromPoints(windows->GetGameMesh(0)->GetVertexWorldPosition(0),
                                              windows->GetGameMesh(1)->GetVertexWorldPosition(2),
                                              windows->GetGameMesh(2)->GetVertexWorldPosition(1));
    // The exact comparison works because a zero normal is the mark for points that span no plane,
    // not a rounded result.
    if (plane.unitNormal == glm::dvec3(0.0))
        return nullptr;
    return std::make_shared<PlanarMirror>(plane);
}

void CreateHallwayTargets(SceneTargets& targets, SceneTarget own, const std::shared_ptr<PlanarMirror>& mirror,
                          const CubeMapSettings& cube)
{
    // The first five targets are common to the hallway scenes; the cube settings matter when own
    // is the cube map.
    targets.Create(
        {SceneTarget::Scene, SceneTarget::Mirror, SceneTarget::NormalDepth, SceneTarget::Ssao, SceneTarget::Blur, own},
        cube);
    RenderTexture* target = targets.GetMirrorRT();
    // With a mirror there is nothing to do here, and without a target there is nothing to clear.
    if (mirror || !target)
        return;
    // The target has to be bound for the clear to reach it, and is unbound so that later drawing
    // does not land in it.
    target->Bind();
    target->Clear();
    target->Unbind();
}

} // namespace tav
