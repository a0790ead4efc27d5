/*
 * Saves the depth, blend, cull, polygon offset and sRGB state when constructed and puts it back
 * when destroyed. SetEnabled answers the former value, so a single call both saves and sets a
 * switch.
 */
#include "demo/passes/CopyDrawState.h"

namespace tav
{

namespace
{
/// Sets a capability and answers what it was.
bool SetEnabled(GLenum capability, bool enabled)
{
    const bool was = glIsEnabled(capability) == GL_TRUE;
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
    return was;
}
} // namespace

CopyDrawState::CopyDrawState()
{
    glGetIntegerv(GL_DEPTH_FUNC, &m_depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthMask);
    // The test is on even though GL_ALWAYS passes every fragment: with it disabled, GL writes no
    // depth.
    m_depthTest = SetEnabled(GL_DEPTH_TEST, true);
    m_blend = SetEnabled(GL_BLEND, false);
    m_cull = SetEnabled(GL_CULL_FACE, false);
    m_polygonOffset = SetEnabled(GL_POLYGON_OFFSET_FILL, false);
    m_srgb = SetEnabled(GL_FRAMEBUFFER_SRGB, false);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
}

CopyDrawState::~CopyDrawState()
{
    glDepthFunc(static_cast<GLenum>(m_depthFunc));
    glDepthMask(m_depthMask);
    SetEnabled(GL_DEPTH_TEST, m_depthTest);
    SetEnabled(GL_BLEND, m_blend);
    SetEnabled(GL_CULL_FACE, m_cull);
    SetEnabled(GL_POLYGON_OFFSET_FILL, m_polygonOffset);
    SetEnabled(GL_FRAMEBUFFER_SRGB, m_srgb);
}

} // namespace tav
