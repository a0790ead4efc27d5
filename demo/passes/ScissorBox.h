#pragma once

#include "demo/passes/FrameState.h"

#include <GL/glew.h>

namespace tav
{

/// A pass's own scissor box, for as long as it lives: its draws stay inside a rectangle of their
/// own, narrowed to the frame's box (the warm-up's one pixel), and the frame's box (or none) is
/// put back when it goes. Nothing is read back from GL: the frame's record says what to put back.
class ScissorBox
{
public:
    explicit ScissorBox(const FrameState& frame) : m_frame(frame) {}
    ~ScissorBox();
    ScissorBox(const ScissorBox&) = delete;
    ScissorBox& operator=(const ScissorBox&) = delete;

    /// Confines the draws that follow to the rectangle (pixels of the bound target) as far as it
    /// lies inside the frame's box.
    void Confine(GLint x, GLint y, GLsizei width, GLsizei height);

private:
    const FrameState& m_frame;
    bool m_changed = false;
};

} // namespace tav
