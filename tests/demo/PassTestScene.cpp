/*
 * Builds the small world that the pass tests draw: OBJ meshes generated as text, one-time loading
 * of programs, and a scene that owns one of each pass. The constructor wires the passes to the
 * addresses of model pointers that are still null; InitializeScene then creates the models, the
 * render targets and, last, initializes the passes. Draw runs the passes in frame order, from the
 * off-screen pictures through the scene target to the window. FinalizeScene frees what
 * InitializeScene made and needs the GL context to be still there.
 */
#include "tests/demo/PassTestScene.h"

#include "assets/Model.h"
#include "assets/ModelFlags.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/ShaderCatalogue.h"
#include "demo/TextureCatalogue.h"
#include "effects/Text.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "shading/MirrorPlane.h"
#include "shading/PlanarMirror.h"
#include "tests/support/TestPaths.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tav
{

namespace
{
// The eight corners come from three nested loops and are shared by the six faces, which differ in
// their normal index. Corner (0.5, -0.5, 0.5), for example, is written as the sixth "v" line: 4 +
// 0 + 1 + 1.
std::string CubeObj()
{
    std::ostringstream obj;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2)
                obj << "v " << 0.5 * x << " " << 0.5 * y << " " << 0.5 * z << "\n";
    obj << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // The normals stand in the same order as the rows of faces, so that face f can name its normal
    // as f + 1.
    obj << "vn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\nvn 0 0 1\nvn 0 0 -1\n";
    // Vertex index = 4 * (x > 0) + 2 * (y > 0) + (z > 0) + 1; faces counter-clockwise from outside.
    const int faces[6][4] = {{5, 7, 8, 6}, {1, 2, 4, 3}, {3, 4, 8, 7}, {1, 5, 6, 2}, {2, 6, 8, 4}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f)
    {
        const int* q = faces[f];
        // Each face is cut along the diagonal from q[0] to q[2]. Face 0 becomes 5/1/1 7/2/1 8/3/1
        // and 5/1/1 8/3/1 6/4/1; both triangles keep the row's winding, which back-face culling
        // depends on.
        obj << "f " << q[0] << "/1/" << f + 1 << " " << q[1] << "/2/" << f + 1 << " " << q[2] << "/3/" << f + 1 << "\n";
        obj << "f " << q[0] << "/1/" << f + 1 << " " << q[2] << "/3/" << f + 1 << " " << q[3] << "/4/" << f + 1 << "\n";
    }
    return obj.str();
}

std::string QuadObj()
{
    return "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
           "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";
}

std::string SphereObj()
{
    // The grid has 13 rows of 17 vertices. The last column repeats the positions of the first,
    // because the seam needs the texture coordinate 0 on one side and 1 on the other.
    const int rings = 12;
    const int segments = 16;
    std::ostringstream obj;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s)
        {
            const double theta = M_PI * r / rings;
            const double phi = 2.0 * M_PI * s / segments;
            const double x = std::sin(theta) * std::cos(phi);
            const double y = std::cos(theta);
            // The minus sign makes growing phi turn so that the triangles a, b, d and b, c, d
            // below come out counter-clockwise from outside. Without it culling would show the
            // sphere's inside.
            const double z = -std::sin(theta) * std::sin(phi);
            obj << "v " << x << " " << y << " " << z << "\nvn " << x << " " << y << " " << z << "\nvt "
                << double(s) / segments << " " << 1.0 - double(r) / rings << "\n";
        }
    // OBJ indices start at 1, and a row holds segments + 1 vertices: index(1, 0) is 18. Position,
    // normal and texture coordinate are written together, so one number serves for all three.
    auto index = [&](int r, int s) { return r * (segments + 1) + s + 1; };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const int a = index(r, s), b = index(r + 1, s), c = index(r + 1, s + 1), d = index(r, s + 1);
            // At the first ring a and d are the same point, the pole, and at the last ring b and c
            // are. The triangle without area is left out there, which leaves 352 triangles instead
            // of 384.
            if (r != 0)
                obj << "f " << a << "/" << a << "/" << a << " " << b << "/" << b << "/" << b << " " << d << "/" << d
                    << "/" << d << "\n";
            if (r != rings - 1)
                obj << "f " << b << "/" << b << "/" << b << " " << c << "/" << c << "/" << c << " " << d << "/" << d
                    << "/" << d << "\n";
        }
    return obj.str();
}

