#pragma once

#include "scene/TimedMotion.h"

namespace tav
{

/// Keeps the target's -Z axis on another object between the start and end time.
class TimedLookAtMotion : public TimedMotion
{
public:
    TimedLookAtMotion(GameObject* target, double startTime, double endTime, GameObject* lookAtObject)
        : TimedMotion(target, startTime, endTime), m_lookAtObject(lookAtObject)
    {
    }

    void Update(const GameTime& gameTime) override;

    GameObject* m_lookAtObject = nullptr; ///< not owned
};

} // namespace tav
