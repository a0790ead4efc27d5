#pragma once

namespace tav
{

/// The frame clock, in seconds; one per frame loop, handed to everything by const reference.
struct GameTime
{
    double start = 0.0;           ///< clock at the start of the loop
    double now = 0.0;             ///< clock this frame
    double elapsed = 0.0;         ///< now - start
    double previousElapsed = 0.0; ///< the loop's memory for delta; equals elapsed while components run
    double delta = 0.0;           ///< this frame's elapsed minus the previous frame's
};

} // namespace tav
