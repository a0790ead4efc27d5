#pragma once

#include "scene/InfiniteMotion.h"

namespace tav
{

/// Adds sin((elapsed - start) x frequency) x amplitude to the target's height in every frame.
/// The terms accumulate, so the swing depends on the frame rate; the scenes were tuned with it.
class SinusYMotion : public InfiniteMotion
{
public:
    /// frequency in radians per second.
    SinusYMotion(GameObject* target, double startTime, float frequency, float amplitude)
        : InfiniteMotion(target), m_startTime(startTime), m_frequency(frequency), m_amplitude(amplitude)
    {
    }

    void Update(const GameTime& gameTime) override;

    double m_startTime = 0.0;
    float m_frequency = 0.0f;
    float m_amplitude = 0.0f;
};

} // namespace tav
