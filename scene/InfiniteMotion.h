#pragma once

#include "scene/Motion.h"

namespace tav
{

/// A motion without an end: it acts in every frame and always reports running.
class InfiniteMotion : public Motion
{
public:
    explicit InfiniteMotion(GameObject* target) : Motion(target) {}

    MotionState GetState(const GameTime&) override { return MotionState_Running; }
};

} // namespace tav
