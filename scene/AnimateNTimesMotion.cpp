#include "scene/AnimateNTimesMotion.h"

#include "assets/AnimationClip.h"
#include "assets/Model.h"
#include "engine/FourCC.h"
#include "engine/Log.h"
#include "scene/GameModel.h"

#include <cmath>

namespace tav
{

AnimateNTimesMotion::AnimateNTimesMotion(GameModel* model, uint32_t clipId, int32_t times, double startTime,
                                         float speed)
    : TimedMotion(model, startTime, startTime), m_clipId(clipId), m_times(times), m_speed(speed)
{
    // At speed 0 the clip would take for ever: the motion would never end.
    if (speed == 0.0f || !std::isfinite(speed))
    {
        LogWarning("AnimateNTimesMotion - clip '%s' cannot be played at speed %g, the motion ends where it starts",
                   FourCCToString(clipId), static_cast<double>(speed));
        return;
    }
    if (model != nullptr)
        m_endTime = startTime + times * model->GetClipDuration(clipId) / speed;
}

void AnimateNTimesMotion::Update(const GameTime& gameTime)
{
    auto* model = static_cast<GameModel*>(m_target);
    if (model == nullptr)
        return;
    switch (m_state)
    {
    case MotionState_Waiting:
        if (m_startTime > gameTime.elapsed)
            return;
        m_state = MotionState_Running;
        // Playback counts from the scripted start, not from the frame that noticed it.
        model->m_animationStart = m_startTime;
        break;
    case MotionState_Running:
        if (gameTime.elapsed > m_endTime)
        {
            m_state = MotionState_Finished;
            PoseAtClipEnd(*model);
            return;
        }
        break;
    default: return;
    }
    model->Animate(m_clipId, m_speed, gameTime);
}

void AnimateNTimesMotion::PoseAtClipEnd(GameModel& model) const
{
    // The last frame inside the window may be up to a frame short of the end; pose the last
    // instant of the clip instead, so a clip played once (a gun extending) ends fully played at
    // any frame rate. The instant just before the end keeps the animator from wrapping to 0.
    if (!model.m_model)
        return;
    const AnimationClip* clip = model.m_model->FindAnimationClip(m_clipId);
    if (clip == nullptr || !(clip->m_end > clip->m_start) || !(clip->m_ticksPerSecond > 0.0))
        return;
    double lastTick = std::nextafter(clip->m_end, clip->m_start);
    model.SetClipTime(m_clipId, lastTick / clip->m_ticksPerSecond);
}

} // namespace tav
