#pragma once

#include "scene/TimedMotion.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <random>

namespace tav
{

/// Shakes the target around its world position at random offsets along its look, up and right
/// axes, then puts it back exactly. The target is expected to have no parent.
class WildShakeMotion : public TimedMotion
{
public:
    /// The end time is start + (shakes + 1) x 0.025 s; the sigmas are the deviations of the
    /// offsets along the right, up and look axes.
    WildShakeMotion(GameObject* target, uint32_t shakes, double startTime, float sigmaSide, float sigmaUp,
                    float sigmaLook);

    void Update(const GameTime& gameTime) override;
    /// Restarts the random offsets from a fixed seed (tests).
    void Seed(uint32_t seed) { m_engine.seed(seed); }
    MotionState GetState(const GameTime&) override { return m_state; }

    static constexpr double SHAKE_INTERVAL = 0.025;

    MotionState m_state = MotionState_Waiting;
    uint32_t m_shakes = 0;
    glm::vec3 m_savedPosition{0.0f};
    std::function<float(double u)> m_intensity;

private:
    void Shake(double u);

    float m_sigmaSide = 0.0f;
    float m_sigmaUp = 0.0f;
    float m_sigmaLook = 0.0f;
    std::mt19937 m_engine;
    // Standard normals scaled by the sigmas: a deviation of 0 is then allowed.
    std::normal_distribution<float> m_side{0.0f, 1.0f};
    std::normal_distribution<float> m_up{0.0f, 1.0f};
    std::normal_distribution<float> m_look{0.0f, 1.0f};
};

} // namespace tav
