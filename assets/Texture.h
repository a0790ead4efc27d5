#pragma once

#include "assets/MipChain.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FIBITMAP;

namespace tav
{

/// What a texture (or a render texture's colour attachment) is bound as.
enum TextureKind : uint32_t
{
    TextureKind_2D = 0,     ///< GL_TEXTURE_2D
    TextureKind_CubeMap = 1 ///< GL_TEXTURE_CUBE_MAP
};

/// Load flags of a 2D texture (a bit set).
using TextureFlags = uint32_t;
enum : TextureFlags
{
    TextureFlag_Mipmaps = 0x1,                ///< generate mipmaps; minification chosen by 0x8, 0x4, 0x2
    TextureFlag_MinLinear = 0x2,              ///< with mipmaps, neither 0x8 nor 0x4: GL_LINEAR
    TextureFlag_MinLinearMipmapNearest = 0x4, ///< with mipmaps, not 0x8: GL_LINEAR_MIPMAP_NEAREST
    TextureFlag_MinLinearMipmapLinear = 0x8,  ///< with mipmaps: GL_LINEAR_MIPMAP_LINEAR
    TextureFlag_Nearest = 0x100,              ///< nearest magnification (and minification without mipmaps)
    TextureFlag_Repeat = 0x2000,              ///< wrap GL_REPEAT
    TextureFlag_MirroredRepeat = 0x4000,      ///< wrap GL_MIRRORED_REPEAT (wins over repeat)
    TextureFlag_FlipVertical = 0x10000,       ///< reverse the decoded rows
    TextureFlag_FlipHorizontal = 0x20000,     ///< reverse the decoded columns
};

/// The sampler state that a set of flags selects for a 2D texture.
struct TextureSamplerState
{
    GLint minFilter;
    GLint magFilter;
    GLint wrap; ///< for S and T
};

/// A GPU texture (2D or cube map) made from image files, with its size, formats and flags.
class Texture
{
public:
    virtual ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;

    /// One image file to a 2D texture. `format` is the GL pixel format of the decoded data
    /// (GL_BGR for 24-bit, GL_BGRA for 32-bit images); images of another bit depth are
    /// converted to match it. Empty, without a message, when the file does not exist; empty with
    /// a WARNING naming the file and why for any other failure (see LoadImage: not a regular
    /// file, larger than the context allows or our decode budget, an uncompressed file shorter
    /// or longer than its header's pixels need, no image, a failed decode). Damage that the image
    /// library reports while decoding is a WARNING naming the file; the texture is kept.
    /// The same as Upload2D(Decode2D(...)).
    static std::shared_ptr<Texture> LoadTexture2D(const std::string& path, TextureFlags flags, GLenum format,
                                                  GLenum internalFormat);

