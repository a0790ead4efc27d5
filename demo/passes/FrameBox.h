#pragma once

#include "demo/passes/FrameState.h"

#include <optional>

namespace tav
{

/// The frame's box set for as long as one lives (the warm-up's one pixel, a test's), and the box
/// the frame had before put back when it goes, in the record and in GL alike.
class FrameBox
{
public:
    FrameBox(FrameState& frame, const FrameState::Box& box);
    ~FrameBox();
    FrameBox(const FrameBox&) = delete;
    FrameBox& operator=(const FrameBox&) = delete;

    /// The pixel at the target's corner: the driver compiles for the draw state, not for the
    /// pixels covered, so frames drawn inside it cost their compiles and little else.
    static constexpr FrameState::Box ONE_PIXEL{0, 0, 1, 1};

private:
    FrameState& m_frame;
    std::optional<FrameState::Box> m_found;
};

} // namespace tav
