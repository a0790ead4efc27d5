// The generated textures and fonts against the catalogue that loads them: every file is there,
// decodes with FreeImage to the size and bit depth its load format needs, chains halve to 1x1,
// cube faces are square and equal, and the generator gives the same bytes every time.
#include "demo/TextureCatalogue.h"
#include "tests/support/TestPaths.h"
#include "tools/texgen/TextureList.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace
{

using texgen::FileKind;
using texgen::FileRole;
using texgen::GeneratedFile;
using texgen::GeneratedFiles;

// Gives 0 for a format outside these four, which the list test reports as a failure.
int BitsForFormat(uint32_t format)
{
    if (format == GL_BGR || format == GL_RGB)
        return 24;
    if (format == GL_BGRA || format == GL_RGBA)
        return 32;
    return 0;
}

// Collects the files of one chain or cube map in the order of the generator's list. Callers pass
// the path of the first file as the group name. The pointers refer to elements of that list, so
// they are valid only while it exists.
std::vector<const GeneratedFile*> GroupFiles(const std::string& group)
{
    std::vector<const GeneratedFile*> files;
    for (const GeneratedFile& f : GeneratedFiles())
        if (f.role != FileRole::Single && f.group == group)
            files.push_back(&f);
    return files;
}

/// One decoded file, unloaded when it goes.
struct Decoded
{
    // The type comes from the file's content, not its name, so a test can compare it with the
    // extension. A missing or unreadable file leaves bitmap null; check that before asking for the
    // size or depth.
    explicit Decoded(const std::string& path)
    {
        fif = FreeImage_GetFileType(path.c_str(), 0);
        if (fif != FIF_UNKNOWN)
            bitmap = FreeImage_Load(fif, path.c_str(), 0);
    }
    ~Decoded()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
    // A copy would unload the same bitmap a second time.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    unsigned Width() const { return FreeImage_GetWidth(bitmap); }
    unsigned Height() const { return FreeImage_GetHeight(bitmap); }
    unsigned Bits() const { return FreeImage_GetBPP(bitmap); }

    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    FIBITMAP* bitmap = nullptr;
};

// Lowercases the extension first, so "x.PNG" gives FIF_PNG just like "x.png". An extension not
// listed here gives FIF_UNKNOWN.
FREE_IMAGE_FORMAT FormatForExtension(const std::string& path)
{
    std::string ext = path.substr(path.find_last_of('.') + 1);
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "jpg")
        return FIF_JPEG;
    if (ext == "png")
        return FIF_PNG;
    if (ext == "tga")
        return FIF_TARGA;
    if (ext == "bmp")
        return FIF_BMP;
    return FIF_UNKNOWN;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, which the determinism test uses to tell which files a job has written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing file gives no lines, so the line count check catches it.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Builds one path-to-depth map from the catalogue and one from the generator, then compares them
// whole. That way a missing file, a surplus file and a wrong depth all fail.
TEST(TexgenListTest, NamesExactlyTheCatalogueFilesWithTheirBitDepths)
{
    const auto& catalogue = tav::CatalogueTextures();
    // A fixed count, so adding or removing a catalogue texture has to change this number as well.
    ASSERT_EQ(catalogue.size(), 104u);
    std::map<std::string, int> expected; // path -> bits
    for (const tav::CatalogueTexture& t : catalogue)
    {
        const int bits = BitsForFormat(t.format);
        EXPECT_NE(bits, 0) << t.key;
        switch (t.kind)
        {
        case tav::CatalogueTextureKind::Image: ASSERT_EQ(t.files.size(), 1u) << t.key; break;
        case tav::CatalogueTextureKind::MipmapChain:
        {
            // The generator's chain holds the same files in the same level order.
            const auto levels = GroupFiles(t.files[0]);
            // Stops the test on a length mismatch, since the loop below indexes both lists with
            // the same i.
            ASSERT_EQ(levels.size(), t.files.size()) << t.key;
            for (size_t i = 0; i < levels.size(); ++i)
            {
                EXPECT_EQ(levels[i]->path, t.files[i]) << t.key;
                EXPECT_EQ(levels[i]->level, static_cast<int>(i)) << t.key;
            }
            break;
        }
        case tav::CatalogueTextureKind::CubeMap:
        {
            const auto faces = GroupFiles(t.files[0]);
            ASSERT_EQ(faces.size(), 6u) << t.key;
            for (size_t i = 0; i < 6; ++i)
                EXPECT_EQ(faces[i]->path, t.files[i]) << t.key;
            break;
        }
        }
        for (const std::string& f : t.files)
            expected[f] = bits;
    }
    for (const tav::CatalogueFont& f : tav::CatalogueFonts())
    {
        expected[f.atlas] = 32; // read as GL_BGRA
        // Metrics are text and have no pixels, so their depth is 0.
        expected[f.metrics] = 0;
    }

    std::map<std::string, int> generated;
    // emplace refuses a key that is already there, which is how a path listed twice shows up; the
    // map alone would hide it.
    for (const GeneratedFile& f : GeneratedFiles())
        EXPECT_TRUE(generated.emplace(f.path, f.bitsPerPixel).second) << "listed twice: " << f.path;
    EXPECT_EQ(generated, expected);
}

TEST(TexgenOutputTest, EveryFileDecodesWithItsListedSizeAndDepth)
{
    for (const GeneratedFile& f : GeneratedFiles())
    {
        const std::string path = tav::DataDir() + "/" + f.path;
        // Metrics files cannot be decoded as images; here they only have to exist with some
        // content, and their layout is checked in TexgenFontTest.
        if (f.kind == FileKind::Metrics)
        {
            EXPECT_FALSE(ReadFile(path).empty()) << path;
            continue;
        }
        Decoded image(path);
        ASSERT_NE(image.bitmap, nullptr) << path;
        // Catches a file written in one format under the extension of another.
        EXPECT_EQ(image.fif, FormatForExtension(f.path)) << path;
        EXPECT_EQ(image.Bits(), static_cast<unsigned>(f.bitsPerPixel)) << path;
        EXPECT_EQ(image.Width(), static_cast<unsigned>(f.width)) << path;
        EXPECT_EQ(image.Height(), static_cast<unsigned>(f.height)) << path;
    }
}

TEST(TexgenOutputTest, ChainsHalveToOnePixelAndCubeFacesAreEqualSquares)
{
    for (const tav::CatalogueTexture& t : tav::CatalogueTextures())
    {
        if (t.kind == tav::CatalogueTextureKind::Image)
            continue;
        // Sizes in file order, so index 0 is the largest level of a chain or the first face of a
        // cube.
        std::vector<std::pair<unsigned, unsigned>> sizes;
        for (const std::string& file : t.files)
        {
            Decoded image(tav::DataDir() + "/" + file);
            ASSERT_NE(image.bitmap, nullptr) << file;
            sizes.emplace_back(image.Width(), image.Height());
        }
        if (t.kind == tav::CatalogueTextureKind::MipmapChain)
        {
            for (size_t i = 1; i < sizes.size(); ++i)
            {
                // Each side halves on its own and stops at 1: 8x2 is followed by 4x1, 2x1 and 1x1.
                EXPECT_EQ(sizes[i].first, std::max(1u, sizes[i - 1].first / 2)) << t.files[i];
                EXPECT_EQ(sizes[i].second, std::max(1u, sizes[i - 1].second / 2)) << t.files[i];
            }
            // The halving check alone would accept a chain that ends too early, such as 8x8, 4x4.
            EXPECT_EQ(sizes.back(), std::make_pair(1u, 1u)) << t.key;
        }
        else
        {
            for (const auto& s : sizes)
            {
                EXPECT_EQ(s.first, s.second) << t.key;
                EXPECT_EQ(s, sizes[0]) << t.key;
            }
            if (t.key == "skybox512")
            {
                EXPECT_EQ(sizes[0], std::make_pair(512u, 512u));
            }
        }
    }
}

// Every normal map (the linear GL_RGB textures named as normal maps, and the chains) holds unit
// vectors pointing out of the surface.
TEST(TexgenOutputTest, NormalMapsHoldUnitVectorsFacingOut)
{
    for (const tav::CatalogueTexture& t : tav::CatalogueTextures())
    {
        // Chains count as normal maps by their kind alone. The other textures are picked by
        // GL_RGB, minus the keys containing "rnm" and "heat distortion", which share that format
        // but are not held to unit length. A new GL_RGB texture that is no normal map needs an
        // exception here too.
        const bool normalMap =
            t.kind == tav::CatalogueTextureKind::MipmapChain ||
            (t.internalFormat == GL_RGB && t.key.find("rnm") == std::string::npos && t.key != "heat distortion");
        if (!normalMap)
            continue;
        // Only the first file is sampled, which for a chain is its full-size level.
        Decoded image(tav::DataDir() + "/" + t.files[0]);
        ASSERT_NE(image.bitmap, nullptr) << t.key;
        double worst = 0.0, sum = 0.0;
        int count = 0;
        // Steps of 7 rows and 5 columns sample about one pixel in 35, enough for the average and
        // much quicker than a full scan.
        for (unsigned y = 0; y < image.Height(); y += 7)
        {
            // Rows are fetched one by one because FreeImage pads each to a multiple of 4 bytes, so
            // width times 3 is not a reliable stride.
            const BYTE* row = FreeImage_GetScanLine(image.bitmap, y);
            for (unsigned x = 0; x < image.Width(); x += 5)
            {
                const BYTE* p = row + 3 * x;
                // Maps a byte from 0..255 to -1..1. The flat normal (128, 128, 255) becomes about
                // (0.004, 0.004, 1), whose length is very close to 1. The FI_RGBA indices hide
                // whether the platform stores BGR or RGB.
                const double nx = p[FI_RGBA_RED] / 127.5 - 1, ny = p[FI_RGBA_GREEN] / 127.5 - 1,
                             nz = p[FI_RGBA_BLUE] / 127.5 - 1;
                const double error = std::fabs(std::sqrt(nx * nx + ny * ny + nz * nz) - 1.0);
                worst = std::max(worst, error);
                sum += error;
                ++count;
                EXPECT_GT(nz, 0.0) << t.key;
            }
        }
        // 8-bit rounding everywhere, JPEG ringing at the sharp steps of the relief.
        EXPECT_LT(sum / count, 0.035) << t.key;
        EXPECT_LT(worst, 0.3) << t.key;
    }
}

// The muzzle flash is added onto the picture whatever its alpha: outside the flash it is black.
TEST(TexgenOutputTest, MuzzleFlashIsBlackWhereItIsTransparent)
{
    Decoded image(tav::DataDir() + "/textures/first_person_muzzle_flash.PNG");
    ASSERT_NE(image.bitmap, nullptr);
    // The loop steps 4 bytes per pixel, so any other depth would read the wrong bytes.
    ASSERT_EQ(FreeImage_GetBPP(image.bitmap), 32u);
    int lit = 0;
    for (unsigned y = 0; y < image.Height(); ++y)
    {
        const BYTE* row = FreeImage_GetScanLine(image.bitmap, y);
        for (unsigned x = 0; x < image.Width(); ++x)
        {
            const BYTE* p = row + 4 * x;
            const int alpha = p[FI_RGBA_ALPHA];
            // No channel may exceed alpha by more than one step of rounding. Where alpha is 0 a
            // channel can be 1 at most, so adding the picture changes nothing visible there.
            for (int channel : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE})
                ASSERT_LE(p[channel], alpha + 1) << x << ", " << y;
            // Counts the clearly opaque pixels; without this an entirely black, transparent
            // picture would pass.
            lit += alpha > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 500) << "the flash itself is there";
}

// The first blood splatter stays on screen for seconds: it already shows both impacts.
TEST(TexgenOutputTest, FirstSplatterShowsBothImpacts)
{
    Decoded image(tav::DataDir() + "/textures/BloodSplatter/splatter0000.png");
    ASSERT_NE(image.bitmap, nullptr);
    ASSERT_EQ(FreeImage_GetBPP(image.bitmap), 32u);
    // Impact centres in the picture as a person looks at it (row 0 at the top).
    for (const auto& [x, y] : {std::pair<unsigned, unsigned>{290, 220}, {780, 340}})
    {
        const BYTE* row = FreeImage_GetScanLine(image.bitmap, image.Height() - 1 - y);
        EXPECT_GT(row[4 * x + FI_RGBA_ALPHA], 128) << x << ", " << y;
    }
    // The last line is the top row, so this pointer is at the top-left pixel.
    const BYTE* corner = FreeImage_GetScanLine(image.bitmap, image.Height() - 1);
    EXPECT_EQ(corner[FI_RGBA_ALPHA], 0) << "clear where no drop lies";
}

// The metrics files in the layout the font loader reads: eight header lines, one ignored line per
// code below the start character, one width per glyph code 32..255.
TEST(TexgenFontTest, MetricsFilesFollowTheLoaderLayout)
{
    for (const tav::CatalogueFont& font : tav::CatalogueFonts())
    {
        const std::vector<std::string> lines = ReadLines(tav::DataDir() + "/" + font.metrics);
        // 264 is 8 header lines plus one line for each code from 0 to 255.
        ASSERT_EQ(lines.size(), 264u) << font.metrics;
        std::vector<int> values;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            // Lines have to end in a bare newline; a carriage return would remain at the end of
            // the string where the platform does not translate line ends.
            EXPECT_EQ(lines[i].find('\r'), std::string::npos);
            const size_t comma = lines[i].find(',');
            // These two checks make sure there is text after the comma before atoi is pointed at
            // it.
            ASSERT_NE(comma, std::string::npos) << font.metrics << " line " << i + 1;
            ASSERT_LT(comma + 1, lines[i].size()) << font.metrics << " line " << i + 1;
            // The sixth line's value is not treated as a number; a 0 takes its place so that later
            // indexes still match line numbers.
            values.push_back(i == 5 ? 0 : std::atoi(lines[i].c_str() + comma + 1));
        }
        EXPECT_EQ(values[0], 1024);
        EXPECT_EQ(values[1], 1024);
        EXPECT_EQ(values[2], 64);
        EXPECT_EQ(values[3], 64);
        EXPECT_EQ(values[4], 32);
        EXPECT_GT(values[6], 0);
        // Lines for the codes below 32 are present too, so the code is the offset without
        // subtracting the start: 'A' (65) is at index 73.
        auto width = [&](int code) { return values[8 + code]; };
        for (int code = 32; code < 256; ++code)
        {
            EXPECT_GE(width(code), 0) << code;
            // The layout reads 0.1 cell past each width: that must stay inside the cell.
            EXPECT_LE(width(code), 57) << code;
        }
        for (int code : std::vector<int>{' ', 'A', 'W', 'g', '0', 0x80, 0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC, 0xE9})
            EXPECT_GT(width(code), 0) << font.metrics << " code " << code;
        // These two codes have no glyph and must take up no space.
        EXPECT_EQ(width(0x81), 0);
        EXPECT_EQ(width(0x7F), 0);
    }
    // The monospace face has one advance for every glyph.
    const std::vector<std::string> mono = ReadLines(tav::DataDir() + "/fonts/consolaB.csv");
    auto monoWidth = [&](int code) { return std::atoi(mono[8 + code].c_str() + mono[8 + code].find(',') + 1); };
    // 'i' and 'W' differ strongly in a proportional face, so equal widths show that the face is
    // monospace.
    EXPECT_EQ(monoWidth('i'), monoWidth('W'));
}

