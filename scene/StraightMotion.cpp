/*
 * Blends the target's position between two end points, using the normalised time from TakeStep
 * after the easing has shaped it.
 */
#include "scene/StraightMotion.h"

#include "scene/GameObject.h"

namespace tav
{

StraightMotion::StraightMotion(GameObject* target, const glm::vec3& from, const glm::vec3& to, double startTime,
                               double endTime)
    : TimedMotion(target, startTime, endTime), m_from(from), m_to(to)
{
}

void StraightMotion::Update(const GameTime& gameTime)
{
    double t = 0.0;
    if (m_target == nullptr || !TakeStep(gameTime, t))
        return;
    // The easing sees the single-precision time.
    double tf = static_cast<float>(t);
    // An empty easing falls back to the identity, as calling it would throw.
    float s = m_easing ? m_easing(tf) : IdentityEasing(tf);
    // s = 0 gives m_from and s = 1 gives m_to; an easing that leaves 0..1 carries the target
    // beyond the end points.
    m_target->m_position = m_from * (1.0f - s) + m_to * s;
    ++m_target->m_version;
}

} // namespace tav