/// tangents: also the tangent space, so that the normal-mapped programs can draw the mesh.
std::shared_ptr<Model> LoadObj(const std::string& dir, const std::string& name, const std::string& text,
                               bool tangents = false)
{
    const std::string path = dir + "/" + name + ".obj";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Model::Load opens it. The folder must exist already. A failed load comes back as a null
    // pointer, which the fixture asserts on.
    std::ofstream(path) << text;
    std::shared_ptr<Model> model = Model::Load(path, glm::mat4(1.0f), tangents ? MOLF_calcTangentSpace : 0);
    if (model)
    {
        model->GenerateVAOs(VertexData_Position);
        // With tangents the mesh's own vertex array holds them; the plain programs need one without.
        if (tangents)
            model->GenerateVAOs(VertexData_Position | VertexData_Normal | VertexData_Tex2D);
    }
    return model;
}

/// Lights the model by its emissive colour alone, so that no texture is needed.
void Glow(GameModel* model, const glm::vec3& color)
{
    // Both a missing model and a mesh without a material are passed over, so the caller need not
    // check either.
    if (!model)
        return;
    for (GameMesh* mesh : model->GetGameMeshes())
        if (mesh->m_material)
        {
            mesh->m_material->m_emissiveColor = color;
            mesh->m_material->m_diffuseColor = glm::vec4(color, 1.0f);
        }
}
} // namespace

void LoadPassPrograms()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work starts, so there is one attempt per process: when the data folder cannot
    // be entered, later calls return without trying again.
    loaded = true;
    char previous[4096];
    if (!getcwd(previous, sizeof(previous)))
        previous[0] = 0;
    // The texture path below is relative, so the data folder has to be the working directory while
    // loading. The previous directory is entered again at the end, unless getcwd could not tell
    // it.
    if (chdir(DataDir().c_str()) == 0)
    {
        LoadCatalogueShaderPrograms();
        LoadCatalogueFonts();
        ResourceManager& resources = ResourceManager::GetInstance();
        std::shared_ptr<Texture> white = Texture::LoadTexture2D("textures/white.tga", 0x2, GL_BGR, GL_SRGB);
        resources.AddTexture("white", white);
        resources.AddTexture("Steam A", white);
        if (previous[0] && chdir(previous) != 0)
            return;
    }
}

// The cube alone gets tangents, because the box made from it is what the lit-model pass draws with
// normal mapping. A mesh that fails to load leaves its pointer null here.
TestMeshes TestMeshes::Make(const std::string& dir)
{
    TestMeshes meshes;
    meshes.cube = LoadObj(dir, "cube", CubeObj(), true);
    meshes.quad = LoadObj(dir, "quad", QuadObj());
    meshes.sphere = LoadObj(dir, "sphere", SphereObj());
    return meshes;
}

// The lists take the addresses of m_box, m_wall and the others, not their values: the models do
// not exist before InitializeScene, and a list holding copies made here would keep null pointers.
// The two composition passes differ in their settings: one adds depth of field for scene times
// after 37, the other makes a plain copy.
PassTestScene::PassTestScene(const TestMeshes& meshes)
    : SceneBase(100, SmokeSettings(), SmokeSettings()), m_meshes(meshes),
      m_sun(0.8f, 0.8f, glm::vec3(0.3f, -1.0f, -0.4f)),
      m_ssaoPass(m_targets, ModelList{}, ModelList{&m_box, &m_wall, &m_heatSphere}), m_ssaoApply(m_targets),
      m_shadowPass(m_frameState, 1.1f, 4.0f, ModelList{}, ModelList{&m_box, &m_wall, &m_heatSphere}),
      m_heatMaskPass(m_targets, m_frameState, m_heatSphere, ModelList{&m_box}, ModelList{}),
      m_mirrorPass(m_targets, m_planarMirror, m_windows, ModelList{}, ModelList{&m_wall}, {&m_smoke1}),
      m_litCubeMapPass(m_targets, m_frameState, CubeMapPass::Kind::Lit, ModelList{}, ModelList{&m_box, &m_wall}),
      m_unlitCubeMapPass(m_targets, m_frameState, CubeMapPass::Kind::Unlit, ModelList{}, ModelList{&m_box, &m_wall}),
      m_glassPass(m_targets, "blinnphong ex", ModelList{&m_box}, ModelList{&m_glassBall}, true),
      m_godRayMaskPass(m_targets, m_skybox,
                       {ColoredModels{ModelList{&m_wall}, glm::vec4(10, 33, 54, 255) / 255.0f},
                        ColoredModels{ModelList{&m_box}, glm::vec4(0, 0, 0, 1)}},
                       {}),
      m_godRayPass(m_targets),
      m_compositionPass(m_targets, m_focusObject, CompositionSettings{TimeWindow::After(37.0), false}),
      m_plainCopyPass(m_targets, m_focusObject, CompositionSettings{TimeWindow::Never(), true}),
      m_windowPass(m_targets, m_windows), m_particlePass("smoke particles", {&m_smoke1}, "dust particles", &m_dust),
      m_litModelPass("blinnphong", ModelList{&m_box}, "blinnphong nm"), m_solidColorPass(ModelList{&m_box}),
      m_overlayPass("white"), m_textPass({&m_titleText})
{
    m_fetchesSkybox = false;
    m_sun.CreateShadowCamera(256, 256)->SetOrthogonalProjection(-10, 10, 10, -10, 1, 40);
    m_sun.SetPosition(glm::vec3(-6.0f, 15.0f, 0.0f));
    // The sun aims at the box's centre from about 16.8 units away, inside the depth range of 1 to
    // 40. The box therefore lands in the middle of the 256 x 256 shadow map, where a test reads
    // texel (128, 128).
    m_sun.LookAt(glm::vec3(-1.5f, 0.0f, -6.0f));
    m_focusObject.SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
    // Twenty entries make 19 the last index, which the splatter test counts on. The two vectors
    // must keep the same length.
    m_bloodSplatterPass.SetSplatters(std::vector<GLuint>(20, 0), std::vector<double>(20, 0.1), 51.0);
}

