/*
 * Narrows the scissor box for one pass and puts the frame's box back on destruction.
 */
#include "demo/passes/ScissorBox.h"

namespace tav
{

ScissorBox::~ScissorBox()
{
    // Without a Confine there is nothing to undo.
    if (m_changed)
        m_frame.ApplyBox();
}

void ScissorBox::Confine(GLint x, GLint y, GLsizei width, GLsizei height)
{
    const FrameState::Box box = m_frame.Narrowed(FrameState::Box{x, y, width, height});
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    m_changed = true;
}

} // namespace tav
