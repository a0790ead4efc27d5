#include "assets/Texture.h"

#include "assets/DataFile.h"
#include "assets/UncompressedImageCheck.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"

#include <FreeImage.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

namespace tav
{

namespace
{
/// Bits per pixel that GL reads for a pixel format with GL_UNSIGNED_BYTE, 0 if not handled.
unsigned BitsPerPixelOf(GLenum format)
{
    switch (format)
    {
    case GL_BGR:
    case GL_RGB: return 24;
    case GL_BGRA:
    case GL_RGBA: return 32;
    case GL_RED: return 8;
    default: return 0;
    }
}

/// Brings a decoded image to the bit depth that the upload reads, so GL never reads past the
/// decoded rows. Answers the image to use (the given one, or a converted copy that replaces it).
FIBITMAP* MatchBitDepth(FIBITMAP* image, unsigned wantedBits)
{
    // 16-bit-per-channel and float images first become 8-bit standard bitmaps.
    if (FreeImage_GetImageType(image) != FIT_BITMAP)
    {
        FIBITMAP* standard = FreeImage_ConvertToType(image, FIT_BITMAP, TRUE);
        FreeImage_Unload(image);
        image = standard;
        if (image == nullptr)
            return nullptr;
    }
    if (FreeImage_GetBPP(image) == wantedBits)
        return image;
    FIBITMAP* converted = nullptr;
    if (wantedBits == 24)
        converted = FreeImage_ConvertTo24Bits(image);
    else if (wantedBits == 32)
        converted = FreeImage_ConvertTo32Bits(image);
    else if (wantedBits == 8)
        converted = FreeImage_ConvertToGreyscale(image);
    FreeImage_Unload(image);
    if (converted != nullptr && FreeImage_GetBPP(converted) != wantedBits)
    {
        FreeImage_Unload(converted);
        converted = nullptr;
    }
    return converted;
}

/// FreeImage pads every row to a 4-byte boundary; the upload must read rows the same way.
class UnpackAlignment4
{
public:
    UnpackAlignment4()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    ~UnpackAlignment4() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_previous); }
    UnpackAlignment4(const UnpackAlignment4&) = delete;
    UnpackAlignment4& operator=(const UnpackAlignment4&) = delete;

private:
    GLint m_previous = 4;
};

bool IsSrgb(GLenum internalFormat)
{
    return internalFormat == GL_SRGB || internalFormat == GL_SRGB8 || internalFormat == GL_SRGB_ALPHA ||
           internalFormat == GL_SRGB8_ALPHA8;
}

/// The sized format of an unsized one. The GL stores both alike, but this renderer converts the
/// smaller levels of an unsized sRGB texture on a slow path, ten times the cost of the sized one.
GLint SizedInternalFormat(GLenum internalFormat)
{
    switch (internalFormat)
    {
    case GL_SRGB: return GL_SRGB8;
    case GL_SRGB_ALPHA: return GL_SRGB8_ALPHA8;
    case GL_RGB: return GL_RGB8;
    case GL_RGBA: return GL_RGBA8;
    default: return static_cast<GLint>(internalFormat);
    }
}

void UnloadAll(std::vector<FIBITMAP*>& images)
{
    for (FIBITMAP* image : images)
        FreeImage_Unload(image);
    images.clear();
}

/// The image library reports damage it decodes past (a corrupt JPEG, a strange TGA header)
/// through one process-wide callback; the thread that decodes collects what comes while it does.
thread_local std::vector<std::string>* t_damage = nullptr;

void CollectImageMessage(FREE_IMAGE_FORMAT fif, const char* message)
{
    // Outside a decoding of ours there is no file to name: such a message is not ours to report.
    if (t_damage == nullptr)
        return;
    const char* format = fif != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(fif) : nullptr;
    std::string text = format != nullptr ? std::string(format) + ": " : std::string();
    text += message != nullptr ? message : "";
    // Some decoders end their messages with a line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    t_damage->push_back(text);
}