PassTestScene::~PassTestScene() = default;

// The order matters: the mirror plane is taken from the placed window pane, the title and the dust
// need the font and texture that LoadPassPrograms registered, and the passes are initialized once
// models and targets exist.
void PassTestScene::InitializeScene(DerEngine*)
{
    m_heatSphere = GameModel::Create(m_meshes.sphere, true);
    m_heatSphere->SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
    Glow(m_heatSphere, glm::vec3(0.0f, 0.0f, 1.0f));

    m_box = GameModel::Create(m_meshes.cube, true);
    m_box->SetPosition(glm::vec3(-1.5f, 0.0f, -6.0f));
    m_box->m_scale = glm::vec3(3.0f, 3.0f, 1.0f);
    // The scale is written straight into the field, so the version is counted up by hand to mark
    // the change. The box now spans x from -3 to 0, and its right edge cuts the picture, and the
    // heat sphere behind it, in half.
    m_box->m_version++;
    Glow(m_box, glm::vec3(0.0f, 1.0f, 0.0f));

    // The wall behind the camera faces the mirror.
    m_wall = GameModel::Create(m_meshes.quad, true);
    m_wall->SetPosition(glm::vec3(0.0f, 0.0f, 6.0f));
    // The quad faces +z; half a turn makes the wall at z = 6 face the camera and the pane.
    // Unturned, its front would point away from both.
    m_wall->RotateY(180.0f);
    m_wall->SetScale(8.0f);
    Glow(m_wall, glm::vec3(1.0f, 0.0f, 0.0f));

    m_windows = GameModel::Create(m_meshes.quad, false);
    m_windows->SetPosition(glm::vec3(0.0f, 0.0f, -4.0f));
    GameMesh* pane = m_windows->GetGameMesh(0);
    // Three world positions fix the mirror plane, here z = -4. They are read after SetPosition,
    // since the plane is not updated when the pane moves later.
    m_planarMirror = std::make_shared<PlanarMirror>(PlaneFromPoints(
        pane->GetVertexWorldPosition(0), pane->GetVertexWorldPosition(1), pane->GetVertexWorldPosition(2)));

    m_glassBall = GameModel::Create(m_meshes.sphere, false);
    m_glassBall->SetPosition(glm::vec3(2.0f, 0.0f, -8.0f));

    // The dust cloud left of the box, small enough to stay clear of the box's outline.
    m_dust.RandomizeX(-4.0f, 0.3f, DustParticleSystem::Distribution_Normal);
    m_dust.RandomizeY(2.5f, 0.3f, DustParticleSystem::Distribution_Normal);
    m_dust.RandomizeZ(-8.0f, 0.3f, DustParticleSystem::Distribution_Normal);
    m_dust.RandomizeScalar1(0.1f, 0.15f);
    m_dust.RandomizeScalar2(0.0f, 0.0f);
    m_dust.SetTexture(ResourceManager::GetInstance().GetTexture("white"));
    m_dust.CreateBuffers();

    m_titleText = std::make_unique<Text>("MORVANE", ResourceManager::GetInstance().GetFont("consolas bold"));
    m_titleText->SetPosition(glm::vec3(-1.5f, 0.0f, -5.0f));
    m_titleText->SetScale(1.0f);
    // A plain pointer for the tests; m_titleText stays the owner, and FinalizeScene clears this
    // one before it frees the text.
    m_title = m_titleText.get();

    m_targets.Create({SceneTarget::Scene, SceneTarget::Mirror, SceneTarget::NormalDepth, SceneTarget::Ssao,
                      SceneTarget::Blur, SceneTarget::HeatMask, SceneTarget::GodRayMask, SceneTarget::CubeMap},
                     CubeMapSettings{64, glm::vec4(0.2f, 0.2f, 0.8f, 1.0f), ""});
    // Gives the shadow map the far depth, so that nothing is in shade before the shadow-map pass
    // has run for the first time.
    ShadowMapPass::ClearShadowMaps(m_sun);

    m_ssaoPass.Initialize();
    m_ssaoApply.Initialize();
    m_shadowPass.Initialize();
    m_heatMaskPass.Initialize();
    m_mirrorPass.Initialize();
    m_litCubeMapPass.Initialize();
    m_unlitCubeMapPass.Initialize();
    m_glassPass.Initialize();
    m_godRayMaskPass.Initialize();
    m_godRayPass.Initialize();
    m_bloodSplatterPass.Initialize();
    m_compositionPass.Initialize();
    m_plainCopyPass.Initialize();
    m_windowPass.Initialize();
    m_particlePass.Initialize();
    m_litModelPass.Initialize();
    m_solidColorPass.Initialize();
    m_overlayPass.Initialize();
    m_textPass.Initialize();
}

