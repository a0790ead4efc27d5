// The drone, its gun, the jar, the crates, the figure's clothes and skin, the unused test models'
// textures and the generic normal maps.
#include "tools/texgen/Noise.h"
#include "tools/texgen/Patterns.h"
#include "tools/texgen/Recipe.h"
#include "tools/texgen/TextRaster.h"
#include "tools/texgen/TextureList.h"

#include <cmath>

namespace texgen
{

namespace
{

// The rectangle of a fixed random subdivision of the unit square that holds (u, v): hull plating.
struct Plate
{
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    // Numbered like a binary tree: the root is 1 and a cut gives 2 * id and 2 * id + 1, so no two
    // plates of one subdivision share an id.
    uint32_t id = 1;
    float Edge(float u, float v) const { return std::min(std::min(u - x0, x1 - u), std::min(v - y0, y1 - v)); }
};

// Walks down from the whole square, cutting it depth times and keeping the part that holds the
// point. Each cut depends only on the plate's id, the level and the seed, so all pixels of a plate
// take the same path and agree on its borders with nothing stored. Six levels give 64 plates.
Plate FindPlate(float u, float v, uint32_t seed, int depth)
{
    Plate p;
    for (int d = 0; d < depth; ++d)
    {
        const uint32_t h = Hash(static_cast<int32_t>(p.id), d, 0, seed);
        const bool wide = (p.x1 - p.x0) > (p.y1 - p.y0);
        // Favours cutting across the longer side: a wide plate is split in x for three of the four
        // values of the low bits, any other plate for one of them. This keeps long slivers rare.
        const bool splitX = wide ? (h & 3u) != 0u : (h & 3u) == 0u;
        // Uses other hash bits than the direction does, so the two choices are independent. The
        // cut lies between 0.3 and 0.7 of the side, so neither part gets less than 30 percent.
        const float t = 0.3f + 0.4f * ((h >> 8) & 1023u) / 1023.0f;
        if (splitX)
        {
            const float m = p.x0 + t * (p.x1 - p.x0);
            if (u < m)
                p.x1 = m, p.id = p.id * 2;
            else
                p.x0 = m, p.id = p.id * 2 + 1;
        }
        else
        {
            const float m = p.y0 + t * (p.y1 - p.y0);
            if (v < m)
                p.y1 = m, p.id = p.id * 2;
            else
                p.y0 = m, p.id = p.id * 2 + 1;
        }
    }
    return p;
}

// Drone hull: plates of light armour (or red in its angry mood), dark inlays, vents, accent
// stripes, bolts, its serial and the emblem.
Sample DroneHull(const Decal& serial, bool red, float u, float v)
{
    // The seeds do not depend on red, so both colourings share the same plates, vents and bolts,
    // and only the paint differs.
    const Plate p = FindPlate(u, v, 0xD20E, 6);
    // Picks the plate's look from eight values: 0 and 5 are dark inlays, 2 has vents, 3 an accent
    // stripe, and the rest stay plain.
    const uint32_t kind = Hash(static_cast<int32_t>(p.id), 9, 9, 0xD20F) % 8u;
    const float edge = p.Edge(u, v);
    float h = 0.35f + 0.55f * Smoothstep(0.0f, 0.008f, edge);
    Rgba paint = red ? Hex(0xA8221C) : Hex(0xD9DDE2);
    if (kind == 0 || kind == 5)
        paint = red ? Hex(0x3A1414) : Hex(0x4B525B);
    Rgba c = paint;
    const float w = p.x1 - p.x0, hgt = p.y1 - p.y0;
    // Position within the plate, -0.5..0.5 on each axis, so the details below scale with the
    // plate.
    const float lx = (u - p.x0) / w - 0.5f, ly = (v - p.y0) / hgt - 0.5f;
    if (kind == 2 && w > 0.08f && hgt > 0.08f)
    {
        // Vent slots across the plate.
        const float slot = std::fabs(Fract((v - p.y0) * 90.0f) - 0.5f);
        if (std::fabs(lx) < 0.35f && std::fabs(ly) < 0.3f)
        {
            // Slots repeat 90 times per unit of v, about 11 pixels apart at 1024. The same mask
            // lowers the height and darkens the colour, so relief and paint match.
            const float open = 1.0f - Smoothstep(0.2f, 0.3f, slot);
            h -= 0.4f * open;
            c = Mix(c, Hex(0x101215), open);
        }
    }
    if (kind == 3)
    {
        // Accent stripe along the plate's long side.
        const float s = w > hgt ? std::fabs(ly + 0.3f) : std::fabs(lx + 0.3f);
        // The stripe sits 0.3 off the centre line and covers 16 percent of the plate's short side.
        if (s < 0.08f)
            c = red ? Mix(Hex(0x161616), Hex(0xF2C21B), HazardStripes(u, v, 40.0f)) : Hex(0xF07A1A);
    }
    // Bolts in the corners of the larger plates.
    if (w > 0.06f && hgt > 0.06f)
        for (float sx : {0.012f, -0.012f})
            for (float sy : {0.012f, -0.012f})
            {
                // The sign of the offset picks the side: positive counts from the low border,
                // negative from the high one. With an inset of 0.012 and a radius of 0.005 the
                // bolt stays clear of the seam.
                const float bx = sx > 0 ? p.x0 + sx : p.x1 + sx, by = sy > 0 ? p.y0 + sy : p.y1 + sy;
                const float b = Dome(u, v, bx, by, 0.005f);
                // The comparison counts as 0 or 1, so a bolt head starts at 0.9 and its dome adds
                // up to 0.1; max leaves the plate's height alone elsewhere.
                h = std::max(h, 0.9f * (b > 0.0f) + 0.1f * b);
                if (b > 0.0f)
                    c = Hex(0x8A9099);
            }
    // Darkens low places by their height, so this has to follow all changes to h.
    c = Scale(c, 0.78f + 0.22f * h + 0.06f * (Fbm(u, v, 16, 3, 0xD210) - 0.5f));
    // Wear along the plate edges shows the metal below.
    const float wear = (1.0f - Smoothstep(0.0f, 0.01f, edge)) * Smoothstep(0.55f, 0.75f, Fbm(u, v, 32, 3, 0xD211));
    c = Mix(c, Hex(0xA7ADB5), wear * 0.6f);
    // Painted after the wear, so the seams stay dark even where the paint beside them is rubbed
    // off.
    c = Mix(c, Hex(0x1A1C1F), 1.0f - Smoothstep(0.001f, 0.0025f, edge));
    c = Mix(c, Hex(0x2A2E33), Grime(u, v, 0xD212) * 0.2f);
    // The serial and the emblem go on after the grime, so dirt does not dim them.
    c = Mix(c, red ? Hex(0xF4E0D0) : Hex(0x1E2630), serial.Coverage(u, v) * 0.9f);
    // The emblem on one plate.
    const Rgba e = Emblem((u - 0.82f) / 0.07f, (0.2f - v) / 0.07f, 0.02f);
    // The emblem's alpha serves as the blend weight, so the colour mixed in is itself opaque. Its
    // y was taken as 0.2 - v because the emblem has y up while v runs down the picture.
    c = Mix(c, Rgba{e.r, e.g, e.b, 1}, e.a);
    return Sample{c, Clamp01(h)};
}

// Paints the fin from eight plates, with later layers covering earlier ones: chevrons, then the
// light tip, then rivets, shading, dark seams and wear.
Sample DroneFin(float u, float v)
{
    const Plate p = FindPlate(u, v, 0xF1, 3);
    float h = 0.4f + 0.5f * Smoothstep(0.0f, 0.01f, p.Edge(u, v));
    Rgba c = Hex(0x434A53);
    // Chevrons toward the fin's tip (high u).
    const float chevron = Fract(u * 6.0f + std::fabs(v - 0.5f) * 3.0f);
    // Adding the distance from the middle line bends the bands: at v 0 or 1 they lie 0.25 lower in
    // u than at v 0.5, which makes them point to high u. Each covers 35 percent of its period.
    if (u > 0.55f && chevron < 0.35f)
        c = Hex(0xE8731A);
    if (u > 0.92f)
        c = Hex(0xD9DDE2);
    // Six flat rivets in a column at u 0.06, with centres at v 1/12, 3/12 and so on; testing the
    // dome against 0 uses it as a plain circle.
    for (int i = 0; i < 6; ++i)
        h = std::max(h, 0.9f * (Dome(u, v, 0.06f, (i + 0.5f) / 6.0f, 0.012f) > 0.0f));
    c = Scale(c, 0.8f + 0.2f * h);
    c = Mix(c, Hex(0x14161A), 1.0f - Smoothstep(0.001f, 0.003f, p.Edge(u, v)));
    c = Mix(c, Hex(0xA0A6AE), Smoothstep(0.7f, 0.85f, Fbm(u, v, 32, 3, 0xF2)) * 0.4f);
    return Sample{c, Clamp01(h)};
}

// Gun: gunmetal, grooves along the barrel, rows of cooling holes, a brass band.
Sample Gun(float u, float v)
{
    float h = 0.5f;
    Rgba c = Scale(Hex(0x3A3F46), Brushed(u, v, 0x61));
    const float groove = std::fabs(Fract(v * 16.0f) - 0.5f);
    // The value nears 0.5 at the cell borders, so grooves fall on multiples of 1/16. The comma
    // keeps both assignments under the if.
    if (groove > 0.44f)
        h = 0.3f, c = Scale(c, 0.6f);
    if (u > 0.2f && u < 0.6f)
    {
        const float hx = Fract(u * 20.0f) - 0.5f, hy = Fract(v * 8.0f) - 0.5f;
        // Halving hy stretches the hole to twice the height in cell units. As cells are 1/20 wide
        // and 1/8 high, the opening measures 0.011 by 0.055 from its centre, a slot across the
        // barrel.
        const float hole = Disc(hx, hy * 0.5f, 0.22f, 0.05f);
        h -= 0.45f * hole;
        c = Mix(c, Hex(0x080808), hole);
    }
    // Sets colour and height outright, so the band hides the grooves beneath it.
    if (std::fabs(u - 0.75f) < 0.03f)
        c = Scale(Hex(0xB48A3A), Brushed(u, v, 0x62)), h = 0.7f;
    // The clamp is needed where a hole crosses a groove: 0.3 - 0.45 would be below zero.
    return Sample{c, Clamp01(h)};
}

// The jar's label: paper with orange bands, the emblem, the name and a bar code.
Sample Label(const Decal& name, const Decal& line2, float u, float v)
{
    const float paper = 0.95f + 0.05f * Fbm(u, v, 32, 3, 0x7A);
    Rgba c = Scale(Hex(0xEDE3C8), paper);
    // The bands take the same paper factor as the middle, so the grain runs on across them.
    if (v < 0.14f || v > 0.86f)
        c = Scale(Hex(0xE86A12), paper);
    if (std::fabs(v - 0.16f) < 0.006f || std::fabs(v - 0.84f) < 0.006f)
        c = Hex(0x2A1A10);
    const Rgba e = Emblem((u - 0.17f) / 0.13f, (0.5f - v) / 0.13f, 0.015f);
    c = Mix(c, Rgba{e.r, e.g, e.b, 1}, e.a);
    c = Mix(c, Hex(0x2A1A10), name.Coverage(u, v));
    c = Mix(c, Hex(0x6B3A1A), line2.Coverage(u, v));
    if (u > 0.85f && u < 0.95f && v > 0.36f && v < 0.64f)
    {
        // Cutting u * 160 to an integer gives each bar column one hash for its whole height. The
        // code spans about 16 columns, and those above 0.45, a little over half, are dark.
        const float bar = Hash01(static_cast<int32_t>(u * 160.0f), 0, 0, 0x7B);
        if (bar > 0.45f)
            c = Hex(0x1A1410);
    }
    return Sample{c, 0.5f};
}

Sample Lid(float u, float v)
{
    float h = 0.5f;
    Rgba c = Scale(Hex(0xB7BCC2), Brushed(u, v, 0x8A));
    if (v < 0.35f)
    {
        // Knurled grip.
        const float k = std::fabs(Fract(u * 64.0f) - 0.5f);
        h = 0.3f + 0.6f * Smoothstep(0.45f, 0.1f, k);
        c = Scale(c, 0.7f + 0.35f * h);
    }
    // Two turned grooves; the first is drawn after the grip and so covers its lower border.
    if (std::fabs(v - 0.35f) < 0.01f || std::fabs(v - 0.6f) < 0.008f)
        h = 0.15f, c = Scale(c, 0.55f);
    return Sample{c, h};
}

Sample Glow(float u, float v)
{
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y);
    // The distance reaches 1 at the middle of each side and 1.41 in the corners. Divided by 1.2
    // and clamped, the corners all end at the outer colour.
    const float t = Clamp01(r / 1.2f);
    Rgba c = Mix(Hex(0xFFFFF6), Hex(0xFFB35A), Smoothstep(0.1f, 1.0f, t));
    return Sample{c, 0.5f};
}

// Cargo crate: steel frame, cross brace, hazard corners, stencil.
Sample Crate(const Decal& stencil, float u, float v)
{
    const float x = u - 0.5f, y = v - 0.5f;
    // BoxSdf is negative inside, so the sign is turned: 0 at the border, 0.5 in the centre.
    const float frame = -BoxSdf(x, y, 0.5f, 0.5f, 0.0f); // distance to the outer edge
    float h = 0.45f;
    Rgba c = Hex(0x5B6A52);
    // The factor 0.7071 turns |x - y| into the perpendicular distance to the diagonal, and the
    // smaller of the two distances gives an X.
    const float brace = std::min(std::fabs(x - y), std::fabs(x + y)) * 0.7071f;
    if (brace < 0.035f)
        h = 0.75f + 0.1f * Smoothstep(0.035f, 0.02f, brace), c = Hex(0x48553F);
    // Comes after the brace and replaces its height and colour, so the X ends at the frame.
    if (frame < 0.07f)
    {
        h = 0.9f;
        c = Hex(0x3D4247);
        if (frame > 0.062f)
            h = 0.6f;
        for (float s : {0.035f, 0.965f})
            for (int i = 1; i < 8; ++i)
            {
                // Both values of s name opposite sides, and this line and the next swap the axes,
                // so seven bolts sit on each of the four sides.
                h = std::max(h, 0.9f + 0.1f * Dome(u, v, s, i / 8.0f, 0.01f));
                h = std::max(h, 0.9f + 0.1f * Dome(u, v, i / 8.0f, s, 0.01f));
            }
        // Hazard triangles in the corners.
        if ((std::fabs(x) + std::fabs(y)) > 0.88f)
            c = Mix(Hex(0x141414), Hex(0xE3B01E), HazardStripes(u, v, 30.0f));
    }
    // Noise varies the stencil's cover between 70 and 100 percent. Shading and grime follow, so
    // the lettering ages along with the crate.
    c = Mix(c, Hex(0xEDEBE3), stencil.Coverage(u, v) * (0.7f + 0.3f * ValueNoise(u, v, 64, 0x9C)));
    c = Scale(c, 0.78f + 0.28f * h);
    c = Mix(c, Hex(0x2D2822), Grime(u, v, 0x9D) * 0.35f);
    // The comparison counts as 0 or 1 and confines the bare metal to the frame.
    c = Mix(c, Hex(0x9A9FA5), (frame < 0.07f) * Smoothstep(0.7f, 0.85f, Fbm(u, v, 32, 3, 0x9E)) * 0.5f);
    return Sample{c, Clamp01(h)};
}

// Hexagonal tiles with glowing seams (the test sphere) and a grooved metal middle ring.
Sample HexTiles(float u, float v)
{
    const CellSample cell = Cellular(u, v, 12, 0xAA);
    // The difference is 0 where two feature points are equally near, which is just the border
    // between cells, and grows towards the inside.
    const float seam = cell.f2 - cell.f1;
    const float h = Smoothstep(0.02f, 0.12f, seam);
    // Hashing the id gives each cell one brightness between 0.8 and 1.1.
    Rgba c = Scale(Hex(0x2F7F86), 0.8f + 0.3f * Hash01(static_cast<int32_t>(cell.id), 0, 0, 1));
    c = Mix(Hex(0x9FF3FF), c, h);
    return Sample{c, h};
}

Sample MidRing(float u, float v)
{
    const float g = std::fabs(Fract(v * 10.0f) - 0.5f);
    const float h = 0.3f + 0.6f * Smoothstep(0.45f, 0.3f, g);
    // The brightness follows the height, so grooves look darker even without lighting.
    return Sample{Scale(Hex(0x9AA1A9), Brushed(u, v, 0xAB) * (0.7f + 0.35f * h)), h};
}

Sample Skin(float u, float v)
{
    const float tone = Fbm(u, v, 4, 4, 0x51);
    const float pores = ValueNoise(u, v, 512, 0x52);
    Rgba c = Mix(Hex(0xC79479), Hex(0xD9AC90), tone);
    c = Mix(c, Hex(0xB9785E), Smoothstep(0.7f, 0.9f, Fbm(u, v, 16, 3, 0x53)) * 0.3f);
    // The tone also drives the height, so lighter areas stand a little higher. The sum stays
    // within 0.5..0.8 and needs no clamp.
    return Sample{Scale(c, 0.96f + 0.06f * pores), 0.5f + 0.1f * pores + 0.2f * tone};
}

// Leather: creases from ridged noise, panel seams with stitches.
Sample Leather(float u, float v)
{
    // Folds the noise around its middle: 0.5 gives 1, while 0 and 1 give 0, so creases follow the
    // winding lines where the noise crosses 0.5.
    const float crease = 1.0f - std::fabs(Fbm(u, v, 8, 5, 0x61) * 2 - 1);
    const float grain = Cellular(u, v, 160, 0x62).f1;
    float h = 0.5f + 0.25f * crease + 0.1f * grain;
    Rgba c = Scale(Hex(0x4A3325), 0.8f + 0.35f * h);
    const float seam = std::fabs(Fract(u * 4.0f) - 0.5f);
    // Seams lie on multiples of a quarter in u. Since the value is a distance, the stitch test
    // below hits a line on either side of each seam, with 96 stitches along v that fill 60 percent
    // of their spacing.
    if (seam > 0.49f)
        h = 0.2f, c = Scale(c, 0.5f);
    else if (seam > 0.465f && seam < 0.475f && Fract(v * 96.0f) < 0.6f)
        c = Hex(0x9C7A52), h += 0.1f;
    return Sample{c, Clamp01(h)};
}

// Denim: a diagonal twill of blue warp over white weft, faded in patches.
Sample Denim(float u, float v)
{
    // Whole-number factors like 180 let the diagonal threads meet at the picture's edges.
    const float twill = Fract((u + v) * 180.0f);
    const float thread = std::sin(twill * 3.14159f);
    const float fade = Fbm(u, v, 4, 4, 0x71);
    Rgba c = Mix(Hex(0x2C4468), Hex(0x6D85A8), fade * 0.6f + 0.2f * (1.0f - thread));
    const float seam = std::fabs(Fract(u * 2.0f) - 0.5f);
    // A dashed line of thread along u 0 and 0.5, the borders of the two panels.
    if (seam > 0.485f && Fract(v * 80.0f) < 0.6f)
        c = Hex(0xC98B3A);
    return Sample{c, 0.4f + 0.3f * thread};
}

Sample Knit(float u, float v)
{
    const float rib = std::sin(Fract(u * 128.0f) * 3.14159f);
    // Odd ribs shift their loops by half a loop: u 0.01 lies in rib 1 and gets 0.5. The rib count
    // is even, so the alternation also holds across the picture's edge.
    const float loop = std::sin(Fract(v * 256.0f + (std::fmod(std::floor(u * 128.0f), 2.0f)) * 0.5f) * 3.14159f);
    const float h = 0.3f + 0.4f * rib * (0.7f + 0.3f * loop);
    Rgba c = Scale(Hex(0x68735E), 0.8f + 0.3f * h + 0.1f * (Fbm(u, v, 8, 3, 0x81) - 0.5f));
    return Sample{c, h};
}

Sample Grass(float u, float v)
{
    // Eight times as many cells across u as across v make blades eight times longer than wide, in
    // both layers.
    const float blades = ValueNoise(u, v, 256, 32, 0x91) * 0.6f + ValueNoise(u, v, 128, 16, 0x92) * 0.4f;
    const float patch = Fbm(u, v, 4, 4, 0x93);
    Rgba c = Mix(Hex(0x2E5A1E), Hex(0x7FA544), blades * 0.7f + patch * 0.3f);
    return Sample{c, blades};
}

Sample DwarfLeather(float u, float v)
{
    Sample s = Leather(u, v);
    s.colour = Mix(s.colour, Hex(0x7A5A3A), 0.4f);
    return s;
}

Sample Axe(float u, float v)
{
    if (v < 0.5f)
    {
        // Noise shifts u before the repeat, which bends the straight grain lines. The value climbs
        // from 0 to 1 and drops back at once, giving each of the 14 lines one sharp side.
        const float grain = Fract((u + 0.08f * Fbm(u, v, 4, 4, 0xA1)) * 14.0f);
        return Sample{Mix(Hex(0x6B4424), Hex(0x9A6B3E), Smoothstep(0.0f, 0.7f, grain)), grain * 0.4f};
    }
    return Sample{Scale(Hex(0xA9AFB6), Brushed(u, v, 0xA2)), 0.5f};
}

// The test panel on the signal bar and the glass: light grey, a rounded inset, corner marks.
Sample TestPanel(float u, float v)
{
    const float x = u - 0.5f, y = v - 0.5f;
    const float inset = BoxSdf(x, y, 0.38f, 0.38f, 0.08f);
    // Bevel is 1 inside the inset, so the height falls from 0.7 on the rim to 0.4 in the middle.
    float h = 0.7f - 0.3f * Bevel(inset, 0.03f);
    const float ring = std::fabs(std::sqrt(x * x + y * y) - 0.16f);
    if (ring < 0.025f)
        h += 0.2f * Smoothstep(0.025f, 0.01f, ring);
    Rgba c = Scale(Hex(0xCDD1D6), 0.85f + 0.2f * h);
    // The coloured line is narrower than the raised ring, 0.012 against 0.025 to each side, so
    // grey shoulders remain.
    if (ring < 0.012f)
        c = Hex(0xE66A9A);
    if (std::fabs(x) > 0.44f && std::fabs(y) > 0.44f)
        c = Hex(0xF07A1A);
    return Sample{c, Clamp01(h)};
}

Sample HexBumps(float u, float v)
{
    const CellSample cell = Cellular(u, v, 16, 0xB1);
    return Sample{Rgba{0.5f, 0.5f, 0.5f, 1}, Smoothstep(0.0f, 0.25f, cell.f2 - cell.f1)};
}

Sample FineDents(float u, float v)
{
    const float n = Fbm(u, v, 16, 5, 0xC1);
    const CellSample dents = Cellular(u, v, 24, 0xC2);
    // About one cell in five gets a dent, 0.3 deep at its feature point and level again 0.35 cells
    // away. The id belongs to the whole cell, so its pixels agree.
    const float dent = (dents.id % 5u == 0u) ? -0.3f * (1.0f - Smoothstep(0.0f, 0.35f, dents.f1)) : 0.0f;
    return Sample{Rgba{0.5f, 0.5f, 0.5f, 1}, 0.5f + 0.4f * (n - 0.5f) + dent};
}

// Writes a normal-map chain: every file of the chain whose level-0 path is given.
void WriteChain(Output& out, const std::string& levelZeroPath, const Image& largest)
{
    std::vector<const GeneratedFile*> levels;
    for (const GeneratedFile& f : GeneratedFiles())
        if (f.role == FileRole::Level && f.group == levelZeroPath)
            levels.push_back(&f);
    std::vector<Image> chain = NormalMapChain(largest);
    // The chain may start below the size the normals were derived at.
    size_t first = 0;
    // Skips pictures wider than the listed level 0: from a 512 picture and a list that begins at
    // 256, first becomes 1. It relies on the level 0 entry being the first of its group in the
    // list.
    while (first < chain.size() && !levels.empty() && chain[first].Width() > levels[0]->width)
        ++first;
    for (const GeneratedFile* f : levels)
        if (first + f->level < chain.size())
            out.WriteImage(f->path, chain[first + f->level], true);
}

void ColourAndChain(Output& out, const std::string& colourPath, const std::string& chainPath, int size,
                    const Recipe& recipe, float depth)
{
    // One render supplies both the colour and the normals, so the relief lines up with the paint.
    Surface s = Surface::Render(size, size, recipe);
    out.WriteImage(colourPath, s.Colour());
    WriteChain(out, chainPath, s.NormalMap(depth));
}

// Sets up a font raster on each call, so jobs call it once before rendering and not per pixel.
Decal Text(const char* font, const std::string& text, int px, float u, float v, float height)
{
    TextRaster raster(font);
    return Decal(raster.Line(text, px), u, v, height, 1.0f);
}

} // namespace