/// Collects the library's messages into a list while it lives.
class ImageMessages
{
public:
    explicit ImageMessages(std::vector<std::string>& damage) : m_previous(t_damage)
    {
        static std::once_flag installed;
        std::call_once(installed, [] { FreeImage_SetOutputMessage(CollectImageMessage); });
        t_damage = &damage;
    }
    ~ImageMessages() { t_damage = m_previous; }
    ImageMessages(const ImageMessages&) = delete;
    ImageMessages& operator=(const ImageMessages&) = delete;

private:
    std::vector<std::string>* m_previous;
};

uint32_t ContextLimit(GLenum limit)
{
    GLint value = 0;
    glGetIntegerv(limit, &value);
    return value > 0 ? static_cast<uint32_t>(value) : 0u;
}

/// The most pixels an image may claim before its pixels are decoded: our decode budget, 16 times
/// the largest image of the data (1024x1024), 64 MiB at 32 bits. The image library sets aside,
/// and clears, the pixels its header claims before it reads one (a damaged 32-byte TGA header
/// took 16 GiB, a sound 1 MB PNG of 16384x16384 3.8 GB with its mipmaps), and the catalogue
/// decodes several images at once.
constexpr uint64_t DECODE_PIXEL_BUDGET = 4096ull * 4096ull;

/// Why an image whose header claims more pixels than the budget is not decoded.
std::string OverBudget(const std::string& path, uint32_t width, uint32_t height)
{
    return "Texture file '" + path + "' claims " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than the " + std::to_string(DECODE_PIXEL_BUDGET) +
           " (4096x4096) that an image may have; it is not decoded";
}

/// Why an image wider or higher than the context allows is not decoded.
std::string OverContext(const std::string& path, uint32_t width, uint32_t height, uint32_t largestSide,
                        const char* what)
{
    return "Texture file '" + path + "' claims " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than the " + std::to_string(largestSide) + " a " + what +
           " of this context may have; it is not decoded";
}

/// "; the image library reports: ..." with the first of the library's reports, or nothing.
std::string Reports(const std::vector<std::string>& damage)
{
    if (damage.empty())
        return std::string();
    const std::string more =
        damage.size() > 1 ? " (and " + std::to_string(damage.size() - 1) + " more reports)" : std::string();
    return "; the image library reports: " + damage.front() + more;
}

/// An image library memory stream over bytes that stay with the caller.
class MemoryStream
{
public:
    explicit MemoryStream(std::string& bytes)
        : m_memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())))
    {
    }
    ~MemoryStream()
    {
        if (m_memory != nullptr)
            FreeImage_CloseMemory(m_memory);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    FIMEMORY* Get() const { return m_memory; }

private:
    FIMEMORY* m_memory;
};

/// The formats whose uncompressed files are checked for the pixels their headers claim.
std::optional<UncompressedImageCheck::Format> CheckedFormat(FREE_IMAGE_FORMAT fif)
{
    if (fif == FIF_TARGA)
        return UncompressedImageCheck::Format::Targa;
    if (fif == FIF_BMP)
        return UncompressedImageCheck::Format::Bitmap;
    return std::nullopt;
}

/// An image refused before or while it is decoded: a WARNING naming the file. A missing file is
/// silent (the caller names it).
void ReportRefusal(const std::string& refusal)
{
    if (!refusal.empty())
        LogWarning("%s", refusal.c_str());
}

/// The size of the square faces of a cube map that most faces share; of two sizes that as many
/// faces share, the one met first. The first face's width when no face is square.
uint32_t CommonSquareSize(const std::vector<uint32_t>& widths, const std::vector<uint32_t>& heights)
{
    uint32_t common = widths.empty() ? 0 : widths[0];
    size_t most = 0;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        if (widths[i] != heights[i])
            continue;
        size_t shared = 0;
        for (size_t j = 0; j < widths.size(); ++j)
            shared += widths[j] == widths[i] && heights[j] == heights[i] ? 1 : 0;
        if (shared > most)
        {
            most = shared;
            common = widths[i];
        }
    }
    return common;
}

/// The first face that is not square or not of the size most faces share; the count of faces
/// when every face is sound.
size_t OddCubeFace(const std::vector<uint32_t>& widths, const std::vector<uint32_t>& heights)
{
    const uint32_t common = CommonSquareSize(widths, heights);
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] != common || heights[i] != common)
            return i;
    return widths.size();
}

