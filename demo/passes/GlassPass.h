#pragma once

#include "demo/passes/LitPass.h"
#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tav
{

class BlinnPhongShader;
class Camera;
class GlasBlinnPhongShader;
class LightData;
class SceneTargets;

/// The glass pass: the opaque parts of a glass object lit as usual, then the glass itself with
/// "glasBlinnPhong" reflecting and refracting m_cubeMapRT, added onto what lies behind it (or
/// drawn over it without blending). Runs while the scene target is bound.
class GlassPass : public LitPass
{
public:
    /// opaqueProgram names the Blinn-Phong program of the opaque models.
    /// The glass models are named to the targets as the models that show the cube target.
    GlassPass(SceneTargets& targets, std::string opaqueProgram, ModelList opaque, ModelList glass, bool additive,
              float refractionPower = 1.4f);
    ~GlassPass();
    GlassPass(const GlassPass&) = delete;
    GlassPass& operator=(const GlassPass&) = delete;

    /// Fetches the programs by name (the opaque one only when there are opaque models).
    void Initialize();
    /// Leaves blending off.
    void Run(Camera& camera, const LightData& lights, double sceneTime);
    /// The same draws seen through the given matrices from the given eye (a mirror's reflected
    /// view: the mirrored projection, the reflected view and the reflected camera position). The
    /// targets learn that the cube target is seen through another view than the camera.
    void RunWithView(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye, const LightData& lights,
                     double sceneTime);

    /// The opaque models' and the glass's programs with the lights handed.
    void ReportLitDraws(double sceneTime, const LightData& handed, LitDraws& draws) const override;

    const std::string& GetOpaqueProgram() const { return m_opaqueProgram; }
    const ModelList& GetOpaque() const { return m_opaque; }
    const ModelList& GetGlass() const { return m_glass; }
    bool GetAdditive() const { return m_additive; }
    float GetRefractionPower() const { return m_refractionPower; }

    /// What the last Run was handed (camera, lights, scene time), with the glass program and the
    /// cube target it samples; and the same of the last RunWithView (no camera), with its eye.
    const PassInput& GetReceived() const { return m_received; }
    const PassInput& GetReceivedWithView() const { return m_receivedWithView; }
    const glm::vec3& GetReceivedEye() const { return m_receivedEye; }

private:
    /// Draws the opaque models and the glass, the glass sampling cubeMap.
    void Draw(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye, const LightData& lights,
              double sceneTime, RenderTexture* cubeMap);
    /// Records what a Run is given, with the cube target it hands the glass draw.
    void Note(PassInput& input, const Camera* camera, const LightData& lights, double sceneTime,
              const RenderTexture* cubeMap) const;

    SceneTargets& m_targets;
    std::string m_opaqueProgram;
    ModelList m_opaque;
    ModelList m_glass;
    bool m_additive;
    float m_refractionPower;
    std::shared_ptr<BlinnPhongShader> m_blinnPhong;
    std::shared_ptr<GlasBlinnPhongShader> m_glassShader;
    PassInput m_received;
    PassInput m_receivedWithView;
    glm::vec3 m_receivedEye{0.0f};
};

} // namespace tav
