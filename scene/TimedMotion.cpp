#include "scene/TimedMotion.h"

namespace tav
{

float IdentityEasing(double t)
{
    return static_cast<float>(t);
}

MotionState TimedMotion::GetState(const GameTime& gameTime)
{
    if (gameTime.elapsed < m_startTime)
        return MotionState_Waiting;
    if (gameTime.elapsed <= m_endTime)
        return MotionState_Running;
    return MotionState_Finished;
}

bool TimedMotion::TakeStep(const GameTime& gameTime, double& t)
{
    double length = m_endTime - m_startTime;
    if (!(length > 0.0))
        return false;
    switch (GetState(gameTime))
    {
    case MotionState_Running: t = (gameTime.elapsed - m_startTime) / length; return true;
    case MotionState_Finished:
        // The last frame inside the window may lie well before the end; one more step at t = 1
        // puts the target where the motion ends, whatever the frame rate.
        if (m_endApplied)
            return false;
        m_endApplied = true;
        t = 1.0;
        return true;
    default: return false;
    }
}

} // namespace tav
