#pragma once

#include "demo/SceneBase.h"
#include "demo/passes/BloodSplatterPass.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/CubeMapPass.h"
#include "demo/passes/GlassPass.h"
#include "demo/passes/GodRayMaskPass.h"
#include "demo/passes/GodRayPass.h"
#include "demo/passes/HeatMaskPass.h"
#include "demo/passes/LitModelPass.h"
#include "demo/passes/MirrorPass.h"
#include "demo/passes/OverlayPass.h"
#include "demo/passes/ParticlePass.h"
#include "demo/passes/ShadowMapPass.h"
#include "demo/passes/SolidColorPass.h"
#include "demo/passes/SsaoApplyPass.h"
#include "demo/passes/SsaoPass.h"
#include "demo/passes/TextPass.h"
#include "demo/passes/WindowPanePass.h"
#include "scene/DirectionalLight.h"
#include "scene/LightData.h"

#include <memory>
#include <string>

namespace tav
{

class Model;
class PlanarMirror;
class Text;

/// Builds the catalogue's programs and fonts once per test executable (from the build's data
/// folder), and a white texture under "white" and "Steam A" for the overlays and particles.
void LoadPassPrograms();

/// Tiny generated meshes written as OBJ files and loaded with Model.
struct TestMeshes
{
    /// Writes and loads the meshes (with the vertex arrays the passes draw) into dir.
    static TestMeshes Make(const std::string& dir);

    std::shared_ptr<Model> cube;   ///< the unit cube around the origin
    std::shared_ptr<Model> quad;   ///< x, y in -1..1 at z = 0, front face towards +z
    std::shared_ptr<Model> sphere; ///< radius 1 around the origin
};

/// A small scene of its own for the pass tests: camera at the origin looking along -z, a heat
/// sphere at z = -10 half hidden by a black box, a window pane at z = -4 mirroring a red wall
/// behind the camera, a directional light with a shadow map, the smoke and dust systems and a
/// title text in front of the box. Its Draw runs every pass.
class PassTestScene : public SceneBase
{
public:
    explicit PassTestScene(const TestMeshes& meshes);
    ~PassTestScene() override;

    const char* GetName() override { return "PassTestScene"; }
    double GetDuration() override { return 100.0; }
    void Draw(const GameTime& gameTime) override;

    LightData MakeLightData(const GameTime& gameTime);
    /// The scene's particle systems, for the particle tests.
    SmokeParticleSystem& Smoke() { return m_smoke1; }
    DustParticleSystem& Dust() { return m_dust; }

    const TestMeshes& m_meshes;
    GameModel* m_box = nullptr;
    GameModel* m_wall = nullptr;
    GameModel* m_windows = nullptr;
    GameModel* m_glassBall = nullptr;
    Text* m_title = nullptr;
    std::shared_ptr<PlanarMirror> m_planarMirror;
    DirectionalLight m_sun;

    SsaoPass m_ssaoPass;
    SsaoApplyPass m_ssaoApply;
    ShadowMapPass m_shadowPass;
    HeatMaskPass m_heatMaskPass;
    MirrorPass m_mirrorPass;
    CubeMapPass m_litCubeMapPass;
    CubeMapPass m_unlitCubeMapPass;
    GlassPass m_glassPass;
    GodRayMaskPass m_godRayMaskPass;
    GodRayPass m_godRayPass;
    BloodSplatterPass m_bloodSplatterPass;
    CompositionPass m_compositionPass;
    CompositionPass m_plainCopyPass;
    WindowPanePass m_windowPass;
    ParticlePass m_particlePass;
    LitModelPass m_litModelPass;
    SolidColorPass m_solidColorPass;
    OverlayPass m_overlayPass;
    TextPass m_textPass;

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;

private:
    std::unique_ptr<Text> m_titleText;
};

} // namespace tav
