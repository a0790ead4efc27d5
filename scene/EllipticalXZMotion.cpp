/*
 * Moves the target round a centre fixed at construction. The angle is computed afresh from the
 * clock, while the radii carry over from frame to frame and shrink a little in each.
 */
#include "scene/EllipticalXZMotion.h"

#include "scene/GameObject.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace tav
{

EllipticalXZMotion::EllipticalXZMotion(GameObject* target, float angularSpeed, float radiusX, float radiusZ,
                                       float shrinkRate)
    : InfiniteMotion(target), m_angularSpeed(angularSpeed), m_radiusX(radiusX), m_radiusZ(radiusZ),
      m_shrinkRate(shrinkRate)
{
    if (target != nullptr)
        m_center = target->GetWorldPosition();
}

void EllipticalXZMotion::Update(const GameTime& gameTime)
{
    if (m_target == nullptr)
        return;
    // The loss is a share of the current radius, so the shrinking slows down: at rate 0.1 and a
    // delta of 0.5 s, a radius of 10 becomes 9.5.
    double k = m_shrinkRate * gameTime.delta;
    m_radiusX = static_cast<float>(m_radiusX - m_radiusX * k);
    m_radiusZ = static_cast<float>(m_radiusZ - m_radiusZ * k);
    // The angle follows the loop's elapsed clock, not the time since the scene started.
    float angle = static_cast<float>(m_angularSpeed * gameTime.elapsed * glm::pi<double>() / 180.0);
    // At angle 0 the target stands at +X from the centre, at 90 degrees at +Z.
    m_target->m_position =
        glm::vec3(m_center.x + std::cos(angle) * m_radiusX, m_center.y, m_center.z + std::sin(angle) * m_radiusZ);
    ++m_target->m_version;
}

} // namespace tav
