#pragma once

#include "engine/GameTime.h"

namespace tav
{

class GameObject;

/// Where a motion is in its life.
enum MotionState
{
    MotionState_Waiting = 0,
    MotionState_Running = 1,
    MotionState_Finished = 2
};

/// A controller that moves or turns one target game object from the frame clock. Held by
/// shared ownership in a scene's motion list; the target is not owned.
class Motion
{
public:
    explicit Motion(GameObject* target) : m_target(target) {}
    virtual ~Motion() = default;

    /// Moves or turns the target for this frame, or does nothing.
    virtual void Update(const GameTime& gameTime) = 0;
    virtual MotionState GetState(const GameTime& gameTime) = 0;

    GameObject* GetTarget() const { return m_target; }

protected:
    GameObject* m_target = nullptr;
};

} // namespace tav