std::vector<std::pair<GameObject*, std::string>> PassTestScene::EditableObjects()
{
    return {{&m_demoCamera, "Demo Cam"},
            {m_quakeCamera.get(), "Quake Cam"},
            {&m_focusObject, "Focus GameObject"},
            {&m_sun, "Directional Light"}};
}

// Runs while the GL context is still alive, because the fixture finalizes the scene before its
// base class tears down. The models go in the reverse order of their creation.
void PassTestScene::FinalizeScene(DerEngine*)
{
    m_title = nullptr;
    m_titleText.reset();
    m_dust.DeleteBuffers();
    m_planarMirror.reset();
    GameModel::Delete(m_glassBall);
    GameModel::Delete(m_windows);
    GameModel::Delete(m_wall);
    GameModel::Delete(m_box);
    GameModel::Delete(m_heatSphere);
}

// The sun is entered twice, as a directional light and as the owner of the shadow slot. The time
// is not used, so tests may build the lights once and reuse them.
LightData PassTestScene::MakeLightData(const GameTime&)
{
    LightData lights;
    lights.m_ambientLightColor = m_ambient;
    lights.AddDirectionalLight(&m_sun);
    lights.SetDirectionalLightShadow(&m_sun);
    return lights;
}

// First come the passes that fill targets of their own, then those between BeginScenePass and
// EndScenePass that draw into the scene target, then those that draw to the window from it. A pass
// that reads a target must stay after the one that fills it: the panes after the mirror pass, the
// glass after the cube map, the god rays after their mask, the composition after the heat mask.
// The unlit cube-map pass and the plain copy are not part of the frame; tests run them directly.
void PassTestScene::Draw(const GameTime& gameTime)
{
    const double t = SceneTime(gameTime);
    Camera& camera = *m_activeCamera;
    m_ssaoPass.Run(camera, t, m_noiseTexture, m_total_strength, m_area, m_falloff, m_radius);
    BeginFrame(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    LightData lights = MakeLightData(gameTime);
    m_litCubeMapPass.Run(m_glassBall->GetWorldPosition(), camera, lights, t);
    m_mirrorPass.Run(camera, lights, t);
    m_heatMaskPass.Run(camera, t);
    m_shadowPass.Run(*m_sun.GetShadowCamera(0), t);
    m_godRayMaskPass.Run(camera, t);
    BeginScenePass();
    m_litModelPass.Run(camera, lights, t);
    m_solidColorPass.Run(camera, t, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    DrawSkybox();
    m_windowPass.Run(camera);
    m_glassPass.Run(camera, lights, t);
    m_ssaoApply.Run();
    m_particlePass.Run(camera, lights);
    m_textPass.Run(camera.GetProjectionMatrix() * camera.GetViewMatrix());
    m_godRayPass.Run(camera, glm::vec3(0.0f, 5.0f, -20.0f), m_targets.GetSceneRT());
    EndScenePass();
    m_compositionPass.Run(gameTime, camera, m_heatFactor, t);
    m_bloodSplatterPass.Run(t);
    m_overlayPass.Run(glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
}

} // namespace tav
