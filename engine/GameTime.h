#pragma once

namespace tav
{

/// The frame clock, in seconds; one per frame loop, handed to everything by const reference.
struct GameTime
{
    /// Clock at the start of the loop, moved on by every scene's set-up (which is no scene's time:
    /// in a frame that set a scene up, elapsed stays what its clock read gave before the set-up).
    double start = 0.0;
    double now = 0.0;             ///< clock this frame
    double elapsed = 0.0;         ///< now - start
    double previousElapsed = 0.0; ///< the loop's memory for delta; equals elapsed while components run
    double delta = 0.0;           ///< this frame's elapsed minus the previous frame's
};

} // namespace tav