    /// An image file decoded for a 2D texture, with its smaller levels made when the flags ask
    /// for mipmaps: everything of LoadTexture2D that needs no GL context.
    struct Decoded2D
    {
        TextureFlags flags = 0;
        GLenum format = 0;
        GLenum internalFormat = 0;
        std::shared_ptr<FIBITMAP> image; ///< level 0
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<MipChain::Level> mipmaps; ///< levels 1 down to 1x1, or none
        std::string path;                     ///< the file, for the upload's log lines
        std::vector<std::string> damage;      ///< what the image library reported while decoding
        std::string refusal;                  ///< with no image: why its header refused it, as logged
    };
    /// Decodes without touching GL, so it may run on any thread. Empty when the file does not
    /// exist (or `format` is not one the upload handles, which is logged). An image refused before
    /// or while it is decoded (its header claims more pixels than our budget of 4096x4096, other
    /// than its uncompressed file holds, ...) has no image in the result, and the upload refuses
    /// it with the WARNING in `refusal`.
    /// `largestSide`, when not 0, is the context's GL_MAX_TEXTURE_SIZE (asked on the thread of the
    /// context beforehand): an image whose header claims more is not decoded either.
    static std::optional<Decoded2D> Decode2D(const std::string& path, TextureFlags flags, GLenum format,
                                             GLenum internalFormat, uint32_t largestSide = 0);
    /// The texture of a decoded image; on the thread of the GL context. Logs the decoding's
    /// damage (a WARNING naming the file), and refuses an image larger than GL_MAX_TEXTURE_SIZE,
    /// or one not decoded for what its header claims, with a WARNING naming the file.
    static std::shared_ptr<Texture> Upload2D(const Decoded2D& decoded);
    /// An explicit mipmap chain, level 0 first; every level must be there, each half the one
    /// before (rounded down, at least 1) down to 1x1. Stored as GL_RGB from GL_BGR with flags
    /// 0x2009. Empty for an empty list or a missing file; empty with a WARNING naming the file for
    /// a level larger than the context allows or refused by its header, and naming a level of the
    /// wrong size with the level it was measured against. `failedFile`, when given, receives the
    /// file that made the load fail (of two levels that do not halve, the later).
    static std::shared_ptr<Texture> LoadTexture2D(const std::vector<std::string>& fileNames,
                                                  std::string* failedFile = nullptr);
    /// Six face files to an sRGB cube map. With keepImages the decoded faces stay in the texture
    /// in GL face order (+X, -X, +Y, -Y, +Z, -Z), turned as uploaded. Empty when a face is missing;
    /// empty with a WARNING naming the face's file when a face is larger than
    /// GL_MAX_CUBE_MAP_TEXTURE_SIZE or is refused by its header, or, once all six are read, when
    /// a face is not square or not of the size most faces share (the first such face is named).
    /// `failedFile`, when given, receives the face file that made the load fail.
    static std::shared_ptr<Texture> LoadCubeTexture(const std::string& left, const std::string& front,
                                                    const std::string& right, const std::string& back,
                                                    const std::string& top, const std::string& bottom, bool keepImages,
                                                    std::string* failedFile = nullptr);

    /// Sampler state for a 2D texture loaded with these flags.
    static TextureSamplerState SamplerStateFor(TextureFlags flags);

    GLuint GetHandle() const { return m_handle; }
    TextureKind GetKind() const { return m_kind; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    GLenum GetFormat() const { return m_format; }
    GLenum GetInternalFormat() const { return m_internalFormat; }
    TextureFlags GetFlags() const { return m_flags; }
    /// The decoded cube faces kept by LoadCubeTexture (empty otherwise), owned by the texture.
    const std::vector<FIBITMAP*>& GetKeptImages() const { return m_keptImages; }

private:
    Texture(GLuint handle, TextureKind kind, uint32_t width, uint32_t height, GLenum format, GLenum internalFormat,
            TextureFlags flags);

    /// Reads an image file through DataFile, decodes it from memory, brings it to the bit depth
    /// `format` needs and applies the flips. The caller owns the image. What the image library
    /// reports while decoding goes to `damage`. Before a pixel is decoded, the sides its header
    /// claims are measured against `largestSide` (the context's limit for a `what`, when not 0)
    /// and the product against our decode budget (4096x4096 pixels); an uncompressed TGA or BMP
    /// must hold the pixels it claims, a run-length coded one some. Such an image, one that is
    /// not a regular file, not an image, or that fails to decode or decodes to no pixels, is
    /// refused: false with the WARNING that says so in `refusal`, for the caller to log. A missing
    /// file is false with `refusal` empty (the caller names it). An allocation that fails is
    /// caught and named the same way.
    static bool LoadImage(const std::string& path, TextureFlags flags, GLenum format, uint32_t largestSide,
                          const char* what, FIBITMAP*& image, const unsigned char*& pixels, uint32_t& width,
                          uint32_t& height, std::vector<std::string>& damage, std::string& refusal);
    /// Decode2D without catching a failed allocation (of the mipmaps, say).
    static std::optional<Decoded2D> DecodeWithMipmaps(const std::string& path, TextureFlags flags, GLenum format,
                                                      GLenum internalFormat, uint32_t largestSide);
    /// Logs the damage of a decoded file as one WARNING naming it.
    static void ReportDamage(const std::string& path, const std::vector<std::string>& damage);
    static void SetTexParameters2D(TextureFlags flags);
    static void SetTexParametersCube();

    GLuint m_handle = 0;
    TextureKind m_kind = TextureKind_2D;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    GLenum m_format = 0;
    GLenum m_internalFormat = 0;
    TextureFlags m_flags = 0;
    std::vector<FIBITMAP*> m_keptImages;
};

} // namespace tav
