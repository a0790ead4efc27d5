/*
 * Owns an OpenGL framebuffer with its attachments, as a flat or cube map target. The Generate
 * functions make the framebuffer, add attachments one by one and let Finish either hand over the
 * target or delete it. For drawing, Bind marks the content as new and sets sRGB encoding, and
 * Unbind returns to the default framebuffer and refreshes the smaller color levels if they are
 * kept. ApplyClearTexture fills the color texture from stored images instead of a plain color. The
 * OpenGL context must be current for this work and for the destructor.
 */
#include "assets/RenderTexture.h"

#include "assets/ResourceManager.h"
#include "engine/Log.h"

#include <FreeImage.h>

#include <utility>

namespace tav
{

// Takes over the framebuffer name, which Release later deletes. The target is not usable until the
// Attach functions have given it storage.
RenderTexture::RenderTexture(GLuint frameBuffer, int width, int height, TextureKind kind)
    : m_width(width), m_height(height), m_frameBuffer(frameBuffer), m_kind(kind)
{
}

RenderTexture::~RenderTexture()
{
    Release();
}

// Zeroing the names afterwards makes a second call harmless, which move assignment relies on: it
// releases first and the destructor releases again later. The clear texture is shared, so only
// this object's reference to it goes.
void RenderTexture::Release()
{
    if (m_frameBuffer != 0)
        glDeleteFramebuffers(1, &m_frameBuffer);
    if (m_colorTexture != 0)
        glDeleteTextures(1, &m_colorTexture);
    if (m_depthTexture != 0)
        glDeleteTextures(1, &m_depthTexture);
    if (m_renderBuffer != 0)
        glDeleteRenderbuffers(1, &m_renderBuffer);
    if (m_clearImages != 0)
        glDeleteTextures(1, &m_clearImages);
    m_frameBuffer = m_colorTexture = m_depthTexture = m_renderBuffer = m_clearImages = 0;
    m_clearTexture.reset();
}

// One counter serves all targets, so no two Bind calls get the same number, even on different
// targets. The first number given is 1. The increment is not synchronized, so calls belong on one
// thread.
uint64_t RenderTexture::NextContentVersion()
{
    static uint64_t next = 0;
    return ++next;
}

// Each OpenGL name is exchanged for 0, so the source's destructor deletes nothing that now belongs
// here.
RenderTexture::RenderTexture(RenderTexture&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_frameBuffer(std::exchange(other.m_frameBuffer, 0u)),
      m_kind(other.m_kind), m_colorTexture(std::exchange(other.m_colorTexture, 0u)),
      m_colorInternalFormat(other.m_colorInternalFormat), m_depthTexture(std::exchange(other.m_depthTexture, 0u)),
      m_depthFormat(other.m_depthFormat), m_clearColor(other.m_clearColor),
      m_clearTexture(std::move(other.m_clearTexture)), m_renderBuffer(std::exchange(other.m_renderBuffer, 0u)),
      m_clearImages(std::exchange(other.m_clearImages, 0u)), m_colorLevels(other.m_colorLevels)
{
    // The source has lost its texture, so anything that remembered its old number must see a
    // change.
    other.m_contentVersion = NextContentVersion();
}

RenderTexture& RenderTexture::operator=(RenderTexture&& other) noexcept
{
    if (this != &other)
    {
        // The names held so far must be deleted before they are overwritten, or they would leak.
        // The self test above keeps an object from deleting what it is about to take.
        Release();
        m_width = other.m_width;
        m_height = other.m_height;
        m_frameBuffer = std::exchange(other.m_frameBuffer, 0u);
        m_kind = other.m_kind;
        m_colorTexture = std::exchange(other.m_colorTexture, 0u);
        m_colorInternalFormat = other.m_colorInternalFormat;
        m_depthTexture = std::exchange(other.m_depthTexture, 0u);
        m_depthFormat = other.m_depthFormat;
        m_clearColor = other.m_clearColor;
        m_clearTexture = std::move(other.m_clearTexture);
        m_renderBuffer = std::exchange(other.m_renderBuffer, 0u);
        m_clearImages = std::exchange(other.m_clearImages, 0u);
        m_colorLevels = other.m_colorLevels;
        // m_mipmapsVersion is not taken along, so it cannot match this fresh number, and the next
        // Unbind makes the smaller levels again if they are kept.
        m_contentVersion = NextContentVersion();
        other.m_contentVersion = NextContentVersion();
    }
    return *this;
}

bool RenderTexture::IsSRGBFormat(GLenum internalFormat)
{
    return internalFormat == GL_SRGB || internalFormat == GL_SRGB8 || internalFormat == GL_SRGB_ALPHA ||
           internalFormat == GL_SRGB8_ALPHA8;
}

GLuint RenderTexture::GenFrameBuffer()
{
    GLuint frameBuffer = 0;
    glGenFramebuffers(1, &frameBuffer);
    if (frameBuffer == 0)
        LogError("glGenFramebuffers failed");
    return frameBuffer;
}

// Takes ownership of the target: the caller gets it back complete, or gets null after it has been
// deleted. The default framebuffer is left bound either way.
RenderTexture* RenderTexture::Finish(RenderTexture* target, const char* failureMessage)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target->m_frameBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        LogError("%s", failureMessage);
        delete target; // frees the frame buffer and every attachment made so far
        return nullptr;
    }
    return target;
}

