/*
 * Adds a sine step to the target's height on each update.
 */
#include "scene/SinusYMotion.h"

#include "scene/GameObject.h"

#include <cmath>

namespace tav
{

void SinusYMotion::Update(const GameTime& gameTime)
{
    if (m_target == nullptr)
        return;
    // The angle is computed in double and narrowed only after the sine, which keeps precision at
    // large elapsed times.
    m_target->m_position.y +=
        static_cast<float>(std::sin((gameTime.elapsed - m_startTime) * m_frequency)) * m_amplitude;
    ++m_target->m_version;
}

} // namespace tav