// Glyph c sits in cell ((c - 32) % 16, (c - 32) / 16) from the top-left, white, its ink starting at the cell's
// left edge and ending within its width.
TEST(TexgenFontTest, GlyphsSitLeftAlignedInTheCellOfTheirCode)
{
    for (const tav::CatalogueFont& font : tav::CatalogueFonts())
    {
        Decoded atlas(tav::DataDir() + "/" + font.atlas);
        ASSERT_NE(atlas.bitmap, nullptr);
        const std::vector<std::string> lines = ReadLines(tav::DataDir() + "/" + font.metrics);
        // Finds the first and last column of a cell with alpha above 64, which leaves out the
        // faintest edge pixels. An empty cell keeps left at 64 and right at -1, so right < left
        // means no ink.
        auto ink = [&](int code, int& left, int& right)
        {
            left = 64, right = -1;
            // For 'A' (65) the offset is 33, which gives column 1 and row 2, so the cell starts at
            // pixel (64, 128).
            const int cx = ((code - 32) % 16) * 64, cy = ((code - 32) / 16) * 64;
            for (int y = 0; y < 64; ++y)
            {
                // FreeImage keeps the bottom row first.
                const BYTE* row = FreeImage_GetScanLine(atlas.bitmap, 1023 - (cy + y));
                for (int x = 0; x < 64; ++x)
                {
                    const BYTE* p = row + 4 * (cx + x);
                    // The colour has to be white in every pixel of the cell, even where alpha is
                    // 0; only alpha carries the shape of the glyph.
                    EXPECT_EQ(p[FI_RGBA_RED], 255);
                    EXPECT_EQ(p[FI_RGBA_GREEN], 255);
                    EXPECT_EQ(p[FI_RGBA_BLUE], 255);
                    if (p[FI_RGBA_ALPHA] > 64)
                        left = std::min(left, x), right = std::max(right, x);
                }
            }
        };
        for (int code : std::vector<int>{'H', 'A', 'M', '0', 0x80, 0xC4, 0xFC})
        {
            int left = 0, right = 0;
            ink(code, left, right);
            const int width = std::atoi(lines[8 + code].c_str() + lines[8 + code].find(',') + 1);
            EXPECT_GE(right, left) << font.atlas << " code " << code << " has no ink";
            // Allows a small side bearing, but would catch a glyph centred in its cell.
            EXPECT_LE(left, 8) << font.atlas << " code " << code;
            // The layout shows 0.1 cell (6 pixels) past each width.
            EXPECT_LT(right, width + 6) << font.atlas << " code " << code;
        }
        // The space has a width but no ink.
        for (int code : std::vector<int>{' ', 0x81, 0x9F})
        {
            int left = 0, right = 0;
            ink(code, left, right);
            EXPECT_LT(right, left) << font.atlas << " code " << code << " should be empty";
        }
    }
}

#ifdef TEXGEN_PATH
// Two runs of the generator write the same bytes as the build's own run.
TEST(TexgenOutputTest, GenerationIsDeterministic)
{
    // Each entry is a filter for the generator, so a few groups of files are regenerated instead
    // of the whole set.
    const std::vector<std::string> jobs = {"font", "sky256", "drone main", "splatter7", "HangarTex floor"};
    for (const std::string& job : jobs)
    {
        const std::string dir = tav::MakeTempDir("texgen");
        // The quotes keep a filter with a space in it, such as "drone main", as one argument.
        const std::string command = std::string(TEXGEN_PATH) + " --only \"" + job + "\" " + dir;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int compared = 0;
        for (const GeneratedFile& f : GeneratedFiles())
        {
            const std::string fresh = ReadFile(dir + "/" + f.path);
            // An empty result means this job did not write the file, so there is nothing to
            // compare.
            if (fresh.empty())
                continue;
            EXPECT_EQ(fresh, ReadFile(tav::DataDir() + "/" + f.path)) << f.path;
            ++compared;
        }
        // A filter that matches no file would otherwise pass without comparing anything.
        EXPECT_GT(compared, 0) << job;
        std::filesystem::remove_all(dir);
    }
}
#endif

} // namespace