RenderTexture* RenderTexture::GenerateColorOnly(GLenum colorInternalFormat, int width, int height)
{
    GLuint frameBuffer = GenFrameBuffer();
    if (frameBuffer == 0)
        return nullptr;
    RenderTexture* target = new RenderTexture(frameBuffer, width, height, TextureKind_2D);
    target->AttachColorComponent(colorInternalFormat);
    // Color only refers to what can be sampled: depth testing still needs storage, and a render
    // buffer gives it without a second texture.
    target->AttachDepthStencilRenderBuffer();
    return Finish(target, "Cannot use Color Only RenderTexture");
}

RenderTexture* RenderTexture::GenerateDepthOnly(GLenum depthFormat, int width, int height)
{
    GLuint frameBuffer = GenFrameBuffer();
    if (frameBuffer == 0)
        return nullptr;
    RenderTexture* target = new RenderTexture(frameBuffer, width, height, TextureKind_2D);
    target->AttachDepthStencilComponent(depthFormat);
    // With no color attachment, the default draw buffer would point at nothing, which older OpenGL
    // versions report as an incomplete framebuffer. It has to come before the check in Finish.
    target->UseNoColorComponent();
    return Finish(target, "Cannot use Depth Only RenderTexture");
}

RenderTexture* RenderTexture::GenerateColorDepth(GLenum colorInternalFormat, int width, int height)
{
    GLuint frameBuffer = GenFrameBuffer();
    if (frameBuffer == 0)
        return nullptr;
    RenderTexture* target = new RenderTexture(frameBuffer, width, height, TextureKind_2D);
    target->AttachColorComponent(colorInternalFormat);
    target->AttachDepthStencilComponent(GL_DEPTH_STENCIL);
    return Finish(target, "Cannot use Color Depth RenderTexture");
}

// Cube map faces must be square, so width and height have to be equal. Both attachments are
// layered, as OpenGL requires of a framebuffer once one of them is.
RenderTexture* RenderTexture::GenerateCubeMapColorAndDepth(int width, int height, bool smallerLevels)
{
    GLuint frameBuffer = GenFrameBuffer();
    if (frameBuffer == 0)
        return nullptr;
    RenderTexture* target = new RenderTexture(frameBuffer, width, height, TextureKind_CubeMap);
    target->AttachCubeMapDepthComponent();
    target->AttachCubeMapColorComponent(smallerLevels);
    return Finish(target, "GenerateCubeMapColorAndDepth failed");
}

void RenderTexture::Bind() const
{
    // What is drawn after this call is not tracked, so binding alone counts as a change of
    // content.
    m_contentVersion = NextContentVersion();
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    // With encoding on, linear shader output is converted as it is written to an sRGB texture. The
    // state is global, so it is set both ways and does not depend on the target bound before.
    if (IsSRGBFormat(m_colorInternalFormat))
        glEnable(GL_FRAMEBUFFER_SRGB);
    else
        glDisable(GL_FRAMEBUFFER_SRGB);
}

void RenderTexture::Unbind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Encoding is turned on whatever its state was before Bind; code that needs it off must turn
    // it off after this call.
    glEnable(GL_FRAMEBUFFER_SRGB);
    // If Bind set version 7, the first Unbind makes the levels and records 7, and a second Unbind
    // without a Bind between them finds 7 equal to 7 and skips the work.
    if (m_colorLevels && m_colorTexture != 0 && m_mipmapsVersion != m_contentVersion)
    {
        MakeColorMipmaps();
        m_mipmapsVersion = m_contentVersion;
    }
}

