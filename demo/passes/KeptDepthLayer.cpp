/*
 * Holds a depth image in a texture with a frame buffer of its own, to be drawn once and copied
 * back by rectangle. Create hands out a layer whose frame buffer is complete, or null. The caller
 * draws after BeginDrawing, binds its own frame buffer again and then calls CopyInto, which relies
 * on Fits to refuse a target of another size.
 */
#include "demo/passes/KeptDepthLayer.h"

#include "assets/RenderTexture.h"
#include "engine/Log.h"

namespace tav
{

KeptDepthLayer::KeptDepthLayer(int width, int height) : m_width(width), m_height(height) {}

std::unique_ptr<KeptDepthLayer> KeptDepthLayer::Create(int width, int height)
{
    if (!GLEW_VERSION_4_3 && !GLEW_ARB_copy_image)
    {
        LogError("KeptDepthLayer - the driver cannot copy between textures; the target is drawn whole");
        return nullptr;
    }
    std::unique_ptr<KeptDepthLayer> layer(new KeptDepthLayer(width, height));
    // The format of every depth target: packed depth 24 / stencil 8, read without comparison.
    glGenTextures(1, &layer->m_depth);
    glBindTexture(GL_TEXTURE_2D, layer->m_depth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The frame buffer bound on entry comes back before the status is judged, so the failing
    // return leaves it bound too; the destructor then frees both GL names.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &layer->m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer->m_frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer->m_depth, 0);
    // There is a depth attachment alone: older GL rules call a frame buffer incomplete if it names
    // a colour buffer it does not have.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        LogError("KeptDepthLayer - frame buffer of %dx%d incomplete (0x%x); the target is drawn whole", width, height,
                 status);
        return nullptr;
    }
    return layer;
}

KeptDepthLayer::~KeptDepthLayer()
{
    if (m_frameBuffer != 0)
        glDeleteFramebuffers(1, &m_frameBuffer);
    if (m_depth != 0)
        glDeleteTextures(1, &m_depth);
}

bool KeptDepthLayer::Fits(const RenderTexture& target) const
{
    return target.GetWidth() == m_width && target.GetHeight() == m_height && target.GetDepthTexture() != 0;
}

void KeptDepthLayer::BeginDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    // glClear obeys the depth mask and the scissor box, so the whole layer is cleared when depth
    // writes are on and the scissor test is off.
    glClear(GL_DEPTH_BUFFER_BIT);
}

bool KeptDepthLayer::CopyInto(const ClipBox::PixelRect& pixels, const RenderTexture& target) const
{
    if (!Fits(target))
        return false;
    // Nothing to copy counts as success. Any other rectangle goes to GL unclipped and must lie
    // inside the layer.
    if (pixels.IsEmpty())
        return true;
    // The same packed format on both sides: the bits are moved, not converted.
    glCopyImageSubData(m_depth, GL_TEXTURE_2D, 0, pixels.x0, pixels.y0, 0, target.GetDepthTexture(), GL_TEXTURE_2D, 0,
                       pixels.x0, pixels.y0, 0, pixels.GetWidth(), pixels.GetHeight(), 1);
    return true;
}

} // namespace tav
