#pragma once

#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class Camera;
class SimpleColorShader;

/// Models drawn unlit in one flat colour with "simpleColor" in the main pass (a signal lamp).
class SolidColorPass
{
public:
    explicit SolidColorPass(ModelList models);

    void Initialize();
    /// Draws the models shown at scene time t into the bound target in the given colour.
    void Run(Camera& camera, double sceneTime, const glm::vec4& color);

    const ModelList& GetModels() const { return m_models; }

    /// What the last Run was handed: camera and scene time, with the colour apart.
    const PassInput& GetReceived() const { return m_received; }
    const glm::vec4& GetReceivedColor() const { return m_receivedColor; }

private:
    ModelList m_models;
    std::shared_ptr<SimpleColorShader> m_simpleColor;
    PassInput m_received;
    glm::vec4 m_receivedColor{0.0f};
};

} // namespace tav
