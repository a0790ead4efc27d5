#pragma once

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
class LitModelPass
{
public:
    /// program is a Blinn-Phong program ("blinnphong", "blinnphong animation ex", ...);
    /// normalMappedProgram its normal-mapped sibling, "" for a group that has none.
    LitModelPass(std::string program, ModelList models, std::string normalMappedProgram = "");

    void Initialize();
    /// Draws the models shown at scene time t into the bound target.
    void Run(Camera& camera, const LightData& lights, double sceneTime);

    const std::string& GetProgram() const { return m_program; }
    const ModelList& GetModels() const { return m_models; }
    const std::string& GetNormalMappedProgram() const { return m_normalMappedProgram; }

    /// What the last Run was handed: camera, lights, scene time, and the program it chose.
    const PassInput& GetReceived() const { return m_received; }

private:
    std::string m_program;
    ModelList m_models;
    std::string m_normalMappedProgram;
    std::shared_ptr<BlinnPhongShader> m_plain;
    std::shared_ptr<BlinnPhongNormalMapShader> m_normalMapped;
    PassInput m_received;
};

} // namespace tav
