/*
 * Places the target on the curve: TakeStep says whether this frame moves it and yields t, the
 * easing maps t, and Evaluate gives the position.
 */
#include "scene/CubicBezierMotion.h"

#include "scene/GameObject.h"

namespace tav
{

CubicBezierMotion::CubicBezierMotion(GameObject* target, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                     const glm::vec3& p3, double startTime, double endTime)
    : TimedMotion(target, startTime, endTime), m_p0(p0), m_p1(p1), m_p2(p2), m_p3(p3)
{
}

glm::vec3 CubicBezierMotion::Evaluate(float s) const
{
    float r = 1.0f - s;
    // The weights add up to 1: s = 0 gives p0, s = 1 gives p3, and s = 0.5 weighs the points 1/8,
    // 3/8, 3/8, 1/8.
    return r * r * r * m_p0 + 3.0f * r * r * s * m_p1 + 3.0f * r * s * s * m_p2 + s * s * s * m_p3;
}

void CubicBezierMotion::Update(const GameTime& gameTime)
{
    double t = 0.0;
    if (m_target == nullptr || !TakeStep(gameTime, t))
        return;
    m_target->m_position = Evaluate(m_easing(t));
    ++m_target->m_version;
}

} // namespace tav
