/*
 * Builds one overview picture from the list of generated files, reading each picture back from the
 * data folder. WriteContactSheet first turns the list into tiles, then gives each tile a grid
 * slot, and only then allocates the sheet, because its height depends on how many rows the slots
 * needed. Drawing runs last: LoadThumb shrinks a file, Checker or a flat fill may go under it, and
 * Blit puts it and its label on the sheet. The tile and slot lists run in parallel, so entry i of
 * one belongs to entry i of the other.
 */
#include "tools/texgen/ContactSheet.h"

#include "tools/texgen/Image.h"
#include "tools/texgen/TextRaster.h"
#include "tools/texgen/TextureList.h"

#include <cstdio>
#include <map>
#include <vector>

namespace texgen
{

namespace
{

constexpr int kThumb = 128;
constexpr int kCellW = 144;
constexpr int kCellH = 164;
constexpr int kColumns = 12;

struct Tile
{
    std::string label;
    std::vector<const GeneratedFile*> files; ///< one, or six cube faces
    bool alpha = false;
    bool large = false; ///< font atlases take 2x2 cells
};

// Draws src at (x, y), blending by its alpha over what is there.
void Blit(Image& dst, const Image& src, int x0, int y0)
{
    // Colours are weighted by s.a here, so src must not be premultiplied. Pixels outside dst are
    // skipped, and the result is written opaque.
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
        {
            const int dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= dst.Width() || dy >= dst.Height())
                continue;
            const Rgba& s = src.At(x, y);
            Rgba& d = dst.At(dx, dy);
            d = Rgba{d.r + (s.r - d.r) * s.a, d.g + (s.g - d.g) * s.a, d.b + (s.b - d.b) * s.a, 1.0f};
        }
}

// Draws 8-pixel squares. Only the right and bottom edges are tested, so x0 and y0 must not be
// negative.
void Checker(Image& dst, int x0, int y0, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            const float g = dark ? 0.35f : 0.6f;
            if (x0 + x < dst.Width() && y0 + y < dst.Height())
                dst.At(x0 + x, y0 + y) = Rgba{g, g, g, 1};
        }
}

// An unreadable file gives a magenta box instead of an error, so one missing picture doesn't stop
// the sheet.
Image LoadThumb(const std::string& dataDir, const GeneratedFile& file, int w, int h)
{
    Image full = Image::Load(dataDir + "/" + file.path);
    if (full.Empty())
    {
        std::fprintf(stderr, "texgen: cannot read %s\n", file.path.c_str());
        return Image(w, h, Rgba{1, 0, 1, 1});
    }
    // Keep the aspect ratio inside the box.
    int tw = w, th = h;
    // Compares the aspect ratios by cross-multiplying: 1024x576 in a 128x128 box is the wider one,
    // so th = 128 * 576 / 1024 = 72. The minimum of 1 keeps very thin pictures from vanishing.
    if (full.Width() * h > full.Height() * w)
        th = std::max(1, w * full.Height() / full.Width());
    else
        tw = std::max(1, h * full.Width() / full.Height());
    return full.Resized(tw, th);
}

} // namespace

