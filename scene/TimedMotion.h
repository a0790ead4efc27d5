#pragma once

#include "scene/Motion.h"

#include <functional>

namespace tav
{

/// Shapes the normalised time of a timed motion; the identity unless replaced.
using EasingFunction = std::function<float(double t)>;

/// The easing every timed motion starts with: t answers t.
float IdentityEasing(double t);

/// A motion that acts between a start and an end time on the loop's elapsed clock.
class TimedMotion : public Motion
{
public:
    TimedMotion(GameObject* target, double startTime, double endTime)
        : Motion(target), m_startTime(startTime), m_endTime(endTime)
    {
    }

    /// Waiting before startTime, running from startTime to endTime inclusive, finished after.
    MotionState GetState(const GameTime& gameTime) override;

    double m_startTime = 0.0;
    double m_endTime = 0.0;

protected:
    /// Whether this frame acts, and at which normalised time t: while running t runs from 0 to 1;
    /// the first update after the end acts once more with t = 1, so the end state is reached at
    /// any frame rate. A window of zero (or negative) length never acts.
    bool TakeStep(const GameTime& gameTime, double& t);

private:
    bool m_endApplied = false;
};

} // namespace tav
