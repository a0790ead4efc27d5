#pragma once

#include "scene/TimedMotion.h"

#include <glm/glm.hpp>

namespace tav
{

/// Moves the target along a quadratic Bezier curve between the start and end time.
class QuadraticBezierMotion : public TimedMotion
{
public:
    QuadraticBezierMotion(GameObject* target, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                          double startTime, double endTime);

    void Update(const GameTime& gameTime) override;
    void SetEasing(EasingFunction easing) { m_easing = std::move(easing); }
    /// The curve point at eased time s.
    glm::vec3 Evaluate(float s) const;

    glm::vec3 m_p0, m_p1, m_p2;
    EasingFunction m_easing = IdentityEasing;
};

} // namespace tav