/// A size the context cannot hold, as it logs it: a WARNING naming the file.
bool ExceedsLimit(const std::string& path, uint32_t width, uint32_t height, GLenum limit, const char* what)
{
    const uint32_t most = ContextLimit(limit);
    if (most == 0 || (width <= most && height <= most))
        return false;
    LogWarning("Texture file '%s' claims %ux%u pixels, more than the %u a %s of this context may have; it is not "
               "loaded",
               path.c_str(), width, height, most, what);
    return true;
}
} // namespace

Texture::Texture(GLuint handle, TextureKind kind, uint32_t width, uint32_t height, GLenum format, GLenum internalFormat,
                 TextureFlags flags)
    : m_handle(handle), m_kind(kind), m_width(width), m_height(height), m_format(format),
      m_internalFormat(internalFormat), m_flags(flags)
{
}

Texture::~Texture()
{
    if (m_handle != 0)
        glDeleteTextures(1, &m_handle);
    UnloadAll(m_keptImages);
}

Texture::Texture(Texture&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0u)), m_kind(other.m_kind), m_width(std::exchange(other.m_width, 0u)),
      m_height(std::exchange(other.m_height, 0u)), m_format(other.m_format), m_internalFormat(other.m_internalFormat),
      m_flags(other.m_flags), m_keptImages(std::move(other.m_keptImages))
{
    other.m_keptImages.clear();
}

Texture& Texture::operator=(Texture&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle != 0)
            glDeleteTextures(1, &m_handle);
        UnloadAll(m_keptImages);
        m_handle = std::exchange(other.m_handle, 0u);
        m_kind = other.m_kind;
        m_width = std::exchange(other.m_width, 0u);
        m_height = std::exchange(other.m_height, 0u);
        m_format = other.m_format;
        m_internalFormat = other.m_internalFormat;
        m_flags = other.m_flags;
        m_keptImages = std::move(other.m_keptImages);
        other.m_keptImages.clear();
    }
    return *this;
}

void Texture::ReportDamage(const std::string& path, const std::vector<std::string>& damage)
{
    if (damage.empty())
        return;
    const std::string more =
        damage.size() > 1 ? " (and " + std::to_string(damage.size() - 1) + " more reports)" : std::string();
    LogWarning("Texture file '%s' is damaged; the image library reports: %s%s; it is used as decoded", path.c_str(),
               damage.front().c_str(), more.c_str());
}

