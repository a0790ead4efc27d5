#pragma once

#include "scene/InfiniteMotion.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>

namespace tav
{

/// Turns the target to face the way it has been moving: along the line from its most recent
/// remembered position more than 0.01 away. While it stands still it keeps its rotation.
class LookAlongMoveDirectionMotion : public InfiniteMotion
{
public:
    explicit LookAlongMoveDirectionMotion(GameObject* target) : InfiniteMotion(target) {}

    void Update(const GameTime& gameTime) override;

    static constexpr float MIN_DISTANCE = 0.01f;

    std::deque<glm::vec3> m_history; ///< world positions, newest first
    uint32_t m_maxHistory = 24;
};

} // namespace tav
