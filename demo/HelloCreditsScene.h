#pragma once

#include "demo/SceneBase.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/CubeMapPass.h"
#include "demo/passes/GlassPass.h"
#include "demo/passes/LitModelPass.h"
#include "demo/passes/MirrorPass.h"
#include "demo/passes/OverlayPass.h"
#include "demo/passes/ParticlePass.h"
#include "demo/passes/ShadowMapPass.h"
#include "demo/passes/SsaoApplyPass.h"
#include "demo/passes/SsaoPass.h"
#include "demo/passes/TextPass.h"
#include "demo/passes/WindowPanePass.h"
#include "scene/DirectionalLight.h"
#include "scene/LightData.h"
#include "scene/PositionalLight.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tav
{

class Font;
class PlanarMirror;
class Text;

/// The last scene: the camera swings through the hallway around a glass sphere that mirrors its
/// surroundings from a cube map, the credits rise through the picture, the lights fade during
/// the first 24 s and the picture fades to black over the last 10 s.
class HelloCreditsScene : public SceneBase
{
public:
    static constexpr double DURATION = 70.0;

    HelloCreditsScene();
    ~HelloCreditsScene() override;

    const char* GetName() override { return "HelloCreditsScene"; }
    double GetDuration() override { return DURATION; }
    void Draw(const GameTime& gameTime) override;

    /// The credits, line by line.
    static std::string CreditsText();
    /// The black overlay's alpha at this elapsed time; false while no overlay is drawn (outside
    /// 60 < t < 70).
    static bool FadeAlpha(double elapsed, double sceneStartTime, float* alpha);

    /// This frame's lights with the given ambient colour.
    LightData MakeLightData(const glm::vec3& ambient);

    const glm::vec3& GetCubeMapAmbient() const { return m_cubeMapAmbient; }
    const glm::vec3& GetAmbient() const { return m_ambient; }
    const DirectionalLight& GetSun() const { return m_sun; }
    Text* GetCreditsText() const { return m_creditsText.get(); }
    GameModel* GetSphere() const { return m_sphere; }

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;
    void StartScript(DerEngine* engine, const GameTime& gameTime) override;
    void UpdateScene(const GameTime& gameTime) override;

private:
    GameModel* m_hallway = nullptr;
    GameModel* m_hallwayWindows = nullptr;
    GameModel* m_sphere = nullptr;
    GameModel* m_startRoom = nullptr;
    GameModel* m_bigDoorA = nullptr;
    GameModel* m_smallDoorA = nullptr;
    GameModel* m_bigDoorB = nullptr;
    GameModel* m_smallDoorB = nullptr;

    glm::vec3 m_cubeMapAmbient{0.0f};
    DirectionalLight m_sun;
    PositionalLight m_lamp;

    std::unique_ptr<Text> m_creditsText;
    std::shared_ptr<Font> m_textFont;
    std::shared_ptr<PlanarMirror> m_planarMirror;
    GameObject m_lookTarget;

    float m_ambientLevel = 0.04f;
    float m_cubeMapAmbientLevel = 0.1f;
    float m_sunDiffuseLevel = 1.0f;
    float m_sunSpecularLevel = 1.0f;

    SsaoPass m_ssaoPass;
    SsaoApplyPass m_ssaoApply;
    CubeMapPass m_cubeMapPass;
    MirrorPass m_mirrorPass;
    ShadowMapPass m_shadowPass;
    LitModelPass m_setPass;
    WindowPanePass m_windowPass;
    GlassPass m_glassPass;
    ParticlePass m_particlePass;
    TextPass m_textPass;
    CompositionPass m_compositionPass;
    OverlayPass m_fadePass;
};

} // namespace tav
