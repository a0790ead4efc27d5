#pragma once

#include <GL/glew.h>

namespace tav
{

/// A pass's own scissor box, for as long as it lives: the scissor test and box it found are
/// put back when it goes. A box that was already set when it was made (the warm-up's one pixel)
/// is kept: the pass's draws stay inside it, and Confine only narrows the draws when none is.
class ScissorBox
{
public:
    ScissorBox();
    ~ScissorBox();
    ScissorBox(const ScissorBox&) = delete;
    ScissorBox& operator=(const ScissorBox&) = delete;

    /// Confines the draws that follow to the rectangle (pixels of the bound target), unless an
    /// outer box was found.
    void Confine(GLint x, GLint y, GLsizei width, GLsizei height);
    /// Whether a box was set when this one was made.
    bool FoundOuterBox() const { return m_foundTest; }

private:
    bool m_foundTest = false;
    GLint m_foundBox[4] = {0, 0, 0, 0};
    bool m_changed = false;
};

} // namespace tav
