#include "assets/UncompressedImageCheck.h"

#include "assets/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace tav
{

namespace
{

constexpr size_t TARGA_HEADER_BYTES = 18;
/// The footer of a TGA file of the second version: two offsets and this signature, with its 0.
constexpr size_t TARGA_FOOTER_BYTES = 26;
constexpr std::string_view TARGA_SIGNATURE{"TRUEVISION-XFILE.\0", 18};
/// The extension area of the second version, as long as its first field says.
constexpr size_t TARGA_EXTENSION_BYTES = 495;
constexpr size_t BITMAP_FILE_HEADER_BYTES = 14;
/// The colour spaces of a fifth-version header whose profile is stored in the file.
constexpr uint32_t PROFILE_EMBEDDED = 0x4D424544; // "MBED"
constexpr uint32_t PROFILE_LINKED = 0x4C494E4B;   // "LINK"
/// The file header and the largest information header (the fifth version's).
constexpr size_t MOST_HEAD_BYTES = BITMAP_FILE_HEADER_BYTES + 124;

uint32_t Byte(std::string_view bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

uint32_t Little16(std::string_view bytes, size_t at)
{
    return Byte(bytes, at) | (Byte(bytes, at + 1) << 8);
}

uint32_t Little32(std::string_view bytes, size_t at)
{
    return Little16(bytes, at) | (Little16(bytes, at + 2) << 16);
}

/// What a header claims: its pixels, and where in the file they are.
struct Claim
{
    uint64_t width = 0;
    uint64_t height = 0;
    uint32_t bits = 0;
    uint64_t pixelBytes = 0; ///< what those pixels take in the file
    uint64_t start = 0;      ///< where they begin
    uint64_t end = 0;        ///< where the file's pixel data ends: the pixels fill it
    uint64_t slack = 0;      ///< bytes that may follow the pixels before that end all the same
};

/// The `count` bytes at `at`; fewer (or none) where the file ends.
std::string_view ReadAt(std::string_view file, uint64_t at, size_t count)
{
    if (at >= file.size())
        return std::string_view();
    return file.substr(static_cast<size_t>(at), count);
}

/// Where the areas that the footer of a TGA file points at begin, the first of them: the
/// extension area with the tables it points at (colour correction, postage stamp, scan lines)
/// and the developer directory with its fields. The pixels end before it. Offsets of 0, or
/// outside the part of the file before the footer, point at nothing.
uint64_t FirstArea(std::string_view file, std::string_view footer, uint64_t pixelsStart, uint64_t footerStart)
{
    uint64_t first = footerStart;
    auto area = [&](uint64_t offset)
    {
        if (offset >= pixelsStart && offset < footerStart)
            first = std::min(first, offset);
        return offset >= pixelsStart && offset < footerStart;
    };
    const uint32_t extension = Little32(footer, 0);
    if (extension != 0 && area(extension))
    {
        // The extension area's size, then at 482, 486 and 490 its three offsets.
        const std::string_view bytes = ReadAt(file, extension, TARGA_EXTENSION_BYTES);
        if (bytes.size() == TARGA_EXTENSION_BYTES && Little16(bytes, 0) >= TARGA_EXTENSION_BYTES)
            for (size_t at : {482, 486, 490})
                if (const uint32_t offset = Little32(bytes, at); offset != 0)
                    area(offset);
    }
    const uint32_t developer = Little32(footer, 4);
    if (developer != 0 && area(developer))
    {
        // A count of tags, then per tag its number, the offset of its field and the field's size.
        const std::string_view count = ReadAt(file, developer, 2);
        if (count.size() == 2)
        {
            const std::string_view tags = ReadAt(file, uint64_t{developer} + 2, size_t{Little16(count, 0)} * 10);
            for (size_t at = 0; at + 10 <= tags.size(); at += 10)
                if (Little32(tags, at + 6) != 0 && Little32(tags, at + 2) != 0)
                    area(Little32(tags, at + 2));
        }
    }
    return first;
}

/// An uncompressed TGA's claim; false for an RLE file or a header not read here. The pixels
/// follow the header, the image's name and its colour map; rows are not padded. After them a
/// file of the second version holds the areas its footer points at, then the footer.
bool ReadTarga(std::string_view file, std::string_view head, std::string_view tail, uint64_t fileSize, Claim& claim)
{
    if (head.size() < TARGA_HEADER_BYTES)
        return false;
    const uint32_t nameLength = Byte(head, 0);
    const uint32_t colourMapType = Byte(head, 1);
    const uint32_t imageType = Byte(head, 2);
    const uint32_t colourMapLength = Little16(head, 5);
    const uint32_t colourMapBits = Byte(head, 7);
    claim.width = Little16(head, 12);
    claim.height = Little16(head, 14);
    claim.bits = Byte(head, 16);
    // 1 colour-mapped, 2 true-colour, 3 grey; 9 to 11 are their RLE forms.
    if (imageType < 1 || imageType > 3 || claim.width == 0 || claim.height == 0 || claim.bits == 0)
        return false;
    claim.pixelBytes = claim.width * claim.height * ((claim.bits + 7) / 8);
    claim.start = TARGA_HEADER_BYTES + nameLength +
                  (colourMapType == 1 ? uint64_t{colourMapLength} * ((colourMapBits + 7) / 8) : 0);
    claim.end = fileSize;
    if (tail.size() == TARGA_FOOTER_BYTES && tail.substr(8) == TARGA_SIGNATURE)
        claim.end = FirstArea(file, tail, claim.start, fileSize - TARGA_FOOTER_BYTES);
    return true;
}

/// An uncompressed BMP's claim; false for a compressed file or a header not read here. The
/// pixels follow the headers, the colour masks and the palette, or begin at the offset the
/// file header gives when that lies past them; each row is padded to a multiple of 4 bytes.
bool ReadBitmap(std::string_view head, uint64_t fileSize, Claim& claim)
{
    if (head.size() < BITMAP_FILE_HEADER_BYTES + 12 || head.substr(0, 2) != "BM")
        return false;
    const uint32_t pixelOffset = Little32(head, 10);
    const uint32_t infoBytes = Little32(head, 14);
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    uint32_t paletteEntryBytes = 4;
    int64_t height = 0;
    if (infoBytes == 12)
    {
        // The first OS/2 header: 16-bit sides and no compression.
        claim.width = Little16(head, 18);
        height = Little16(head, 20);
        claim.bits = Little16(head, 24);
        paletteEntryBytes = 3;
    }
    else if (infoBytes >= 40 && head.size() >= BITMAP_FILE_HEADER_BYTES + 40)
    {
        const int32_t width = static_cast<int32_t>(Little32(head, 18));
        if (width <= 0)
            return false;
        claim.width = static_cast<uint64_t>(width);
        // A negative height stores the rows top first.
        height = std::llabs(static_cast<int32_t>(Little32(head, 22)));
        claim.bits = Little16(head, 28);
        compression = Little32(head, 30);
        coloursUsed = Little32(head, 46);
    }
    else
    {
        return false;
    }
    // 0 plain; 3 and 6 plain with colour masks, except in the second OS/2 header (64 bytes),
    // where 3 is a Huffman code.
    const bool masks = (compression == 3 || compression == 6) && infoBytes != 64;
    if ((compression != 0 && !masks) || claim.width == 0 || height == 0)
        return false;
    if (claim.bits != 1 && claim.bits != 2 && claim.bits != 4 && claim.bits != 8 && claim.bits != 16 &&
        claim.bits != 24 && claim.bits != 32)
        return false;
    claim.height = static_cast<uint64_t>(height);
    const uint64_t rowBytes = (claim.width * claim.bits + 31) / 32 * 4;
    claim.pixelBytes = rowBytes * claim.height;
    uint64_t paletteBytes = 0;
    if (claim.bits <= 8)
        paletteBytes = uint64_t{coloursUsed != 0 ? coloursUsed : 1u << claim.bits} * paletteEntryBytes;
    // The masks follow the first version's 40 bytes; later headers hold them.
    const uint64_t maskBytes = masks && infoBytes == 40 ? (compression == 6 ? 16 : 12) : 0;
    claim.start = BITMAP_FILE_HEADER_BYTES + uint64_t{infoBytes} + maskBytes + paletteBytes;
    if (pixelOffset > claim.start)
        claim.start = pixelOffset;
    claim.end = fileSize;
    // The fifth version's header may point at a colour profile (embedded, or the name of a linked
    // one) past the pixels, counted from the start of the information header.
    if (infoBytes >= 124 && head.size() >= BITMAP_FILE_HEADER_BYTES + 124)
    {
        const uint32_t colourSpace = Little32(head, BITMAP_FILE_HEADER_BYTES + 56);
        const uint64_t profile = BITMAP_FILE_HEADER_BYTES + uint64_t{Little32(head, BITMAP_FILE_HEADER_BYTES + 112)};
        if ((colourSpace == PROFILE_EMBEDDED || colourSpace == PROFILE_LINKED) && profile > claim.start &&
            profile < claim.end)
            claim.end = profile;
    }
    // Some writers end the file with a few bytes more; short of a row they shift no pixel.
    claim.slack = rowBytes - 1;
    return true;
}

/// False, with the reason, for a run-length coded BMP (RLE8 or RLE4) whose codes draw no pixel
/// before they end: the library decodes it to an image of colour 0 of its claimed size.
bool CompressedBitmapHoldsPixels(std::string_view file, std::string& problem)
{
    if (file.size() < BITMAP_FILE_HEADER_BYTES + 40 || file.substr(0, 2) != "BM")
        return true;
    const uint32_t infoBytes = Little32(file, 14);
    if (infoBytes < 40 || infoBytes == 64)
        return true;
    const uint32_t compression = Little32(file, 30);
    const uint32_t bits = Little16(file, 28);
    if (!((compression == 1 && bits == 8) || (compression == 2 && bits == 4)))
        return true;
    const uint64_t start = Little32(file, 10);
    uint64_t drawn = 0;
    size_t at = static_cast<size_t>(std::min<uint64_t>(start, file.size()));
    while (at + 1 < file.size() && drawn == 0)
    {
        const uint32_t count = Byte(file, at);
        const uint32_t code = Byte(file, at + 1);
        at += 2;
        if (count != 0)
            drawn += count;
        else if (code == 1)
            break; // the end of the bitmap
        else if (code == 2)
            at += 2; // a move, which draws nothing
        else if (code >= 3)
            drawn += code; // pixels written as they are
    }
    if (drawn != 0)
        return true;
    problem = "holds run-length coded pixels that draw no pixel before they end";
    return false;
}

/// False, with the reason, for a run-length coded TGA that holds no whole packet of pixels.
bool CompressedTargaHoldsPixels(std::string_view file, std::string& problem)
{
    if (file.size() < TARGA_HEADER_BYTES)
        return true;
    const uint32_t imageType = Byte(file, 2);
    const uint32_t bits = Byte(file, 16);
    if (imageType < 9 || imageType > 11 || bits == 0 || Little16(file, 12) == 0 || Little16(file, 14) == 0)
        return true;
    const uint32_t colourMapType = Byte(file, 1);
    const uint64_t start = TARGA_HEADER_BYTES + Byte(file, 0) +
                           (colourMapType == 1 ? uint64_t{Little16(file, 5)} * ((Byte(file, 7) + 7) / 8) : 0);
    const uint64_t pixel = (bits + 7) / 8;
    // A packet: a count byte, then one pixel repeated or up to 128 pixels as they are; at
    // least its first pixel must be there.
    if (start + 1 + pixel <= file.size())
        return true;
    problem = "holds no pixel of its run-length coded pixels";
    return false;
}

} // namespace

bool UncompressedImageCheck::CheckFile(const std::string& path, Format format, std::string& problem)
{
    std::string bytes;
    std::string why;
    if (!DataFile::Read(path, DataFile::Kind::Image, bytes, nullptr, why))
        return true;
    return CheckContent(bytes, format, problem);
}

bool UncompressedImageCheck::CheckContent(std::string_view file, Format format, std::string& problem)
{
    const uint64_t fileSize = file.size();
    if (fileSize == 0)
        return true;
    const std::string_view head = file.substr(0, static_cast<size_t>(std::min<uint64_t>(fileSize, MOST_HEAD_BYTES)));
    const std::string_view tail =
        fileSize >= TARGA_FOOTER_BYTES ? file.substr(file.size() - TARGA_FOOTER_BYTES) : std::string_view();

    Claim claim;
    if (format == Format::Bitmap && !CompressedBitmapHoldsPixels(file, problem))
        return false;
    if (format == Format::Targa && !CompressedTargaHoldsPixels(file, problem))
        return false;
    const bool read =
        format == Format::Targa ? ReadTarga(file, head, tail, fileSize, claim) : ReadBitmap(head, fileSize, claim);
    if (!read)
        return true;
    // Fewer bytes leave rows black; more are read into the wrong rows, shearing the picture.
    const uint64_t held = claim.end > claim.start ? claim.end - claim.start : 0;
    if (held >= claim.pixelBytes && held - claim.pixelBytes <= claim.slack)
        return true;
    problem = "holds " + std::to_string(held) + " bytes of pixels where the " + std::to_string(claim.width) + "x" +
              std::to_string(claim.height) + " pixels of " + std::to_string(claim.bits) +
              " bits that its header claims need " + std::to_string(claim.pixelBytes);
    return false;
}

} // namespace tav