namespace
{
bool DecodeImage(const std::string& path, TextureFlags flags, GLenum format, uint32_t largestSide, const char* what,
                 FIBITMAP*& image, const unsigned char*& pixels, uint32_t& width, uint32_t& height,
                 std::vector<std::string>& damage, std::string& refusal)
{
    image = nullptr;
    pixels = nullptr;
    width = height = 0;
    refusal.clear();

    unsigned wantedBits = BitsPerPixelOf(format);
    if (wantedBits == 0)
    {
        LogError("Texture: pixel format 0x%x is not supported for '%s'", format, path.c_str());
        return false;
    }

    // One open of the file, through the door for data files; the image is decoded from memory.
    std::string bytes;
    std::string why;
    if (!DataFile::Read(path, DataFile::Kind::Image, bytes, nullptr, why))
    {
        if (!DataFile::IsMissing(why))
            refusal = "Texture file '" + path + "' is refused: " + why;
        return false;
    }
    const MemoryStream memory(bytes);
    if (memory.Get() == nullptr)
    {
        refusal = "Texture file '" + path + "' cannot be decoded: there is no memory for it";
        return false;
    }

    const ImageMessages messages(damage);
    // The content decides first, so a file with a misleading extension still loads.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(memory.Get(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
    {
        refusal = "Texture file '" + path + "' is in no image format that can be read; it is not decoded";
        return false;
    }
    // The sides the header claims are measured before a pixel is decoded: against the
    // context's limit, then against our decode budget.
    if (FreeImage_FIFSupportsNoPixels(fif))
    {
        // What the header's reading reports, the decode reports again.
        const size_t reports = damage.size();
        FreeImage_SeekMemory(memory.Get(), 0, SEEK_SET);
        FIBITMAP* header = FreeImage_LoadFromMemory(fif, memory.Get(), FIF_LOAD_NOPIXELS);
        if (header == nullptr)
        {
            refusal = "Texture file '" + path + "' has a header the image library cannot read" + Reports(damage) +
                      "; it is not decoded";
            return false;
        }
        damage.resize(reports);
        const uint32_t claimedWidth = FreeImage_GetWidth(header);
        const uint32_t claimedHeight = FreeImage_GetHeight(header);
        FreeImage_Unload(header);
        if (largestSide != 0 && (claimedWidth > largestSide || claimedHeight > largestSide))
        {
            refusal = OverContext(path, claimedWidth, claimedHeight, largestSide, what);
            return false;
        }
        if (static_cast<uint64_t>(claimedWidth) * claimedHeight > DECODE_PIXEL_BUDGET)
        {
            refusal = OverBudget(path, claimedWidth, claimedHeight);
            return false;
        }
    }
    // Of an uncompressed file the library reads what it holds at the claimed size: the rest of
    // the claimed pixels stays black, or bytes left over shear the rows. A compressed one its
    // decoder checks as it reads, save codes that draw nothing at all.
    if (const std::optional<UncompressedImageCheck::Format> checked = CheckedFormat(fif))
    {
        std::string problem;
        if (!UncompressedImageCheck::CheckContent(bytes, *checked, problem))
        {
            refusal = "Texture file '" + path + "' " + problem + "; it is not decoded";
            return false;
        }
    }
    FreeImage_SeekMemory(memory.Get(), 0, SEEK_SET);
    FIBITMAP* decoded = FreeImage_LoadFromMemory(fif, memory.Get(), 0);
    if (decoded == nullptr)
    {
        refusal = "Texture file '" + path + "' cannot be decoded" + Reports(damage);
        return false;
    }
    decoded = MatchBitDepth(decoded, wantedBits);
    if (decoded == nullptr)
    {
        refusal = "Texture file '" + path + "' cannot be brought to " + std::to_string(wantedBits) + " bits a pixel" +
                  Reports(damage);
        return false;
    }

    const unsigned char* bits = FreeImage_GetBits(decoded);
    uint32_t w = FreeImage_GetWidth(decoded);
    uint32_t h = FreeImage_GetHeight(decoded);
    if (bits == nullptr || w == 0 || h == 0)
    {
        FreeImage_Unload(decoded);
        refusal = "Texture file '" + path + "' decodes to no pixels" + Reports(damage);
        return false;
    }
    // A format whose header could not be read alone is measured now, before the mipmaps.
    if ((largestSide != 0 && (w > largestSide || h > largestSide)) ||
        static_cast<uint64_t>(w) * h > DECODE_PIXEL_BUDGET)
    {
        FreeImage_Unload(decoded);
        refusal = largestSide != 0 && (w > largestSide || h > largestSide) ? OverContext(path, w, h, largestSide, what)
                                                                           : OverBudget(path, w, h);
        return false;
    }
    if (flags & TextureFlag_FlipVertical)
        FreeImage_FlipVertical(decoded);
    if (flags & TextureFlag_FlipHorizontal)
        FreeImage_FlipHorizontal(decoded);

    image = decoded;
    pixels = FreeImage_GetBits(decoded);
    width = w;
    height = h;
    return true;
}
} // namespace

bool Texture::LoadImage(const std::string& path, TextureFlags flags, GLenum format, uint32_t largestSide,
                        const char* what, FIBITMAP*& image, const unsigned char*& pixels, uint32_t& width,
                        uint32_t& height, std::vector<std::string>& damage, std::string& refusal)
{
    try
    {
        return DecodeImage(path, flags, format, largestSide, what, image, pixels, width, height, damage, refusal);
    }
    catch (const std::bad_alloc&)
    {
        if (image != nullptr)
            FreeImage_Unload(image);
        image = nullptr;
        pixels = nullptr;
        refusal = "Texture file '" + path + "' cannot be decoded: there is no memory for it";
        return false;
    }
}

