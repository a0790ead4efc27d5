#include "demo/passes/ScissorBox.h"

namespace tav
{

ScissorBox::ScissorBox()
{
    m_foundTest = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, m_foundBox);
}

ScissorBox::~ScissorBox()
{
    if (!m_changed)
        return;
    glScissor(m_foundBox[0], m_foundBox[1], m_foundBox[2], m_foundBox[3]);
    if (m_foundTest)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

void ScissorBox::Confine(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (m_foundTest)
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    m_changed = true;
}

} // namespace tav
