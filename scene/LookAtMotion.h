#pragma once

#include "scene/InfiniteMotion.h"

namespace tav
{

/// Keeps the target's -Z axis on another object.
class LookAtMotion : public InfiniteMotion
{
public:
    LookAtMotion(GameObject* target, GameObject* lookAtObject) : InfiniteMotion(target), m_lookAtObject(lookAtObject) {}

    void Update(const GameTime& gameTime) override;

    GameObject* m_lookAtObject = nullptr; ///< not owned
};

} // namespace tav