TextureSamplerState Texture::SamplerStateFor(TextureFlags flags)
{
    TextureSamplerState state{};
    if (flags & TextureFlag_MirroredRepeat)
        state.wrap = GL_MIRRORED_REPEAT;
    else if (flags & TextureFlag_Repeat)
        state.wrap = GL_REPEAT;
    else
        state.wrap = GL_CLAMP_TO_EDGE;

    state.magFilter = (flags & TextureFlag_Nearest) ? GL_NEAREST : GL_LINEAR;

    if (flags & TextureFlag_Mipmaps)
    {
        if (flags & TextureFlag_MinLinearMipmapLinear)
            state.minFilter = GL_LINEAR_MIPMAP_LINEAR;
        else if (flags & TextureFlag_MinLinearMipmapNearest)
            state.minFilter = GL_LINEAR_MIPMAP_NEAREST;
        else if (flags & TextureFlag_MinLinear)
            state.minFilter = GL_LINEAR;
        else
            state.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    }
    else
    {
        state.minFilter = (flags & TextureFlag_Nearest) ? GL_NEAREST : GL_LINEAR;
    }
    return state;
}

void Texture::SetTexParameters2D(TextureFlags flags)
{
    TextureSamplerState state = SamplerStateFor(flags);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, state.wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, state.wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, state.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, state.minFilter);
}

void Texture::SetTexParametersCube()
{
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_NONE);
}

std::shared_ptr<Texture> Texture::LoadTexture2D(const std::string& path, TextureFlags flags, GLenum format,
                                                GLenum internalFormat)
{
    std::optional<Decoded2D> decoded = Decode2D(path, flags, format, internalFormat, ContextLimit(GL_MAX_TEXTURE_SIZE));
    return decoded ? Upload2D(*decoded) : nullptr;
}

std::optional<Texture::Decoded2D> Texture::Decode2D(const std::string& path, TextureFlags flags, GLenum format,
                                                    GLenum internalFormat, uint32_t largestSide)
{
    try
    {
        return DecodeWithMipmaps(path, flags, format, internalFormat, largestSide);
    }
    catch (const std::bad_alloc&)
    {
        Decoded2D refused;
        refused.path = path;
        refused.refusal = "Texture file '" + path + "' cannot be decoded: there is no memory for it";
        return refused;
    }
}

std::optional<Texture::Decoded2D> Texture::DecodeWithMipmaps(const std::string& path, TextureFlags flags, GLenum format,
                                                             GLenum internalFormat, uint32_t largestSide)
{
    FIBITMAP* image = nullptr;
    const unsigned char* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<std::string> damage;
    std::string refusal;
    if (!LoadImage(path, flags, format, largestSide, "texture", image, pixels, width, height, damage, refusal))
    {
        if (refusal.empty())
            return std::nullopt;
        // Refused before or while it was decoded: the upload, on the thread that logs, says so.
        Decoded2D refused;
        refused.path = path;
        refused.refusal = std::move(refusal);
        return refused;
    }

    Decoded2D decoded;
    decoded.path = path;
    decoded.damage = std::move(damage);
    decoded.flags = flags;
    decoded.format = format;
    decoded.internalFormat = internalFormat;
    decoded.image = std::shared_ptr<FIBITMAP>(image, FreeImage_Unload);
    decoded.width = width;
    decoded.height = height;
    // The levels are made here rather than by the GL: on a software renderer that costs the
    // start-up several times what averaging the pixels does, and it cannot run beside decoding.
    if (flags & TextureFlag_Mipmaps)
        decoded.mipmaps = MipChain::Build(pixels, width, height, FreeImage_GetPitch(image), BitsPerPixelOf(format) / 8,
                                          IsSrgb(internalFormat));
    return decoded;
}

