#pragma once

#include "demo/passes/FrameState.h"

namespace tav
{

/// The frame's state as GL holds it now, in the form of the frame's record (FrameState): the
/// scissor box while its test is on, and every switch the record keeps. A test compares it with
/// the record the scene's passes were handed.
FrameState ReadFrameState();

} // namespace tav