// Only queues the work; the drawing happens when a job's run is called, after this function has
// returned, so the jobs capture by value what they need from here. The costs follow the picture
// size: 2 at 256, 8 to 10 at 512 and 40 at 1024.
void AddPropJobs(std::vector<Job>& jobs)
{
    for (bool red : {false, true})
        jobs.push_back({red ? "drone mainRed" : "drone main", 40, [red](Output& o) {
                            const Decal serial = Text(kSansBoldFont, "MV-01", 64, 0.3f, 0.62f, 0.04f);
                            // The inner lambda refers to the job's own serial, which lives until
                            // the job ends.
                            Surface s = Surface::Render(1024, 1024, [&](float u, float v) { return DroneHull(serial, red, u, v); });
                            o.WriteImage(red ? "textures/DroneTexture/mainRed.jpg" : "textures/DroneTexture/main.jpg",
                                         s.Colour());
                        }});
    jobs.push_back({"drone fin", 8, [](Output& o) {
                        o.WriteImage("textures/DroneTexture/fin.jpg", Surface::Render(512, 512, DroneFin).Colour());
                    }});
    jobs.push_back({"drone gun", 8, [](Output& o) {
                        o.WriteImage("textures/DroneTexture/mgTex.jpg", Surface::Render(512, 512, Gun).Colour());
                    }});
    jobs.push_back({"jar label", 8, [](Output& o) {
                        const Decal name = Text(kSansBoldFont, "MORVANE", 96, 0.56f, 0.44f, 0.1f);
                        const Decal line2 = Text(kSansFont, "SPECIMEN 07", 64, 0.56f, 0.58f, 0.06f);
                        o.WriteImage("textures/tavTex/tavTex2.jpg",
                                     Surface::Render(512, 512, [&](float u, float v) { return Label(name, line2, u, v); })
                                         .Colour());
                    }});
    jobs.push_back({"jar lid", 2, [](Output& o) {
                        o.WriteImage("textures/tavTex/deckel.jpg", Surface::Render(256, 256, Lid).Colour());
                    }});
    jobs.push_back({"jar glow", 2, [](Output& o) {
                        o.WriteImage("textures/tavTex/lightWhite.jpg", Surface::Render(256, 256, Glow).Colour());
                    }});
    jobs.push_back({"crate", 8, [](Output& o) {
                        const Decal stencil = Text(kMonoBoldFont, "CG-04", 96, 0.5f, 0.5f, 0.14f);
                        ColourAndChain(o, "textures/cgbox/cgbox.png", "textures/cgbox/cgboxnm256_NRM.tga", 512,
                                       [&](float u, float v) { return Crate(stencil, u, v); }, 6.0f);
                    }});
    jobs.push_back({"kugelkack", 10, [](Output& o) {
                        ColourAndChain(o, "textures/kugelkack/kugelkack.jpg", "textures/kugelkack/kugelkacknm.jpg", 512,
                                       HexTiles, 6.0f);
                    }});
    jobs.push_back({"kugelkack mid", 10, [](Output& o) {
                        ColourAndChain(o, "textures/kugelkack/mid.jpg", "textures/kugelkack/midNo.jpg", 512, MidRing,
                                       5.0f);
                    }});
    const std::pair<const char*, Recipe> dude[] = {
        {"head", Skin}, {"jacket", Leather}, {"pants", Denim}, {"upBodyC", Knit}};
    for (const auto& [part, recipe] : dude)
    {
        // The name and recipe are copied into plain variables because C++17 lambdas cannot capture
        // structured bindings, and the table is gone by the time the job runs.
        const std::string name = part;
        const Recipe r = recipe;
        jobs.push_back({"dude " + name, 40, [name, r](Output& o) {
                            ColourAndChain(o, "textures/dude/" + name + ".tga", "textures/dude/" + name + "_NRM.tga",
                                           1024, r, 4.0f);
                        }});
    }
    jobs.push_back({"dwarf", 2, [](Output& o) {
                        o.WriteImage("textures/dwarf.jpg", Surface::Render(256, 256, DwarfLeather).Colour());
                    }});
    jobs.push_back({"axe", 2, [](Output& o) { o.WriteImage("textures/axe.jpg", Surface::Render(256, 256, Axe).Colour()); }});
    jobs.push_back({"grass", 8, [](Output& o) {
                        o.WriteImage("textures/grass.jpg", Surface::Render(512, 512, Grass).Colour());
                    }});
    jobs.push_back({"test panel", 8, [](Output& o) {
                        // The companion cube wears the panel with its own relief as normal map.
                        Surface s = Surface::Render(512, 512, TestPanel);
                        o.WriteImage("textures/jpeg_oida.jpg", s.Colour());
                        // The true marks a normal map, which WriteImage saves at quality 95 with
                        // full chroma instead of the usual 92.
                        o.WriteImage("textures/4714-normal.jpg", s.NormalMap(6.0f), true);
                    }});
    jobs.push_back({"normalmap hex", 8, [](Output& o) {
                        // Only the normals are written, so the recipe's flat grey never reaches a
                        // file.
                        o.WriteImage("textures/3908-normal.jpg", Surface::Render(512, 512, HexBumps).NormalMap(5.0f), true);
                    }});
    jobs.push_back({"normalmap dents", 8, [](Output& o) {
                        o.WriteImage("textures/normal.jpg", Surface::Render(512, 512, FineDents).NormalMap(4.0f), true);
                    }});
}

} // namespace texgen
