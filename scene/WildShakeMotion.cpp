/*
 * Runs a shake as a small state machine that Update advances: it waits for the start time, saves
 * the target's position, displaces the target around that point on each update and finally
 * restores it. GetState reports this stored state, not one worked out from the clock.
 */
#include "scene/WildShakeMotion.h"

#include "scene/GameObject.h"

namespace tav
{

// With 3 shakes the window is (3 + 1) * 0.025 = 0.1 s long. The added 1 keeps the length above
// zero even for 0 shakes, so Update can divide by it.
WildShakeMotion::WildShakeMotion(GameObject* target, uint32_t shakes, double startTime, float sigmaSide, float sigmaUp,
                                 float sigmaLook)
    : TimedMotion(target, startTime, startTime + (shakes + 1) * SHAKE_INTERVAL), m_shakes(shakes),
      m_intensity([](double) { return 1.0f; }), m_sigmaSide(sigmaSide), m_sigmaUp(sigmaUp), m_sigmaLook(sigmaLook),
      m_engine(std::random_device{}())
{
}

void WildShakeMotion::Shake(double u)
{
    // All three draws share one engine, so their order decides which numbers each axis gets for a
    // given seed.
    float a = m_look(m_engine) * m_sigmaLook;
    float b = m_up(m_engine) * m_sigmaUp;
    float c = m_side(m_engine) * m_sigmaSide;
    glm::vec3 look = m_target->GetLookDirection();
    glm::vec3 up = m_target->GetUpDirection();
    glm::vec3 offset = a * look + b * up + c * glm::cross(look, up);
    // Offsets start from the saved position, not the current one, so they never add up to a drift.
    m_target->m_position = m_savedPosition + m_intensity(u) * offset;
    ++m_target->m_version;
}

void WildShakeMotion::Update(const GameTime& gameTime)
{
    if (m_target == nullptr)
        return;
    switch (m_state)
    {
    case MotionState_Waiting:
        if (gameTime.elapsed < m_startTime)
            return;
        m_state = MotionState_Running;
        // This is a world position but is written back to m_position, which is why the target
        // should have no parent.
        m_savedPosition = glm::vec3(m_target->GetTransform()[3]);
        Shake(0.0);
        return;
    case MotionState_Running:
    {
        // The normalised time, not seconds, is counted in shake intervals; the scenes' shake
        // lengths were tuned with this.
        double u = (gameTime.elapsed - m_startTime) / (m_endTime - m_startTime);
        // With 10 shakes the window is 0.275 s; k reaches 10 at u = 0.25, about 0.069 s after the
        // start and well before m_endTime.
        auto k = static_cast<int64_t>(u / SHAKE_INTERVAL);
        if (k >= static_cast<int64_t>(m_shakes))
        {
            m_state = MotionState_Finished;
            // Removes the last random offset, so the shake leaves no displacement behind.
            m_target->m_position = m_savedPosition;
            ++m_target->m_version;
            return;
        }
        Shake(u);
        return;
    }
    default: return;
    }
}

} // namespace tav
