#pragma once

#include <GL/glew.h>

namespace tav
{

/// Orders the shadow maps before the vertex stages that read them. The particle programs look
/// the maps up in their vertex stage, which the software renderer runs on the calling thread as
/// a draw is issued, without waiting for maps drawn earlier in the frame to be finished on its
/// raster threads: a particle could see a map half drawn. The shadow-map pass puts a fence behind
/// each map it draws; a reader waits for it, and only for the work up to it.
class ShadowMapFence
{
public:
    /// A fence behind everything issued so far (the maps just drawn); a pending one is dropped.
    static void MarkDrawn();
    /// Waits until the work up to the last fence is finished, then drops it; at once when none
    /// is pending.
    static void WaitUntilFinished();
    /// Drops a pending fence without waiting (before the context goes away).
    static void Release();
    /// Whether a fence is pending (tests).
    static bool IsPending() { return s_fence != nullptr; }

private:
    static GLsync s_fence;
};

} // namespace tav
