// The hallway: ceiling, walls, floors, doors, pipes, cooling boxes, window walls and posts and
// the light panels, each with the normal map of its own relief.
#include "tools/texgen/Noise.h"
#include "tools/texgen/Patterns.h"
#include "tools/texgen/Recipe.h"
#include "tools/texgen/TextRaster.h"

#include <cmath>

namespace texgen
{

namespace
{

// File names are appended straight to these prefixes, so the trailing slash has to stay. The jobs
// read both strings when they run, not when they are queued.
const std::string kColour = "textures/tex/JPEG/";
const std::string kNormal = "textures/tex/nm/";

// Paint with a little mottling and grime, darkened where the relief is low.
Rgba Paint(const Rgba& base, float u, float v, float height, uint32_t seed, float dirt = 1.0f)
{
    const float mottle = 0.94f + 0.1f * Fbm(u, v, 8, 4, seed);
    // Grime draws on seed + 5 and the mottling on seed itself, so the dirt patches do not follow
    // the mottled ones. Keep a new caller's seed clear of both values used by its neighbours.
    const float grime = Grime(u, v, seed + 5) * dirt;
    // Relief sets the brightness: height 0 keeps 72% of the mottled base and height 1 keeps all of
    // it. The height therefore has to be worked out before the paint goes on.
    Rgba c = Scale(base, mottle * (0.72f + 0.28f * height));
    return Mix(c, Scale(Hex(0x3A332B), 0.8f), grime * 0.28f);
}

// The texture is a two by two board of panels, with vents where column plus row is even, that is
// in cells (0,0) and (1,1). An even cell count each way keeps the panels alternating across the
// edge when the texture repeats.
Sample Ceiling(float u, float v)
{
    const Cell c = GridCell(u, v, 2, 2);
    float h = Bevel(-c.edge, 0.012f) * 0.9f;
    const bool vent = (c.ix + c.iy) % 2 == 0;
    float dark = 0.0f;
    if (vent)
    {
        // A recessed vent of horizontal slots in the middle of the panel.
        const float inset = BoxSdf(c.x, c.y, 0.32f, 0.26f, 0.03f);
        h -= 0.5f * Bevel(inset, 0.02f);
        // This is the distance to the nearest slot centre, measured in slot spacings. At c.y = 0
        // it is |Fract(0.5) - 0.5| = 0, the middle of a slot; at c.y = 1/24 it is 0.5, halfway
        // between two slots.
        const float slot = std::fabs(Fract(c.y * 12.0f + 0.5f) - 0.5f);
        if (inset < 0.0f)
        {
            const float hole = 1.0f - Smoothstep(0.2f, 0.26f, slot);
            h -= 0.25f * hole;
            // The edges run from high to low, so the factor is 0 on the inset's outline and
            // reaches 1 at 0.02 inside it. The slots fade in there instead of ending in a hard
            // cut.
            dark = hole * Smoothstep(0.0f, -0.02f, inset);
        }
    }
    else
    {
        // A square inset with a screw at each corner.
        const float inset = BoxSdf(c.x, c.y, 0.3f, 0.3f, 0.05f);
        // The leading minus covers both terms, so the second bevel gives back part of what the
        // first takes away. From 0.9, the rim of the inset drops to 0.7, while the middle ends at
        // 0.9 - 0.2 + 0.1 = 0.8.
        h -= 0.2f * Bevel(inset, 0.015f) - 0.1f * Bevel(inset + 0.04f, 0.01f);
    }
    for (float sx : {-0.42f, 0.42f})
        for (float sy : {-0.42f, 0.42f})
            h = std::max(h, 0.6f + 0.4f * Dome(c.x, c.y, sx, sy, 0.018f));
    Rgba col = Paint(Hex(0xC4C8CE), u, v, Clamp01(h), 11, 0.6f);
    // The slots are darkened after Paint so that mottling and grime do not show inside them.
    col = Mix(col, Hex(0x14171B), dark);
    return Sample{col, Clamp01(h)};
}

// Heavy sliding door: reinforcing ribs, a hazard band, a stencilled number, a kick plate.
Sample Door(const Decal& number, float u, float v)
{
    float h = 0.5f;
    Rgba base = Hex(0x5E6A78);
    // Frame around the leaf.
    const float frame = BoxSdf(u - 0.5f, v - 0.5f, 0.47f, 0.47f, 0.02f);
    // BoxSdf is negative inside its box and positive outside, so frame > 0 selects the border
    // around the leaf. The steps below test frame < 0 to keep the leaf's details off that border.
    h = frame > 0.0f ? 0.85f : 0.5f;
    // Vertical ribs.
    for (float rx : {0.16f, 0.84f})
    {
        const float rib = std::fabs(u - rx) - 0.035f;
        if (rib < 0.0f)
            h = std::max(h, 0.6f + 0.3f * Smoothstep(0.0f, -0.012f, rib));
    }
    // Horizontal hazard band.
    const bool band = v > 0.43f && v < 0.53f && frame < 0.0f;
    if (band)
        base = Mix(Hex(0x1B1B1B), Hex(0xE8B923), HazardStripes(u, v, 10.0f));
    const float bandEdge = std::min(std::fabs(v - 0.43f), std::fabs(v - 0.53f));
    if (frame < 0.0f && bandEdge < 0.006f)
        h = 0.35f;
    // Kick plate with a tread of small bars.
    if (v > 0.86f && frame < 0.0f)
    {
        base = Hex(0x474D55);
        // Rows of short bars, every other row shifted by half a bar.
        const float row = std::floor(v * 48.0f);
        // Odd rows add 0.5, half a bar spacing. At v = 0.9, v * 48 is 43.2, so row 43 is shifted
        // and row 44 is not. Using 48 rows, an even number, keeps the alternation intact where the
        // texture repeats.
        const float tread = std::fabs(Fract(u * 24.0f + std::fmod(row, 2.0f) * 0.5f) - 0.5f);
        // Only the middle half of each row carries bars, which leaves a flat gap between one row
        // and the next.
        const bool inRow = std::fabs(Fract(v * 48.0f) - 0.5f) < 0.25f;
        h = 0.55f + (inRow ? 0.15f * (1.0f - Smoothstep(0.15f, 0.25f, tread)) : 0.0f);
    }
    // Bolts along the frame.
    const float boltV = Fract(v * 12.0f) - 0.5f;
    for (float bx : {0.04f, 0.96f})
        h = std::max(h, 0.85f + 0.15f * Dome((u - bx) * 12.0f, boltV, 0.0f, 0.0f, 0.22f));
    Rgba col = Paint(base, u, v, h, 21);
    // The stencilled number, slightly worn.
    const float ink = number.Coverage(u, v) * (0.75f + 0.25f * ValueNoise(u, v, 64, 22));
    col = Mix(col, Hex(0xE9E4D6), ink * 0.9f);
    // The border is painted afresh at the end, replacing whatever the earlier steps left in col
    // there. Anything drawn on the leaf after this point would need its own frame test.
    if (frame > 0.0f)
        col = Paint(Hex(0x3D444D), u, v, h, 23);
    return Sample{col, Clamp01(h)};
}

// The steps overwrite each other in order: ribs, then the band with its lamps, then the two
// grooves, then the edge stripes. The stripes come last and set both colour and height, so the
// band and grooves stop at them.
Sample DoorWall(float u, float v)
{
    float h = 0.5f;
    Rgba base = Hex(0x4A525C);
    // Vertical ribs over the whole wall, broken by a horizontal band.
    const float rib = std::fabs(Fract(u * 8.0f) - 0.5f);
    // rib is 0 in the middle of each of the eight periods and 0.5 at its ends. Below 0.3 the rib
    // is at its full height of 0.8, and by 0.42 it has sloped down to 0.4.
    h = 0.4f + 0.4f * Smoothstep(0.42f, 0.3f, rib);
    const bool band = std::fabs(v - 0.5f) < 0.07f;
    if (band)
    {
        h = 0.75f;
        base = Hex(0x2F353C);
        // Orange signal lamps in the band.
        const float lamp = Disc((Fract(u * 4.0f) - 0.5f) * 4.0f, (v - 0.5f) * 16.0f * 0.25f * 4.0f, 0.25f, 0.05f);
        base = Mix(base, Hex(0xFF9A2B), lamp);
        h = std::max(h, 0.75f + 0.2f * lamp);
    }
    // The nested fabs finds both borders of the band at once, giving a groove at v = 0.43 and
    // another at v = 0.57.
    if (std::fabs(std::fabs(v - 0.5f) - 0.07f) < 0.006f)
        h = 0.2f;
    // Hazard stripes down both edges.
    if (u < 0.06f || u > 0.94f)
    {
        base = Mix(Hex(0x1C1C1C), Hex(0xE2B21F), HazardStripes(u, v, 12.0f));
        h = 0.85f;
    }
    Rgba col = Paint(base, u, v, h, 31);
    return Sample{col, Clamp01(h)};
}

// Tread plate: rows of raised teardrop bars alternating in direction, polished where worn.
Sample TreadPlate(float u, float v, int plates, uint32_t seed)
{
    const Cell plate = GridCell(u, v, plates, plates);
    // Whole tread cells per plate, so that seams fall between bars and never through one. With 2
    // plates n is 16, which makes 32 cells across the texture. More than 32 plates would bring n
    // down to 0.
    const int n = 16 * 2 / plates;
    const Cell t = GridCell(u, v, plates * n, plates * n);
    const bool flip = (t.ix + t.iy) % 2 == 0;
    // The cell coordinates are turned by 45 degrees, 0.7071 being half the square root of two.
    // Flipping swaps the two rotated axes, so neighbouring cells hold bars at right angles to each
    // other.
    const float ax = flip ? (t.x + t.y) * 0.7071f : (t.x - t.y) * 0.7071f;
    const float ay = flip ? (t.x - t.y) * 0.7071f : (t.x + t.y) * 0.7071f;
    const float bar = BoxSdf(ax, ay, 0.28f, 0.07f, 0.07f);
    float h = 0.45f + 0.4f * Smoothstep(0.02f, -0.04f, bar);
    const float seam = Smoothstep(0.0f, 0.004f, plate.edge);
    h *= seam;
    for (float sx : {-0.45f, 0.45f})
        for (float sy : {-0.45f, 0.45f})
            h = std::max(h, 0.5f + 0.5f * Dome(plate.x, plate.y, sx, sy, 0.025f));
    const float brushed = Brushed(u, v, seed);
    Rgba col = Scale(Hex(0x6A6F75), brushed * (0.75f + 0.35f * h));
    // The bar tops lie at 0.85 and get the full half share of bright metal. The flat plate stays
    // below 0.7 and gets none, while bolt heads rise past 0.85 and are polished too.
    col = Mix(col, Hex(0x9EA4AA), Smoothstep(0.7f, 0.85f, h) * 0.5f); // worn tops
    col = Mix(col, Hex(0x2E2A24), Grime(u, v, seed + 1) * 0.45f);
    return Sample{col, Clamp01(h)};
}

Sample FloorGrid(float u, float v)
{
    // A single cell covering the whole texture turns frame.edge into the distance to the texture's
    // border, which gives the grating its solid rim.
    const Cell frame = GridCell(u, v, 1, 1);
    const Cell c = GridCell(u, v, 14, 14);
    const float hole = BoxSdf(c.x, c.y, 0.34f, 0.34f, 0.06f);
    // h does two jobs: it is the relief, and it is also the weight that mixes the view below with
    // the bars. It stays within 0 and 1, coming either from Smoothstep or from the rim's 1, so it
    // is returned without a clamp.
    float h = Smoothstep(-0.06f, 0.02f, hole);
    if (frame.edge < 0.03f)
        h = 1.0f;
    Rgba bars = Scale(Hex(0x80868C), Brushed(u, v, 41) * (0.8f + 0.25f * h));
    bars = Mix(bars, Hex(0x3A342C), Grime(u, v, 42) * 0.4f);
    // Below the grating: dark pipes, barely lit.
    const float below = 0.03f + 0.05f * Smoothstep(0.3f, 0.7f, std::fabs(std::sin(v * 6.2832f * 3.0f)));
    Rgba col = Mix(Rgba{below, below * 1.05f, below * 1.1f, 1}, bars, h);
    return Sample{col, h};
}

// Cooling box: a fan grille, vent slats and a label plate on painted metal.
Sample CoolingBox(const Decal& label, float u, float v)
{
    float h = 0.6f;
    Rgba base = Hex(0x8A978C);
    const float box = BoxSdf(u - 0.5f, v - 0.5f, 0.48f, 0.48f, 0.03f);
    h = 0.3f + 0.4f * Bevel(box, 0.015f);
    // Fan grille on the upper part.
    const float fx = (u - 0.5f) / 0.3f, fy = (v - 0.38f) / 0.3f;
    const float r = std::sqrt(fx * fx + fy * fy);
    if (r < 1.0f)
    {
        const float rings = std::fabs(Fract(r * 8.0f) - 0.5f);
        // Four spokes per turn, at 45 degrees and every 90 degrees from there. The multiplier must
        // be a whole number, or a break would show where atan2 jumps from pi to minus pi. The same
        // holds for the 3 in the blades below.
        const float spokes = std::fabs(Fract(std::atan2(fy, fx) / 6.2832f * 4.0f) - 0.5f);
        const float wire = std::max(1.0f - Smoothstep(0.08f, 0.14f, rings), (1.0f - Smoothstep(0.02f, 0.04f, spokes)));
        // The fan behind: three swept blades.
        const float blade = Smoothstep(0.2f, 0.5f, std::sin(std::atan2(fy, fx) * 3.0f + r * 3.0f)) * (r > 0.18f);
        const float inner = 0.12f + 0.18f * blade;
        base = Mix(Rgba{inner, inner, inner * 1.05f, 1}, Hex(0x2B2F33), wire);
        h = Mix(0.05f + 0.15f * blade, 0.55f, wire);
        if (r < 0.16f)
        {
            base = Hex(0x3A3F45);
            h = 0.5f;
        }
        if (r > 0.93f)
        {
            h = 0.9f;
            base = Hex(0x6C786E);
        }
    }
    // Vent slats along the bottom.
    if (v > 0.76f && v < 0.94f && std::fabs(u - 0.5f) < 0.4f)
    {
        // A sawtooth: each slat climbs steadily from 0 to 1 and then drops back. The colour
        // follows it from 55% to full brightness, which shades the slats as if they were tilted.
        const float slat = Fract(v * 40.0f);
        h = 0.3f + 0.5f * slat;
        base = Scale(base, 0.55f + 0.45f * slat);
    }
    // Label plate.
    const float plate = BoxSdf(u - 0.5f, v - 0.72f, 0.16f, 0.025f, 0.004f);
    if (plate < 0.0f)
    {
        // The label decal is placed at u 0.5, v 0.72, the centre of this plate, by the job that
        // builds it. Move one and the other has to follow.
        base = Mix(Hex(0xD9D3B8), Hex(0x1A1A1A), label.Coverage(u, v));
        h = 0.75f;
    }
    for (float sx : {0.05f, 0.95f})
        for (float sy : {0.05f, 0.95f})
            h = std::max(h, 0.7f + 0.3f * Dome(u, v, sx, sy, 0.014f));
    return Sample{Paint(base, u, v, h, 51, 0.8f), Clamp01(h)};
}

// Pipe: brushed along its length (v), flanged joints with bolts, a coloured marker band.
Sample Pipe(float u, float v, const Rgba& metal, const Rgba& band, int joints, uint32_t seed)
{
    // Joints sit where v * joints is a whole number, and marker bands halfway between them. With 2
    // joints these are v = 0 and 0.5 for the flanges, 0.25 and 0.75 for the bands. One flange
    // straddles the texture's edge, so joints must be whole for it to meet itself.
    const float j = Fract(v * joints);
    const float flange = std::fabs(j - 0.5f);
    float h = 0.5f;
    Rgba col = Scale(metal, Brushed(u, v, seed, true));
    if (flange > 0.44f)
    {
        h = 0.9f;
        col = Scale(metal, 0.85f);
        // Bolts around the flange.
        const float bu = Fract(u * 8.0f) - 0.5f;
        // j jumps from 1 to 0 in the middle of a flange, so it cannot measure a bolt there.
        // Shifting by half a period moves the jump away and gives a signed distance that is 0 at
        // the joint.
        const float bv = (Fract(v * joints + 0.5f) - 0.5f) * 6.0f;
        h = std::max(h, 0.9f + 0.1f * Dome(bu, bv, 0, 0, 0.2f));
    }
    else if (std::fabs(flange - 0.44f) < 0.008f)
        h = 0.3f;
    if (std::fabs(j - 0.5f) < 0.06f)
        col = Mix(col, band, 0.9f);
    // Rust streaks running down from the joints.
    const float rust = Smoothstep(0.6f, 0.85f, Fbm(u, v, 8, 4, seed + 3)) * Smoothstep(0.2f, 0.0f, Fract(v * joints - 0.06f));
    col = Mix(col, Hex(0x6B3A1E), rust * 0.5f);
    col = Mix(col, Hex(0x2E2A24), Grime(u, v, seed + 4) * 0.3f);
    return Sample{col, h};
}

Sample SlantedPanel(float u, float v)
{
    const Cell c = GridCell(u, v, 2, 1);
    float h = 0.35f + 0.45f * Bevel(BoxSdf(c.x, c.y, 0.46f, 0.47f, 0.02f), 0.02f);
    Rgba base = Hex(0x434C59);
    // Vent grille along the bottom of each panel.
    if (c.y > 0.25f && c.y < 0.42f && std::fabs(c.x) < 0.36f)
    {
        const float slot = std::fabs(Fract(c.x * 30.0f) - 0.5f);
        // Each slot is open up to 0.18 of a spacing from its centre and closed from 0.26. The same
        // value lowers the relief and darkens the colour, so the two stay aligned.
        const float open = 1.0f - Smoothstep(0.18f, 0.26f, slot);
        h -= 0.35f * open;
        base = Mix(base, Hex(0x0E1013), open);
    }
    // A blue indicator light and hex screws.
    const float lamp = Disc(c.x + 0.38f, (c.y + 0.38f) * 0.5f, 0.02f, 0.008f);
    base = Mix(base, Hex(0x4FC3FF), lamp);
    for (float sx : {-0.43f, 0.43f})
        for (float sy : {-0.44f, 0.44f})
            h = std::max(h, 0.7f + 0.3f * Dome(c.x * 2.0f, c.y, sx * 2.0f, sy, 0.025f));
    Rgba col = Paint(base, u, v, h, 61);
    // The lamp is mixed in a second time because Paint has just shaded and dirtied the first coat.
    // This one leaves it at its full colour.
    col = Mix(col, Hex(0x4FC3FF), lamp);
    return Sample{col, Clamp01(h)};
}

Sample SideWall(const Decal& sector, float u, float v)
{
    const Cell c = GridCell(u, v, 2, 1);
    const float panel = BoxSdf(c.x, c.y, 0.47f, 0.48f, 0.02f);
    // Adding 0.08 to c.y moves the inset above the panel's middle, and so leaves a wider rim at
    // the bottom. Heights come out at 0.8 on the rim and 0.6 in the inset.
    const float inset = BoxSdf(c.x, c.y + 0.08f, 0.34f, 0.3f, 0.08f);
    float h = 0.3f + 0.5f * Bevel(panel, 0.015f) - 0.2f * Bevel(inset, 0.02f);
    Rgba base = Hex(0xB3B8BF);
    // An orange accent line across the wall.
    if (std::fabs(v - 0.82f) < 0.012f)
        base = Hex(0xE07A1F);
    if (std::fabs(std::fabs(v - 0.82f) - 0.012f) < 0.004f)
        h -= 0.2f;
    Rgba col = Paint(base, u, v, h, 71, 0.5f);
    // The lettering goes on after Paint and leaves h alone, so it reads as flat print and does not
    // show in the normal map.
    col = Mix(col, Hex(0x2A2F36), sector.Coverage(u, v) * 0.85f);
    return Sample{col, Clamp01(h)};
}

Sample SideFloor(float u, float v)
{
    float h = 0.5f;
    Rgba base = Hex(0x2B2E33);
    if (v < 0.2f)
    {
        base = Mix(Hex(0x151515), Hex(0xE3B21E), HazardStripes(u, v, 8.0f));
        h = 0.6f;
    }
    else
    {
        // Rubber ribs running along the strip.
        const float rib = std::fabs(Fract(v * 20.0f) - 0.5f);
        // The ribs depend on v only, so they run unbroken along u. They are 0.75 high within 0.2
        // of their centre line and fall to 0.35 at 0.35.
        h = 0.35f + 0.4f * Smoothstep(0.35f, 0.2f, rib);
        base = Scale(base, 0.8f + 0.3f * h);
    }
    // The groove is cut after both branches because it straddles their border at v = 0.2.
    if (std::fabs(v - 0.2f) < 0.008f)
        h = 0.2f;
    Rgba col = Paint(base, u, v, h, 81, 1.2f);
    return Sample{col, Clamp01(h)};
}

Sample WindowWall(float u, float v)
{
    const Cell c = GridCell(u, v, 2, 2);
    float h = 0.3f + 0.4f * Bevel(BoxSdf(c.x, c.y, 0.46f, 0.46f, 0.03f), 0.02f);
    const float inset = BoxSdf(c.x, c.y, 0.36f, 0.36f, 0.02f);
    h -= 0.25f * Bevel(inset, 0.02f);
    // Diagonal braces in the inset.
    const float brace = std::min(std::fabs(c.x - c.y), std::fabs(c.x + c.y)) * 0.7071f;
    if (inset < 0.0f && brace < 0.03f)
        h = std::max(h, 0.55f + 0.2f * Smoothstep(0.03f, 0.01f, brace));
    // Rows of rivets along the panel edges.
    const float rx = Fract((c.x + 0.5f) * 10.0f) - 0.5f;
    // x and y are both scaled by 10, so the rivets are round in the cell. Their radius is 0.18 /
    // 10 = 0.018, which just fits the strip's half width of 0.02; bigger rivets would be cut off.
    if (std::fabs(std::fabs(c.y) - 0.42f) < 0.02f)
        h = std::max(h, 0.7f + 0.3f * Dome(rx, (std::fabs(c.y) - 0.42f) * 10.0f, 0, 0, 0.18f));
    Rgba col = Paint(Hex(0x7D8794), u, v, h, 91);
    return Sample{col, Clamp01(h)};
}

Sample WindowPost(float u, float v)
{
    float h = 0.35f;
    Rgba base = Hex(0x59616B);
    const float column = std::fabs(u - 0.5f);
    if (column < 0.22f)
    {
        h = 0.6f + 0.3f * Smoothstep(0.22f, 0.18f, column);
        // Groove centres fall at u = 0.05, 0.15 and so on. The column limit of 0.16 lets through
        // four of them: 0.35, 0.45, 0.55 and 0.65.
        const float groove = std::fabs(Fract(u * 10.0f) - 0.5f);
        if (column < 0.16f && groove < 0.06f)
            h -= 0.25f;
        base = Hex(0x6E7782);
    }
    // Bolt pairs up the post.
    const float bv = Fract(v * 4.0f) - 0.5f;
    for (float bx : {0.1f, 0.9f})
        h = std::max(h, 0.6f + 0.4f * Dome((u - bx) * 4.0f, bv, 0, 0, 0.12f));
    Rgba col = Paint(base, u, v, h, 101);
    col = Scale(col, Brushed(u, v, 102, true));
    return Sample{col, Clamp01(h)};
}

Sample LightPanel(float u, float v)
{
    const float frame = BoxSdf(u - 0.5f, v - 0.5f, 0.44f, 0.44f, 0.03f);
    // The frame returns early, so the glow and the cell grid below apply to the diffuser alone.
    if (frame > 0.0f)
    {
        const float h = 0.8f - 0.3f * Smoothstep(0.0f, 0.02f, frame);
        return Sample{Scale(Hex(0x9AA0A8), 0.8f + 0.2f * h), h};
    }
    // Prismatic diffuser: a fine grid of cells, brightest in the middle.
    const Cell c = GridCell(u, v, 8, 8);
    const float cell = Smoothstep(0.0f, 0.006f, c.edge);
    // Taking the larger of the two offsets makes the falloff square like the panel. Brightness is
    // full up to 0.1 from the centre and 12% lower at 0.45.
    const float glow = 1.0f - 0.12f * Smoothstep(0.1f, 0.45f, std::fmax(std::fabs(u - 0.5f), std::fabs(v - 0.5f)));
    const float b = glow * (0.9f + 0.1f * cell);
    return Sample{Rgba{b * 0.98f, b * 0.99f, b, 1}, 0.4f + 0.05f * cell};
}

// px is the size the line is rasterised at, while height is its size on the texture. The door
// number is drawn at 96 and shown at 0.14 of 512, about 72 pixels.
Decal TextDecal(const char* font, const std::string& text, int px, float u, float v, float height)
{
    TextRaster raster(font);
    return Decal(raster.Line(text, px), u, v, height, 1.0f);
}

} // namespace

void AddHallwayJobs(std::vector<Job>& jobs)
{
    auto add = [&jobs](const std::string& name, const std::string& normal, int size, Recipe recipe, float depth) {
        // The inner lambda copies its captures because the job runs after add has returned and its
        // parameters are gone. The number beside the name follows the size: 512 gives 8, as in the
        // hand-written jobs, and 256 gives 4.
        jobs.push_back({name, size / 64, [=](Output& o) {
                            WriteColourAndNormal(o, kColour + name + ".jpg", kNormal + normal + ".jpg", size, recipe,
                                                 depth);
                        }});
    };
    add("ceiling", "ceilingNM", 512, Ceiling, 6.0f);
    // The text is rasterised inside the job, so queueing stays cheap. The recipe holds the decal
    // by reference, which works because both live in the job's own body.
    jobs.push_back({"Door", 8, [](Output& o) {
                        const Decal number = TextDecal(kMonoBoldFont, "B-07", 96, 0.5f, 0.27f, 0.14f);
                        WriteColourAndNormal(o, kColour + "Door.jpg", kNormal + "DoorNM.jpg", 512,
                                             [&](float u, float v) { return Door(number, u, v); }, 6.0f);
                    }});
    add("DoorWall", "DoorWallNM", 512, DoorWall, 6.0f);
    add("floor_10", "gangFloor", 512, [](float u, float v) { return TreadPlate(u, v, 2, 111); }, 5.0f);
    add("floorGrid2", "floorGrid2NM", 512, FloorGrid, 8.0f);
    jobs.push_back({"kuehlerbox", 8, [](Output& o) {
                        const Decal label = TextDecal(kSansBoldFont, "COOLANT  K-3", 48, 0.5f, 0.72f, 0.035f);
                        WriteColourAndNormal(o, kColour + "kuehlerbox.jpg", kNormal + "kuehlerboxNM.jpg", 512,
                                             [&](float u, float v) { return CoolingBox(label, u, v); }, 6.0f);
                    }});
    // Both pipes share one recipe. Pipe also uses seed + 3 and seed + 4, so their seeds are set
    // ten apart to keep the wear patterns different.
    add("Rohr", "RohrNM", 256, [](float u, float v) { return Pipe(u, v, Hex(0x8C939A), Hex(0x2F6FB5), 2, 121); }, 5.0f);
    add("RohrSmall", "RohrSmallNM", 256,
        [](float u, float v) { return Pipe(u, v, Hex(0x6F6A63), Hex(0xE0A21C), 4, 131); }, 4.0f);
    add("schraegeUnten2", "schraegeUnten2NM", 512, SlantedPanel, 6.0f);
    jobs.push_back({"seite", 8, [](Output& o) {
                        const Decal sector = TextDecal(kSansBoldFont, "SECTOR 4", 48, 0.25f, 0.9f, 0.035f);
                        WriteColourAndNormal(o, kColour + "seite.jpg", kNormal + "seiteNM.jpg", 512,
                                             [&](float u, float v) { return SideWall(sector, u, v); }, 6.0f);
                    }});
    add("sideFloor_02", "sideFloor_NM", 512, SideFloor, 5.0f);
    add("WindowWall", "WindowWall3NM", 512, WindowWall, 6.0f);
    add("WindowSteher", "WindowSteherNM", 256, WindowPost, 5.0f);
    add("lightWhite", "lightWhiteNM", 256, LightPanel, 3.0f);
}

} // namespace texgen