std::shared_ptr<Texture> Texture::Upload2D(const Decoded2D& decoded)
{
    if (!decoded.image)
    {
        ReportRefusal(decoded.refusal);
        return {};
    }
    ReportDamage(decoded.path, decoded.damage);
    if (ExceedsLimit(decoded.path, decoded.width, decoded.height, GL_MAX_TEXTURE_SIZE, "texture"))
        return {};
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    {
        UnpackAlignment4 alignment;
        const GLint internalFormat = SizedInternalFormat(decoded.internalFormat);
        // Storage for every level at once where the GL has it: specifying level by level makes
        // the GL allocate the texture again when the chain grows, and fresh memory is what
        // costs most here (each page is faulted in on first write).
        const bool storage = GLEW_ARB_texture_storage || GLEW_VERSION_4_2;
        if (storage)
            glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(decoded.mipmaps.size() + 1),
                           static_cast<GLenum>(internalFormat), static_cast<GLsizei>(decoded.width),
                           static_cast<GLsizei>(decoded.height));
        auto upload = [&](GLint level, uint32_t width, uint32_t height, const void* pixels)
        {
            if (storage)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                                decoded.format, GL_UNSIGNED_BYTE, pixels);
            else
                glTexImage2D(GL_TEXTURE_2D, level, internalFormat, static_cast<GLsizei>(width),
                             static_cast<GLsizei>(height), 0, decoded.format, GL_UNSIGNED_BYTE, pixels);
        };
        upload(0, decoded.width, decoded.height, FreeImage_GetBits(decoded.image.get()));
        for (size_t level = 0; level < decoded.mipmaps.size(); ++level)
        {
            const MipChain::Level& mip = decoded.mipmaps[level];
            upload(static_cast<GLint>(level + 1), mip.width, mip.height, mip.pixels.data());
        }
    }
    SetTexParameters2D(decoded.flags);
    std::shared_ptr<Texture> texture(new Texture(handle, TextureKind_2D, decoded.width, decoded.height, decoded.format,
                                                 decoded.internalFormat, decoded.flags));
    CheckGLError("Texture::LoadTexture2D");
    return texture;
}

std::shared_ptr<Texture> Texture::LoadTexture2D(const std::vector<std::string>& fileNames, std::string* failedFile)
{
    // No levels would leave an incomplete texture that samples black.
    if (fileNames.empty())
        return {};

    const TextureFlags chainFlags = 0x2009;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);

    std::vector<FIBITMAP*> images;
    uint32_t baseWidth = 0;
    uint32_t baseHeight = 0;
    const uint32_t largestSide = ContextLimit(GL_MAX_TEXTURE_SIZE);
    auto fail = [&](const std::string& file)
    {
        UnloadAll(images);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &handle);
        if (failedFile != nullptr)
            *failedFile = file;
        return std::shared_ptr<Texture>();
    };
    {
        UnpackAlignment4 alignment;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t previousWidth = 0;
        uint32_t previousHeight = 0;
        for (size_t level = 0; level < fileNames.size(); ++level)
        {
            const std::string& file = fileNames[level];
            FIBITMAP* image = nullptr;
            const unsigned char* pixels = nullptr;
            std::vector<std::string> damage;
            std::string refusal;
            if (!LoadImage(file, chainFlags, GL_BGR, largestSide, "texture", image, pixels, width, height, damage,
                           refusal))
            {
                ReportRefusal(refusal);
                return fail(file);
            }
            images.push_back(image);
            ReportDamage(file, damage);
            if (level == 0)
            {
                if (ExceedsLimit(file, width, height, GL_MAX_TEXTURE_SIZE, "texture"))
                    return fail(file);
                baseWidth = width;
                baseHeight = height;
            }
            else
            {
                // Each level halves the one before, rounded down and at least 1. Either of the two
                // files may be the damaged one, so the line names both.
                const uint32_t wantedWidth = std::max(1u, previousWidth / 2);
                const uint32_t wantedHeight = std::max(1u, previousHeight / 2);
                if (width != wantedWidth || height != wantedHeight)
                {
                    LogWarning("Texture file '%s' is %ux%u pixels where level %zu of its mipmap chain must be %ux%u, "
                               "half the %ux%u of level %zu in '%s'; the chain is not loaded",
                               file.c_str(), width, height, level, wantedWidth, wantedHeight, previousWidth,
                               previousHeight, level - 1, fileNames[level - 1].c_str());
                    return fail(file);
                }
            }
            previousWidth = width;
            previousHeight = height;
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGB, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), 0, GL_BGR, GL_UNSIGNED_BYTE, pixels);
        }
        // Without its 1x1 level the chain is incomplete and samples black.
        if (width != 1 || height != 1)
        {
            LogWarning("Texture file '%s' ends its mipmap chain at %ux%u pixels, not at 1x1; the chain is not loaded",
                       fileNames.back().c_str(), width, height);
            return fail(fileNames.back());
        }
    }
    SetTexParameters2D(chainFlags);
    std::shared_ptr<Texture> texture(
        new Texture(handle, TextureKind_2D, baseWidth, baseHeight, GL_BGR, GL_RGB, chainFlags));
    UnloadAll(images);
    CheckGLError("Texture::LoadTexture2D");
    return texture;
}

