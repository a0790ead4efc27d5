#pragma once

#include "demo/passes/LitPass.h"
#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <memory>
#include <string>

namespace tav
{

class BlinnPhongNormalMapShader;
class BlinnPhongShader;
class Camera;
class LightData;

/// A group of models lit by the frame's lights with one Blinn-Phong program, or with its
/// normal-mapped sibling while the registry's normal-mapping switch is on.
class LitModelPass : public LitPass
{
public:
    /// Whether the sun's shadow map shades the group.
    enum class Sun
    {
        Shadowed,   ///< the frame's lights as they are
        Unshadowed, ///< the sun lights the group in full: its slot is kept but does not shade
        /// The map shades the group where it reaches, and outside it the sun lights the group in
        /// full (ShadowSlot::m_litBeyond): for models that leave the sun's box only for the start
        /// room, which the sun lights unshadowed. Where the whole group stands inside the box,
        /// this draws what Shadowed draws.
        LitBeyondItsBox,
    };

    /// program is a Blinn-Phong program ("blinnphong", "blinnphong animation ex", ...);
    /// normalMappedProgram its normal-mapped sibling, "" for a group that has none.
    LitModelPass(std::string program, ModelList models, std::string normalMappedProgram = "", Sun sun = Sun::Shadowed);

    void Initialize();
    /// Draws the models shown at scene time t into the bound target.
    void Run(Camera& camera, const LightData& lights, double sceneTime);

    const std::string& GetProgram() const { return m_program; }
    const ModelList& GetModels() const { return m_models; }
    const std::string& GetNormalMappedProgram() const { return m_normalMappedProgram; }
    Sun GetSun() const { return m_sun; }

    /// The lights the group is drawn with in a frame handed these: the same, with the sun's slot
    /// not shading for an unshadowed sun, and lighting what lies outside its map for a sun lit
    /// beyond its box (both through uniforms: the program variant stays the shadowed one).
    LightData LightsFor(const LightData& frameLights) const;
    /// Both programs (the normal-mapping switch may change from one frame to the next), each with
    /// LightsFor(handed); nothing for a group without models.
    void ReportLitDraws(double sceneTime, const LightData& handed, LitDraws& draws) const override;

    /// What the last Run was handed: camera, lights (as handed, before LightsFor), scene time, and
    /// the program it chose.
    const PassInput& GetReceived() const { return m_received; }

private:
    std::string m_program;
    ModelList m_models;
    std::string m_normalMappedProgram;
    Sun m_sun;
    std::shared_ptr<BlinnPhongShader> m_plain;
    std::shared_ptr<BlinnPhongNormalMapShader> m_normalMapped;
    PassInput m_received;
};

} // namespace tav