bool WriteContactSheet(const std::string& outPath, const std::string& dataDir)
{
    std::vector<Tile> tiles;
    std::map<std::string, size_t> cubes;
    for (const GeneratedFile& f : GeneratedFiles())
    {
        if (f.kind != FileKind::Image || (f.role == FileRole::Level && f.level > 0))
            continue;
        std::string label = f.path.rfind("textures/", 0) == 0 ? f.path.substr(9) : f.path;
        if (f.role == FileRole::CubeFace)
        {
            auto it = cubes.find(f.group);
            if (it == cubes.end())
            {
                Tile t;
                t.label = "cube " + f.group.substr(9);
                // Stores the index the tile is about to get, so this must come before the
                // push_back. An index stays valid when the vector grows, where a pointer would
                // not.
                it = cubes.emplace(f.group, tiles.size()).first;
                tiles.push_back(t);
            }
            tiles[it->second].files.push_back(&f);
            continue;
        }
        Tile t;
        t.label = f.role == FileRole::Level ? label + " (chain)" : label;
        t.files.push_back(&f);
        t.alpha = f.bitsPerPixel == 32;
        t.large = f.path.rfind("fonts/", 0) == 0;
        tiles.push_back(t);
    }

    // Lay out: large tiles take a 2x2 block at the start of a fresh pair of rows.
    std::vector<std::pair<int, int>> slots;
    std::vector<std::vector<bool>> used;
    // Rows not yet in the list count as free; mark adds them on demand.
    auto occupied = [&](int c, int r) { return r < static_cast<int>(used.size()) && used[r][c]; };
    auto mark = [&](int c, int r) {
        while (static_cast<int>(used.size()) <= r)
            used.emplace_back(kColumns, false);
        used[r][c] = true;
    };
    // First fit, scanning from row 0 for each tile, so small tiles also fill gaps left beside
    // earlier large ones. The row loop ends because rows past the used ones are empty.
    for (const Tile& t : tiles)
    {
        for (int r = 0;; ++r)
        {
            bool placed = false;
            for (int c = 0; c < kColumns && !placed; ++c)
            {
                if (t.large)
                {
                    // The column test comes first, as it keeps occupied from reading past the end
                    // of a row.
                    if (c + 1 >= kColumns || occupied(c, r) || occupied(c + 1, r) || occupied(c, r + 1) ||
                        occupied(c + 1, r + 1))
                        continue;
                    mark(c, r), mark(c + 1, r), mark(c, r + 1), mark(c + 1, r + 1);
                }
                else
                {
                    if (occupied(c, r))
                        continue;
                    mark(c, r);
                }
                slots.emplace_back(c, r);
                placed = true;
            }
            if (placed)
                break;
        }
    }

    Image sheet(kColumns * kCellW, static_cast<int>(used.size()) * kCellH, Rgba{0.12f, 0.12f, 0.14f, 1});
    TextRaster labelFont(kSansFont);
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& t = tiles[i];
        const int x0 = slots[i].first * kCellW + (kCellW - kThumb) / 2;
        const int y0 = slots[i].second * kCellH + 4;
        // A large box spans two cells less the margins: 144 + 128 = 272.
        const int box = t.large ? kCellW + kThumb : kThumb;
        if (t.files.size() == 6)
        {
            // Unfolded cross: top above front, then left, front, right, back, then bottom.
            const int f = kThumb / 4;
            // Indexed by the face's level, 0 to 5, as {column, row}. With f = 32 the cross is
            // 128x96, and the 16 added to y centres it in the thumbnail's height.
            const int pos[6][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 0}, {1, 2}};
            for (const GeneratedFile* face : t.files)
                Blit(sheet, LoadThumb(dataDir, *face, f, f), x0 + pos[face->level][0] * f,
                     y0 + 16 + pos[face->level][1] * f);
        }
        else
        {
            Image thumb = LoadThumb(dataDir, *t.files[0], box, box);
            if (t.alpha)
                Checker(sheet, x0, y0, thumb.Width(), thumb.Height());
            else if (t.large)
                for (int y = 0; y < thumb.Height(); ++y)
                    for (int x = 0; x < thumb.Width(); ++x)
                        sheet.At(x0 + x, y0 + y) = Rgba{0.05f, 0.05f, 0.3f, 1};
            Blit(sheet, thumb, x0, y0);
        }
        // The label below the picture, smaller when it would not fit.
        const int labelY = y0 + box + 2;
        for (int size : {11, 9, 8})
        {
            Image text = labelFont.Line(t.label, size);
            // Size 8 is accepted at any width, so a long name is still drawn.
            if (text.Width() <= kCellW - 4 || size == 8)
            {
                Blit(sheet, text, slots[i].first * kCellW + 2, labelY);
                break;
            }
        }
    }
    // Blit leaves the sheet opaque, so 24 bits lose no alpha. The result reflects the save alone,
    // not unreadable thumbnails.
    return sheet.Save(outPath, 24);
}

} // namespace texgen
