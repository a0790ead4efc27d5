#pragma once

#include <cstdint>

namespace tav
{

class SkeletalAnimator;

/// Four-character code naming a clip ("walk"), first character in the highest byte.
using AnimationClipId = uint32_t;

/// The rate used when neither the file nor the caller gives a positive one.
constexpr double DEFAULT_ANIMATION_TICKS_PER_SECOND = 20.0;

/// A named stretch of one animation of a model. Start and end are in the animation's ticks;
/// animations are normalised to seconds at import, so for our files ticks are seconds.
class AnimationClip
{
public:
    uint32_t m_animationIndex = 0;
    double m_ticksPerSecond = DEFAULT_ANIMATION_TICKS_PER_SECOND;
    double m_start = 0.0;
    /// Never beyond the animation's duration.
    double m_end = 0.0;
    /// The model's evaluator of the animation, shared by every clip of it; not owned.
    SkeletalAnimator* m_evaluator = nullptr;
};

} // namespace tav
