#pragma once

#include <GL/glew.h>

namespace tav
{

/// The state a copy of kept pixels is drawn in, for as long as the object lives: every fragment
/// written as the copy program gives it, with the depth test passing always and writing, and no
/// blending, culling, polygon offset or sRGB encoding in between. What was set before comes back
/// when it goes.
class CopyDrawState
{
public:
    CopyDrawState();
    ~CopyDrawState();
    CopyDrawState(const CopyDrawState&) = delete;
    CopyDrawState& operator=(const CopyDrawState&) = delete;

private:
    GLint m_depthFunc = GL_LESS;
    GLboolean m_depthMask = GL_TRUE;
    bool m_depthTest = false;
    bool m_blend = false;
    bool m_cull = false;
    bool m_polygonOffset = false;
    bool m_srgb = false;
};

} // namespace tav
