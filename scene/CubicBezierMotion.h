#pragma once

#include "scene/TimedMotion.h"

#include <glm/glm.hpp>

namespace tav
{

/// Moves the target along a cubic Bezier curve between the start and end time.
class CubicBezierMotion : public TimedMotion
{
public:
    CubicBezierMotion(GameObject* target, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                      const glm::vec3& p3, double startTime, double endTime);

    void Update(const GameTime& gameTime) override;
    /// The curve point at eased time s.
    glm::vec3 Evaluate(float s) const;

    glm::vec3 m_p0, m_p1, m_p2, m_p3;
    EasingFunction m_easing = IdentityEasing; ///< no setter: always the identity
};

} // namespace tav
