// The hangar: floor, walls, ceiling, girders, pillars, cables and hoses, with their normal maps.
#include "tools/texgen/Noise.h"
#include "tools/texgen/Patterns.h"
#include "tools/texgen/Recipe.h"
#include "tools/texgen/TextRaster.h"

#include <cmath>

namespace texgen
{

namespace
{

// Colour and normal maps share this folder, so the two names of a pair must differ or one would
// overwrite the other.
const std::string kFolder = "textures/HangarTex/";

Rgba Weathered(const Rgba& base, float u, float v, float height, uint32_t seed, float dirt = 1.0f)
{
    const float mottle = 0.93f + 0.12f * Fbm(u, v, 8, 4, seed);
    // Low relief is darkened to 70% of the mottled base, and full height keeps all of it.
    Rgba c = Scale(base, mottle * (0.7f + 0.3f * height));
    return Mix(c, Hex(0x2D2822), Grime(u, v, seed + 5) * 0.3f * dirt);
}

// Rain-like streaks running down a wall (v grows downwards).
float Streaks(float u, float v, uint32_t seed)
{
    // The noise has 96 cells across but only 3 down, so each one is stretched into a long vertical
    // streak. The Smoothstep keeps just the upper values, and the second noise varies the strength
    // along the way down.
    const float s = ValueNoise(u, v, 96, 3, seed);
    return Smoothstep(0.6f, 0.9f, s) * (0.5f + 0.5f * ValueNoise(u, v, 32, 8, seed + 1));
}

// Black rubber cable, its strands twisted around it.
Sample Cable(float u, float v)
{
    // Whole multiples of u and v make the strands meet again at every texture edge. Their sum is
    // what slants them around the cable.
    const float twist = Fract(u * 4.0f + v * 8.0f);
    const float strand = std::sin(twist * 3.14159f);
    // The max keeps a slightly negative sine from turning the square root into NaN. The root gives
    // rounded strands with narrow valleys: 1.0 in the middle, 0.3 between two.
    const float h = 0.3f + 0.7f * std::sqrt(std::max(0.0f, strand));
    const float g = 0.07f + 0.08f * h + 0.03f * ValueNoise(u, v, 64, 5);
    Rgba c{g, g, g * 1.05f, 1};
    // A thin red tracer strand.
    if (std::fabs(Fract(u * 4.0f + v * 8.0f + 0.5f) - 0.5f) < 0.04f && std::fmod(std::floor(u * 4.0f + v * 8.0f), 4.0f) == 0.0f)
        c = Mix(c, Hex(0x8B1A12), 0.8f);
    return Sample{c, h};
}

// Painted steel girder: rivet rows, lightening holes, chipped paint.
Sample Girder(float u, float v)
{
    float h = 0.55f;
    Rgba base = Hex(0xB0541F);
    const float flange = std::fabs(v - 0.5f);
    if (flange > 0.4f)
    {
        h = 0.85f;
        base = Hex(0x9A4A1C);
        // Puts the rivet line in the middle of the flange, at v = 0.05 and 0.95, where rv is 0.
        // The flange's edges are at -1 and 1.
        const float rv = (flange - 0.45f) * 20.0f;
        h = std::max(h, 0.85f + 0.15f * Dome(Fract(u * 16.0f) - 0.5f, rv, 0, 0, 0.25f));
    }
    else if (flange > 0.38f)
        h = 0.3f;
    else
    {
        // Round lightening holes in the web.
        const float hx = (Fract(u * 4.0f) - 0.5f) * 0.25f, hy = v - 0.5f;
        const float r = std::sqrt(hx * hx + hy * hy) / 0.1f;
        // Leaving here keeps paint, chips and rust out of the openings. The ring from 0.9 to 1.05
        // that follows is the raised lip around them.
        if (r < 0.9f)
            return Sample{Rgba{0.05f, 0.05f, 0.055f, 1}, 0.0f};
        if (r < 1.05f)
        {
            h = 0.8f;
            base = Hex(0xA04E1D);
        }
    }
    // Worn paint shows bare steel, rust gathers in the streaks.
    const float chip = Smoothstep(0.68f, 0.72f, Fbm(u, v, 16, 4, 203));
    Rgba c = Weathered(base, u, v, h, 201);
    c = Mix(c, Scale(Hex(0x8D9196), Brushed(u, v, 204)), chip);
    c = Mix(c, Hex(0x5A2B14), Streaks(u, v, 205) * 0.35f);
    return Sample{c, Clamp01(h - chip * 0.1f)};
}

// Corrugated ceiling sheets between a grid of beams.
Sample HangarCeiling(float u, float v)
{
    const Cell c = GridCell(u, v, 2, 2);
    float h = 0.4f + 0.25f * std::sin(u * 6.2832f * 16.0f);
    Rgba base = Hex(0x59616B);
    // Two neighbouring bays each draw half of a beam. The last 0.006 at the border is lower, which
    // leaves a fine joint along the beam's middle.
    if (c.edge < 0.04f)
    {
        h = 0.9f;
        base = Hex(0x3C4249);
        if (c.edge < 0.006f)
            h = 0.75f;
    }
    // A round lamp in every other bay.
    const float lamp = Disc(c.x, c.y, 0.12f, 0.02f) * ((c.ix + c.iy) % 2 == 0);
    base = Mix(base, Hex(0xFFF4D6), lamp);
    Rgba col = Weathered(base, u, v, h, 211, 0.7f);
    // The lamp goes on again after weathering, so neither the relief shading nor the grime dims
    // it.
    col = Mix(col, Hex(0xFFF4D6), lamp);
    return Sample{col, Clamp01(h + 0.2f * lamp)};
}

// Big floor plates with seams, guide lines and oil stains.
Sample HangarFloor(float u, float v, float fine)
{
    const Cell plate = GridCell(u, v, 4, 4);
    const float seam = Smoothstep(0.0f, 0.003f, plate.edge);
    const float rough = Fbm(u, v, 32, 4, 221);
    float h = seam * (0.6f + 0.15f * rough * fine);
    const float plateTone = 0.92f + 0.12f * Hash01(plate.ix, plate.iy, 0, 225);
    const float speckle = ValueNoise(u, v, 384, 226);
    Rgba base = Scale(Hex(0x75787B), plateTone * (0.94f + 0.1f * Fbm(u, v, 8, 4, 222)) * (0.95f + 0.1f * speckle));
    // Yellow guide lines along every second seam, and a hatch box in one corner plate.
    const float line = std::fabs(plate.x) > 0.47f && plate.ix % 2 == 0 ? 1.0f : 0.0f;
    base = Mix(base, Hex(0xD9A91E), line * 0.85f);
    if (plate.ix == 1 && plate.iy == 2)
    {
        const float box = BoxSdf(plate.x, plate.y, 0.35f, 0.35f, 0.0f);
        // Only the outermost 0.06 inside the box is striped, so the hatching forms a frame and the
        // floor within it stays plain.
        if (box < 0.0f && box > -0.06f)
            base = Mix(Hex(0x141414), Hex(0xD9A91E), HazardStripes(u, v, 24.0f));
    }
    // Bolts at the plate corners.
    for (float sx : {-0.46f, 0.46f})
        for (float sy : {-0.46f, 0.46f})
            h = std::max(h, 0.6f + 0.4f * Dome(plate.x, plate.y, sx, sy, 0.012f));
    const float oil = Smoothstep(0.66f, 0.8f, Fbm(u, v, 8, 5, 223));
    Rgba c = Mix(base, Hex(0x24211E), oil * 0.35f);
    c = Mix(c, Hex(0x2D2822), Grime(u, v, 224) * 0.15f);
    // The seams are darkened last, to 60%, so they also cut through guide lines and oil.
    c = Scale(c, 0.6f + 0.4f * seam);
    return Sample{c, Clamp01(h)};
}

// Vertical trapezoid cladding with a bolted seam and streaks.
Sample HangarWall(float u, float v)
{
    const float t = Fract(u * 12.0f);
    // Each of the 12 profiles climbs between 0.1 and 0.2, stays flat to 0.5 and is down again at
    // 0.6. The rest of the period is the lower sheet.
    const float profile = Smoothstep(0.1f, 0.2f, t) * (1.0f - Smoothstep(0.5f, 0.6f, t));
    float h = 0.3f + 0.5f * profile;
    if (std::fabs(v - 0.5f) < 0.01f)
        h = 0.1f;
    // 0.35 is the middle of the flat ridge, and v = 0.53 puts the bolts just below the seam.
    // Scaling both axes by 12 keeps them round.
    const float bolt = Dome(Fract(u * 12.0f) - 0.35f, (v - 0.53f) * 12.0f, 0, 0, 0.08f);
    // The 0.2 is added only where there is a bolt. Elsewhere the term is 0 and the sheet keeps its
    // own height.
    h = std::max(h, 0.8f * bolt + 0.2f * (bolt > 0.0f));
    Rgba c = Weathered(Hex(0x6F7C8A), u, v, h, 231);
    c = Mix(c, Hex(0x3A342E), Streaks(u, v, 232) * 0.4f);
    return Sample{c, Clamp01(h)};
}

// Upper wall: ribbed panels with a row of small lamps.
Sample HangarWallTop(float u, float v)
{
    const Cell c = GridCell(u, v, 4, 1);
    float h = 0.3f + 0.5f * Bevel(BoxSdf(c.x, c.y, 0.47f, 0.48f, 0.02f), 0.02f);
    const float rib = std::fabs(Fract(v * 10.0f) - 0.5f);
    // The ribs stop at 0.4 from the panel's middle, which leaves a smooth strip for the lamps at
    // 0.44.
    if (std::fabs(c.y) < 0.4f)
        h -= 0.2f * Smoothstep(0.3f, 0.45f, rib);
    Rgba base = Hex(0x4B535E);
    const float lamp = BoxSdf(c.x, c.y - 0.44f, 0.18f, 0.015f, 0.01f) < 0.0f ? 1.0f : 0.0f;
    Rgba col = Weathered(base, u, v, h, 241);
    col = Mix(col, Hex(0xFFE7B0), lamp);
    // The streaks come after the lamps here, so dirt runs over the lit glass as well.
    col = Mix(col, Hex(0x3A342E), Streaks(u, v, 242) * 0.3f);
    return Sample{col, Clamp01(h + 0.1f * lamp)};
}

// Ribbed rubber hose with a yellow stripe along it.
Sample Hose(float u, float v)
{
    const float ring = 0.5f + 0.5f * std::cos(v * 6.2832f * 24.0f);
    // The exponent below 1 widens the crests and narrows the gaps. ring never goes below 0, as pow
    // needs with a fractional exponent.
    const float h = 0.2f + 0.7f * std::pow(ring, 0.6f);
    Rgba c = Scale(Hex(0x34413A), 0.6f + 0.5f * h);
    // The stripe takes the same height shading as the rubber, so the ribs still show through it.
    if (std::fabs(u - 0.5f) < 0.05f)
        c = Scale(Hex(0xC9A225), 0.6f + 0.5f * h);
    c = Mix(c, Hex(0x2A2622), Grime(u, v, 251) * 0.3f);
    return Sample{c, h};
}

// Concrete pillar with steel corner guards, a stencilled number and a hazard foot.
Sample Pillar(const Decal& number, float u, float v)
{
    const float concrete = Fbm(u, v, 16, 5, 261);
    float h = 0.5f + 0.12f * concrete;
    Rgba c = Scale(Hex(0x8F8C86), 0.85f + 0.3f * concrete);
    // Formwork joints.
    if (std::fabs(Fract(v * 3.0f) - 0.5f) > 0.497f)
    {
        h -= 0.2f;
        c = Scale(c, 0.7f);
    }
    // Pits in the concrete.
    const CellSample pits = Cellular(u, v, 48, 262);
    // Testing two bits of the cell's id lets only one id in four carry a pit, so the pits look
    // scattered instead of evenly spread.
    if (pits.f1 < 0.08f && (pits.id & 3u) == 0u)
    {
        h -= 0.2f;
        c = Scale(c, 0.8f);
    }
    // The guards replace both colour and height, covering joints and pits beneath. The hazard foot
    // after them changes the colour only, so the guards' relief continues down through the
    // stripes.
    if (u < 0.05f || u > 0.95f)
    {
        h = 0.9f;
        c = Scale(Hex(0x7B8188), Brushed(u, v, 263, true));
    }
    if (v > 0.84f)
        c = Mix(Hex(0x171717), Hex(0xE0AE1F), HazardStripes(u, v, 10.0f));
    c = Mix(c, Hex(0xF2F0EA), number.Coverage(u, v) * 0.85f);
    c = Mix(c, Hex(0x3A342E), Streaks(u, v, 264) * 0.35f);
    return Sample{c, Clamp01(h)};
}

void Write(Output& out, const std::string& colour, const std::string& normal, int size, const Recipe& recipe,
           float depth)
{
    // An empty normal name is handed on as empty, because adding the folder would turn it into a
    // path.
    WriteColourAndNormal(out, kFolder + colour, normal.empty() ? std::string() : kFolder + normal, size, recipe,
                         depth);
}

} // namespace

void AddHangarJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"HangarTex cable", 2, [](Output& o) { Write(o, "cable.jpg", "cableNM.jpg", 256, Cable, 4.0f); }});
    jobs.push_back({"HangarTex girder", 8, [](Output& o) { Write(o, "girder.jpg", "griderNM.jpg", 512, Girder, 6.0f); }});
    jobs.push_back({"HangarTex ceiling", 8, [](Output& o) {
                        Write(o, "HangarCeilingpsd.jpg", "HangarCeilingpsdNM.jpg", 512, HangarCeiling, 6.0f);
                    }});
    // This job bypasses Write because it needs two renders of the same floor. Each has four times
    // the pixels of a 512 texture, hence the larger number beside the name.
    jobs.push_back({"HangarTex floor", 40, [](Output& o) {
                        // The first normal map follows the plates only, the second adds the fine roughness.
                        Surface s = Surface::Render(1024, 1024, [](float u, float v) { return HangarFloor(u, v, 0.0f); });
                        o.WriteImage(kFolder + "hangarFloorNM.jpg", s.NormalMap(5.0f), true);
                        Surface r = Surface::Render(1024, 1024, [](float u, float v) { return HangarFloor(u, v, 1.0f); });
                        // The colour could come from either render, since fine does not affect it.
                        // Only the normal maps differ.
                        o.WriteImage(kFolder + "hangarFloor.jpg", r.Colour());
                        o.WriteImage(kFolder + "hangarFloorNM_2.jpg", r.NormalMap(7.0f), true);
                    }});
    jobs.push_back({"HangarTex wall", 8, [](Output& o) {
                        Write(o, "hangarwall.jpg", "hangarwall_nm.jpg", 512, HangarWall, 6.0f);
                    }});
    jobs.push_back({"HangarTex wall top", 8, [](Output& o) {
                        Write(o, "HangarWallTop.jpg", "HangarWallTopNM.jpg", 512, HangarWallTop, 6.0f);
                    }});
    jobs.push_back({"HangarTex hose", 2, [](Output& o) { Write(o, "hose05.jpg", "hoseNM.jpg", 256, Hose, 5.0f); }});
    jobs.push_back({"HangarTex pillar", 8, [](Output& o) {
                        TextRaster raster(kSansBoldFont);
                        // The decal is a local that the recipe captures by reference, so Write has
                        // to finish sampling before this body ends.
                        const Decal number(raster.Line("07", 128), 0.5f, 0.4f, 0.2f, 1.0f);
                        Write(o, "pillar.jpg", "pillarNM.jpg", 512, [&](float u, float v) { return Pillar(number, u, v); },
                              6.0f);
                    }});
}

} // namespace texgen
