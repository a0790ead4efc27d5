/*
 * Places the target on a three-point curve: TakeStep supplies the normalised time, the easing
 * reshapes it, and Evaluate turns the result into a position.
 */
#include "scene/QuadraticBezierMotion.h"

#include "scene/GameObject.h"

namespace tav
{

QuadraticBezierMotion::QuadraticBezierMotion(GameObject* target, const glm::vec3& p0, const glm::vec3& p1,
                                             const glm::vec3& p2, double startTime, double endTime)
    : TimedMotion(target, startTime, endTime), m_p0(p0), m_p1(p1), m_p2(p2)
{
}

// The three weights sum to 1: s = 0 gives m_p0, s = 1 gives m_p2, and s = 0.5 weighs the points
// 0.25, 0.5 and 0.25.
glm::vec3 QuadraticBezierMotion::Evaluate(float s) const
{
    float r = 1.0f - s;
    return r * r * m_p0 + 2.0f * r * s * m_p1 + s * s * m_p2;
}

void QuadraticBezierMotion::Update(const GameTime& gameTime)
{
    double t = 0.0;
    if (m_target == nullptr || !TakeStep(gameTime, t))
        return;
    // Calling an empty std::function would throw, so a cleared easing falls back to the identity.
    m_target->m_position = Evaluate(m_easing ? m_easing(t) : IdentityEasing(t));
    ++m_target->m_version;
}

} // namespace tav
