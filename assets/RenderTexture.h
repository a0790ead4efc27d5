#pragma once

#include "assets/Texture.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace tav
{

/// An off-screen render target: one frame buffer with colour, depth-stencil or cube-map
/// attachments, its clear colour and an optional backdrop texture. Factories answer a plain
/// pointer (null on failure) that the creator deletes.
class RenderTexture
{
public:
    /// Colour texture plus a depth-stencil render buffer.
    static RenderTexture* GenerateColorOnly(GLenum colorInternalFormat, int width, int height);
    /// A packed depth-stencil texture and no colour buffer (shadow maps); the format is only recorded.
    static RenderTexture* GenerateDepthOnly(GLenum depthFormat, int width, int height);
    /// Colour texture plus a depth-stencil texture.
    static RenderTexture* GenerateColorDepth(GLenum colorInternalFormat, int width, int height);
    /// A layered sRGB cube map with a layered depth-stencil cube map. With `smallerLevels` the
    /// colour cube has all its levels and is read trilinearly (for a reflection that shows the
    /// faces much smaller than they are drawn); Unbind makes them again after each drawing.
    static RenderTexture* GenerateCubeMapColorAndDepth(int width, int height, bool smallerLevels = false);

    /// True for exactly GL_SRGB, GL_SRGB8, GL_SRGB_ALPHA and GL_SRGB8_ALPHA8.
    static bool IsSRGBFormat(GLenum internalFormat);

    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    RenderTexture(RenderTexture&& other) noexcept;
    RenderTexture& operator=(RenderTexture&& other) noexcept;

    /// Binds the frame buffer; sRGB write conversion on exactly for the sRGB colour formats.
    /// The viewport is left to the pass. Whatever is drawn next may change the contents, so the
    /// content version changes.
    void Bind() const;
    /// Back to frame buffer 0 with sRGB conversion on. A cube target with smaller levels that was
    /// drawn into since its last Unbind makes them again from its first.
    void Unbind() const;
    /// Clears colour (to the clear colour) and depth of the bound target.
    void Clear() const;

    void SetClearColor(float r, float g, float b, float a);
    void SetClearColor(const glm::vec4& color) { SetClearColor(color.r, color.g, color.b, color.a); }
    /// Takes the backdrop from the ResourceManager; an unknown name logs an ERROR and keeps the old one.
    void SetClearTexture(const std::string& textureName);
    /// Copies the backdrop's kept images into the colour texture (call after Bind and Clear).
    /// The images go to the GPU once, into a texture of the target's own format; later calls
    /// copy from there on the GPU (or upload again where the driver cannot copy images).
    void ApplyClearTexture();

    /// A number that changes whenever the target may have been drawn into (each Bind) and that
    /// no other target ever had: equal versions mean the same contents.
    uint64_t GetContentVersion() const { return m_contentVersion; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    GLuint GetFrameBuffer() const { return m_frameBuffer; }
    TextureKind GetKind() const { return m_kind; }
    GLuint GetColorTexture() const { return m_colorTexture; }
    /// True for a cube target made with its smaller levels.
    bool HasColorLevels() const { return m_colorLevels; }
    GLenum GetColorInternalFormat() const { return m_colorInternalFormat; }
    GLuint GetDepthTexture() const { return m_depthTexture; }
    GLenum GetDepthFormat() const { return m_depthFormat; }
    /// The depth-stencil render buffer of a colour-only target (0 otherwise).
    GLuint GetRenderBuffer() const { return m_renderBuffer; }
    const glm::vec4& GetClearColor() const { return m_clearColor; }
    const std::shared_ptr<Texture>& GetClearTexture() const { return m_clearTexture; }

private:
    RenderTexture(GLuint frameBuffer, int width, int height, TextureKind kind);

    /// Checks the finished target; deletes it and answers null with the message when incomplete.
    static RenderTexture* Finish(RenderTexture* target, const char* failureMessage);
    static GLuint GenFrameBuffer();

    void BindForAttach() const;
    void UnbindAfterAttach() const;
    void LogCompleteness(const char* label) const;

    void AttachColorComponent(GLenum internalFormat);
    void AttachDepthStencilComponent(GLenum depthFormat);
    void AttachDepthStencilRenderBuffer();
    void UseNoColorComponent();
    void AttachCubeMapDepthComponent();
    void AttachCubeMapColorComponent(bool smallerLevels);
    void SetClearTextureInternal(const std::shared_ptr<Texture>& texture);
    void Release();
    /// Makes m_clearImages from the backdrop's kept images; false when an image does not fit.
    bool MakeClearImages();
    /// The old path: uploads the kept images straight into the colour texture.
    void UploadClearImages(GLuint texture, bool warn) const;
    static uint64_t NextContentVersion();
    /// Makes the cube colour's smaller levels from its first; the bound cube texture is kept.
    void MakeColorMipmaps() const;

    int m_width = 0;
    int m_height = 0;
    GLuint m_frameBuffer = 0;
    TextureKind m_kind = TextureKind_2D;
    GLuint m_colorTexture = 0;
    GLenum m_colorInternalFormat = 0;
    GLuint m_depthTexture = 0;
    GLenum m_depthFormat = 0;
    glm::vec4 m_clearColor{1.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> m_clearTexture;
    GLuint m_renderBuffer = 0;
    /// The backdrop's images in the colour format, made by the first ApplyClearTexture.
    GLuint m_clearImages = 0;
    mutable uint64_t m_contentVersion = NextContentVersion();
    bool m_colorLevels = false;
    /// The content version the cube colour's smaller levels were made from.
    mutable uint64_t m_mipmapsVersion = 0;
};

} // namespace tav
