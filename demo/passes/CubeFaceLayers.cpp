/*
 * Keeps a drawing of six cube faces in two array textures and copies it into a cube target on
 * request. Create builds the textures and the layered frame buffer, BeginDrawing binds and clears
 * them for the caller's draws, and CopyInto moves the result across once Fits accepts the target.
 */
#include "demo/passes/CubeFaceLayers.h"

#include "assets/RenderTexture.h"
#include "engine/Log.h"

namespace tav
{

namespace
{
// GL orders the faces +X, -X, +Y, -Y, +Z, -Z, so layer 3 holds -Y.
constexpr GLsizei FACES = 6;

void MakeLayers(GLuint texture, GLint internalFormat, int size, GLenum format, GLenum type)
{
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 is allocated. With this limit and filters that use no mipmaps the texture is
    // complete, which glCopyImageSubData requires.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, internalFormat, size, size, FACES, 0, format, type, nullptr);
}

} // namespace

CubeFaceLayers::CubeFaceLayers(int size, GLenum colorFormat) : m_size(size), m_colorFormat(colorFormat) {}

std::unique_ptr<CubeFaceLayers> CubeFaceLayers::Create(int size, GLenum colorFormat)
{
    if (!GLEW_VERSION_4_3 && !GLEW_ARB_copy_image)
    {
        LogError("CubeFaceLayers - the driver cannot copy between textures; the faces are drawn whole");
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. From here the destructor
    // frees whatever names exist, also on the failure return below.
    std::unique_ptr<CubeFaceLayers> layers(new CubeFaceLayers(size, colorFormat));
    glGenTextures(1, &layers->m_color);
    MakeLayers(layers->m_color, static_cast<GLint>(colorFormat), size, GL_RGBA, GL_UNSIGNED_BYTE);
    glGenTextures(1, &layers->m_depth);
    MakeLayers(layers->m_depth, GL_DEPTH_STENCIL, size, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);

    // The caller's frame buffer binding is put back before the status is judged, so success and
    // failure both leave it as it was.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &layers->m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layers->m_frameBuffer);
    // Attaches the whole array and not one layer, which makes the frame buffer layered: a geometry
    // shader picks the face through gl_Layer.
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, layers->m_color, 0);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, layers->m_depth, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        LogError("CubeFaceLayers - frame buffer of %dx%d layers incomplete (0x%x); the faces are drawn whole", size,
                 size, status);
        return nullptr;
    }
    return layers;
}

CubeFaceLayers::~CubeFaceLayers()
{
    // A name still at 0 was never generated and is skipped.
    if (m_frameBuffer != 0)
        glDeleteFramebuffers(1, &m_frameBuffer);
    if (m_depth != 0)
        glDeleteTextures(1, &m_depth);
    if (m_color != 0)
        glDeleteTextures(1, &m_color);
}

bool CubeFaceLayers::Fits(const RenderTexture& target) const
{
    return target.GetWidth() == m_size && target.GetHeight() == m_size &&
           target.GetColorInternalFormat() == m_colorFormat && target.GetColorTexture() != 0 &&
           target.GetDepthTexture() != 0;
}

void CubeFaceLayers::BeginDrawing(const RenderTexture& target) const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    // Set before the clear because the clear colour goes through the same conversion as drawn
    // colours.
    if (RenderTexture::IsSRGBFormat(m_colorFormat))
        glEnable(GL_FRAMEBUFFER_SRGB);
    else
        glDisable(GL_FRAMEBUFFER_SRGB);
    const glm::vec4& clearColor = target.GetClearColor();
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    // On a layered frame buffer one glClear reaches all six layers. The depth part takes effect
    // only while the depth mask is on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool CubeFaceLayers::CopyInto(const RenderTexture& target) const
{
    // Checked before either copy, so a refused target never receives colour without depth.
    if (!Fits(target))
        return false;
    // Layer i is face i of the cube on both sides, in the same formats: the bits are moved, not
    // converted (nor sRGB decoded and encoded).
    glCopyImageSubData(m_color, GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, target.GetColorTexture(), GL_TEXTURE_CUBE_MAP, 0, 0, 0,
                       0, m_size, m_size, FACES);
    // The region starts at layer 0 and is FACES deep, so one call moves the depth of layers 0 to
    // 5.
    glCopyImageSubData(m_depth, GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, target.GetDepthTexture(), GL_TEXTURE_CUBE_MAP, 0, 0, 0,
                       0, m_size, m_size, FACES);
    return true;
}

} // namespace tav
