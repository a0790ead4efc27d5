#pragma once

#include "scene/TimedMotion.h"

#include <glm/glm.hpp>

namespace tav
{

/// Moves the target on a straight line from one point to another between the start and end time.
class StraightMotion : public TimedMotion
{
public:
    StraightMotion(GameObject* target, const glm::vec3& from, const glm::vec3& to, double startTime, double endTime);

    void Update(const GameTime& gameTime) override;
    void SetEasing(EasingFunction easing) { m_easing = std::move(easing); }

    glm::vec3 m_from, m_to;
    EasingFunction m_easing = IdentityEasing;
};

} // namespace tav