std::shared_ptr<Texture> Texture::LoadCubeTexture(const std::string& left, const std::string& front,
                                                  const std::string& right, const std::string& back,
                                                  const std::string& top, const std::string& bottom, bool keepImages,
                                                  std::string* failedFile)
{
    // GL face order +X, -X, +Y, -Y, +Z, -Z. The four side faces are stored turned by half a
    // turn; kept images stay turned, so a backdrop copied from them matches this texture.
    struct Face
    {
        const std::string* file;
        bool halfTurn;
    };
    const Face faces[6] = {
        {&right, true}, {&left, true}, {&top, false}, {&bottom, false}, {&back, true}, {&front, true},
    };

    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_CUBE_MAP, handle);
    SetTexParametersCube();

    std::vector<FIBITMAP*> images;
    uint32_t width = 0;
    uint32_t height = 0;
    auto fail = [&](const std::string& file)
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glDeleteTextures(1, &handle);
        UnloadAll(images);
        if (failedFile != nullptr)
            *failedFile = file;
        return std::shared_ptr<Texture>();
    };
    // Every face is read before any is measured, so that the faces are measured against each
    // other and the odd one is named, whichever place it has.
    // A face that cannot be read is named, and the others are read all the same, so that every
    // damaged face has its line; the first of them is the one the cube map failed by.
    std::vector<uint32_t> widths;
    std::vector<uint32_t> heights;
    const uint32_t largestSide = ContextLimit(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    const std::string* firstFailed = nullptr;
    for (const Face& face : faces)
    {
        const std::string& file = *face.file;
        FIBITMAP* image = nullptr;
        const unsigned char* pixels = nullptr;
        std::vector<std::string> damage;
        std::string refusal;
        if (!LoadImage(file, 0x2, GL_BGR, largestSide, "cube map face", image, pixels, width, height, damage, refusal))
        {
            ReportRefusal(refusal);
            if (firstFailed == nullptr)
                firstFailed = &file;
            continue;
        }
        ReportDamage(file, damage);
        if (firstFailed != nullptr)
        {
            // The cube map has failed: the face was only read to be named.
            FreeImage_Unload(image);
            continue;
        }
        images.push_back(image);
        widths.push_back(width);
        heights.push_back(height);
    }
    if (firstFailed != nullptr)
        return fail(*firstFailed);
    // Cube faces are square and all of one size: the size most faces have.
    const size_t odd = OddCubeFace(widths, heights);
    if (odd < widths.size())
    {
        const uint32_t faceSize = CommonSquareSize(widths, heights);
        LogWarning("Texture file '%s' is %ux%u pixels where a face of its cube map must be square and the size of the "
                   "others (%ux%u); the cube map is not loaded",
                   faces[odd].file->c_str(), widths[odd], heights[odd], faceSize, faceSize);
        return fail(*faces[odd].file);
    }
    {
        UnpackAlignment4 alignment;
        for (GLenum i = 0; i < 6; ++i)
        {
            FIBITMAP* image = images[i];
            if (faces[i].halfTurn)
            {
                FreeImage_FlipVertical(image);
                FreeImage_FlipHorizontal(image);
            }
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_SRGB, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), 0, GL_BGR, GL_UNSIGNED_BYTE, FreeImage_GetBits(image));
        }
    }

    std::shared_ptr<Texture> texture(new Texture(handle, TextureKind_CubeMap, width, height, GL_BGR, GL_SRGB, 0x2));
    if (keepImages)
        texture->m_keptImages = std::move(images);
    else
        UnloadAll(images);
    CheckGLError("Texture::LoadCubeTexture");
    return texture;
}

} // namespace tav