// Acts on whichever framebuffer is bound, so Bind must come first. Stencil values are left as they
// are.
void RenderTexture::Clear() const
{
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::SetClearColor(float r, float g, float b, float a)
{
    m_clearColor = glm::vec4(r, g, b, a);
}

void RenderTexture::SetClearTexture(const std::string& textureName)
{
    const std::shared_ptr<Texture>& texture = ResourceManager::GetInstance().GetTexture(textureName);
    if (!texture)
    {
        LogError("Texture with name[%s] not found in RenderTexture::SetClearTexture", textureName.c_str());
        return;
    }
    SetClearTextureInternal(texture);
}

void RenderTexture::SetClearTextureInternal(const std::shared_ptr<Texture>& texture)
{
    // The copy in m_clearImages was made from the previous texture, so it is dropped here and made
    // anew by the next ApplyClearTexture. A null texture turns that function into a no-op.
    m_clearTexture = texture;
    if (m_clearImages != 0)
        glDeleteTextures(1, &m_clearImages);
    m_clearImages = 0;
}

void RenderTexture::ApplyClearTexture()
{
    if (!m_clearTexture)
        return;
    const size_t faces = m_kind == TextureKind_CubeMap ? 6 : 1;
    // A cube map needs six images, one per face; with fewer, nothing is written and the color
    // texture keeps its content.
    if (m_clearTexture->GetKeptImages().size() < faces)
        return;
    // GLEW leaves this pointer null where the driver lacks image copying. The copy on the graphics
    // side is made once and reused until the clear texture changes.
    if (m_clearImages == 0 && glCopyImageSubData != nullptr)
        MakeClearImages();
    // Without a ready copy, the pixels are sent from main memory on every call, straight into the
    // color texture.
    if (m_clearImages == 0)
    {
        UploadClearImages(m_colorTexture, true);
        return;
    }
    const GLenum target = m_kind == TextureKind_CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // For a cube map the z offset selects the first face and the depth counts faces, so 0 and 6
    // cover them all. The source was created with the target's size and internal format, which
    // keeps the two compatible for copying.
    glCopyImageSubData(m_clearImages, target, 0, 0, 0, 0, m_colorTexture, target, 0, 0, 0, 0, m_width, m_height,
                       static_cast<GLsizei>(faces));
}

void RenderTexture::MakeColorMipmaps() const
{
    // Unbind can run between other draws, so the cube map binding of the active texture unit is
    // put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &previous);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_colorTexture);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(previous));
}

bool RenderTexture::MakeClearImages()
{
    const size_t faces = m_kind == TextureKind_CubeMap ? 6 : 1;
    const std::vector<FIBITMAP*>& images = m_clearTexture->GetKeptImages();
    // ApplyClearTexture has already checked that there are enough images. One image of the wrong
    // size rules out the copy for all faces, since the copy moves them together and would include
    // a face that was never filled.
    for (size_t i = 0; i < faces; ++i)
        if (static_cast<int>(FreeImage_GetWidth(images[i])) != m_width ||
            static_cast<int>(FreeImage_GetHeight(images[i])) != m_height)
            return false; // the upload path skips that image with its WARNING each time
    const GLenum target = m_kind == TextureKind_CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glGenTextures(1, &m_clearImages);
    if (m_clearImages == 0)
        return false;
    glBindTexture(target, m_clearImages);
    // Complete without mip levels: images are copied only from complete textures.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(target, 0);
    // The sizes were checked above, so no image can be skipped here and the warning stays off.
    UploadClearImages(m_clearImages, false);
    return true;
}

void RenderTexture::UploadClearImages(GLuint texture, bool warn) const
{
    const size_t faces = m_kind == TextureKind_CubeMap ? 6 : 1;
    const std::vector<FIBITMAP*>& images = m_clearTexture->GetKeptImages();

    // The upload reads width x height pixels from each image: a smaller image would be read
    // past its end, a larger one would come out sheared.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    // A row of 5 pixels at 3 bytes takes 15 bytes and is stored as 16; with an alignment of 1,
    // each following row would start one byte too early.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // FreeImage rows are padded to 4 bytes
    const GLenum target = m_kind == TextureKind_CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, texture);
    for (size_t i = 0; i < faces; ++i)
    {
        FIBITMAP* image = images[i];
        unsigned imageWidth = FreeImage_GetWidth(image);
        unsigned imageHeight = FreeImage_GetHeight(image);
        if (static_cast<int>(imageWidth) != m_width || static_cast<int>(imageHeight) != m_height)
        {
            if (warn)
                LogWarning("RenderTexture[%u] ApplyClearTexture: image %u is %ux%u, the target %dx%d; skipped",
                           m_frameBuffer, static_cast<unsigned>(i), imageWidth, imageHeight, m_width, m_height);
            continue;
        }
        GLenum face =
            m_kind == TextureKind_CubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i) : GL_TEXTURE_2D;
        // Level 0 is specified again with the same size and internal format, so when the texture
        // is the color attachment it still fits the framebuffer.
        glTexImage2D(face, 0, static_cast<GLint>(m_colorInternalFormat), m_width, m_height, 0,
                     m_clearTexture->GetFormat(), GL_UNSIGNED_BYTE, FreeImage_GetBits(image));
    }
    glBindTexture(target, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

// Going through Bind also gives a new content version and sets the sRGB state, so the Attach
// functions record the color format before they call this.
void RenderTexture::BindForAttach() const
{
    Bind();
}

void RenderTexture::UnbindAfterAttach() const
{
    Unbind();
}

// Checks the framebuffer bound at the moment, so it is called before UnbindAfterAttach. It only
// reports: a half-built target may log an error here and still pass in Finish, which makes the
// decision.
void RenderTexture::LogCompleteness(const char* label) const
{
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        LogInfo("RenderTexture[%u] %s: FBO WORKS LOL", m_frameBuffer, label);
    else
        LogError("RenderTexture[%u] %s: GL_FRAMEBUFFER_COMPLETE failed, CANNOT use FBO", m_frameBuffer, label);
}

void RenderTexture::AttachColorComponent(GLenum internalFormat)
{
    m_colorInternalFormat = internalFormat;
    BindForAttach();
    glGenTextures(1, &m_colorTexture);
    glBindTexture(GL_TEXTURE_2D, m_colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter reads mip levels; with only level 0 allocated, the texture
    // would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    // The null pointer allocates storage without filling it, so the content is undefined until the
    // first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorTexture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    LogCompleteness("after attaching color component");
    UnbindAfterAttach();
}

void RenderTexture::AttachDepthStencilComponent(GLenum depthFormat)
{
    // The recorded format is informational: the texture is always packed depth 24 / stencil 8.
    m_depthFormat = depthFormat;
    BindForAttach();
    glGenTextures(1, &m_depthTexture);
    glBindTexture(GL_TEXTURE_2D, m_depthTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL, m_width, m_height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    LogCompleteness("after attaching depth component");
    // Depth and stencil share one packed texture, so the same name goes to both attachment points.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    LogCompleteness("after attaching stencil component");
    glBindTexture(GL_TEXTURE_2D, 0);
    UnbindAfterAttach();
}

void RenderTexture::AttachDepthStencilRenderBuffer()
{
    BindForAttach();
    glGenRenderbuffers(1, &m_renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_STENCIL, m_width, m_height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_renderBuffer);
    LogCompleteness("after attaching depth RenderBuffer");
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderBuffer);
    LogCompleteness("after attaching stencil RenderBuffer");
    UnbindAfterAttach();
}

void RenderTexture::UseNoColorComponent()
{
    BindForAttach();
    // Draw and read buffer choices are stored in the framebuffer object, so setting them once
    // while it is bound is enough for later draws.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    LogCompleteness("after not using any Color Component");
    UnbindAfterAttach();
}

void RenderTexture::AttachCubeMapDepthComponent()
{
    m_depthFormat = GL_DEPTH_STENCIL;
    BindForAttach();
    glGenTextures(1, &m_depthTexture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_depthTexture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // All six faces need the same size and format, or the cube map is incomplete and cannot be
    // attached as a layered image.
    for (GLenum i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_DEPTH_STENCIL, m_width, m_height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_BYTE, nullptr);
    // Layered: one draw with a geometry stage reaches all six faces.
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, m_depthTexture, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    LogCompleteness("after attaching depth component");
    UnbindAfterAttach();
}

void RenderTexture::AttachCubeMapColorComponent(bool smallerLevels)
{
    // The format is fixed to sRGB here, so Bind turns encoding on for cube map targets.
    m_colorInternalFormat = GL_SRGB;
    m_colorLevels = smallerLevels;
    BindForAttach();
    glGenTextures(1, &m_colorTexture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_colorTexture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Trilinear: a small glass sphere shows a 512-texel face in some 60 pixels, and at its rim in
    // fewer; the first level alone would read a few texels of each pixel's many (dots, stair steps).
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, smallerLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    for (GLenum i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_SRGB, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    // The smaller levels are allocated by the Unbind below and made again after each drawing.
    // (Their making costs about a reference pass each time in a software rasterizer, as much as
    // or more than a capture of only the moving models.)
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_colorTexture, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    LogCompleteness("AttachCubeMapColorComponent");
    // m_colorLevels and the texture are set by now and Bind has advanced the version, so this call
    // makes the levels: 512-texel faces get nine more, from 256 down to 1. Without them the
    // trilinear filter would find the texture incomplete.
    UnbindAfterAttach();
}

} // namespace tav
