#pragma once

#include "scene/TimedMotion.h"

#include <cstdint>

namespace tav
{

class GameModel;

/// Plays one animation clip of a GameModel a given number of times at a given speed, from a
/// start time on; afterwards the model keeps the clip's last pose.
class AnimateNTimesMotion : public TimedMotion
{
public:
    /// The end time is start + times x the clip's duration / speed. A speed of 0 (or one that is
    /// not finite) would never end the motion: it ends at its start instead, with a WARNING.
    AnimateNTimesMotion(GameModel* model, uint32_t clipId, int32_t times, double startTime, float speed);

    void Update(const GameTime& gameTime) override;
    MotionState GetState(const GameTime&) override { return m_state; }

    uint32_t m_clipId = 0; ///< an AnimationClipId (four-character code)
    int32_t m_times = 0;
    float m_speed = 1.0f;
    MotionState m_state = MotionState_Waiting;

private:
    /// Poses the model at the last instant of the clip (applied once, when the motion ends).
    void PoseAtClipEnd(GameModel& model) const;
};

} // namespace tav
