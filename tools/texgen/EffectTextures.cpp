// Plain and noise textures of the passes, the particle and flash sprites, the blood splatters and
// the demo's logo.
#include "tools/texgen/Noise.h"
#include "tools/texgen/Output.h"
#include "tools/texgen/Patterns.h"
#include "tools/texgen/TextRaster.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace texgen
{

namespace
{

constexpr float kPi = 3.14159265358979f;

void White(Output& out) { out.WriteImage("textures/white.tga", Image(16, 16, Rgba{1, 1, 1, 1})); }

// Random unit vectors, one per texel, stored as n * 0.5 + 0.5 (the SSAO kernel's rotation noise).
void RandomNormals(Output& out, const std::string& path, uint32_t seed)
{
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Uniform on the sphere: z uniform, angle uniform.
            const float z = Hash01(x, y, 0, seed) * 2.0f - 1.0f;
            const float a = Hash01(x, y, 1, seed) * 2.0f * kPi;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            img.At(x, y) = Rgba{r * std::cos(a) * 0.5f + 0.5f, r * std::sin(a) * 0.5f + 0.5f, z * 0.5f + 0.5f, 1};
        }
    out.WriteImage(path, img);
}

// Two independent smooth tiling noises in red and green; blue stays 0.
void HeatNoise(Output& out)
{
    Surface s = Surface::Render(256, 256, [](float u, float v) {
        auto channel = [&](uint32_t seed) { return Clamp01((Fbm(u, v, 4, 4, seed, 0.55f) - 0.5f) * 2.2f + 0.5f); };
        return Sample{Rgba{channel(819), channel(4711), 0.0f, 1.0f}, 0.0f};
    });
    out.WriteImage("textures/rg_noise_819rot.bmp", s.Colour());
}

// A soft, billowing puff of steam, fading to nothing before the sprite's edge.
void Steam(Output& out)
{
    Surface s = Surface::Render(128, 128, [](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1;
        const float r = std::sqrt(x * x + y * y);
        const float billow = Fbm(u, v, 4, 4, 77) * 0.7f + Fbm(u, v, 8, 3, 78) * 0.3f;
        const float shape = 1.0f - Smoothstep(0.25f, 0.95f, r + (billow - 0.5f) * 0.45f);
        const float a = Clamp01(shape * shape * (0.55f + 0.6f * billow));
        const float g = 0.78f + 0.2f * billow;
        return Sample{Rgba{g, g, g, a}, 0};
    });
    out.WriteImage("textures/Steam_A.tga", s.Colour());
}

// A six-pointed burst of flame around a white-hot core, seen along the barrel.
void MuzzleFlash(Output& out)
{
    Surface s = Surface::Render(256, 256, [](float u, float v) {
        const float x = u * 2 - 1, y = v * 2 - 1;
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        const float petals = std::pow(std::fabs(std::cos(3.0f * a + 0.3f)), 6.0f);
        const float minor = std::pow(std::fabs(std::cos(6.0f * a + 1.1f)), 12.0f);
        const float flicker = ValueNoise(a / (2 * kPi) + 0.5f, r * 0.25f, 24, 5, 31);
        const float reach = 0.22f + 0.68f * petals * (0.7f + 0.5f * flicker) + 0.25f * minor;
        const float t = r / reach;
        const float body = Clamp01(1.0f - t);
        const float core = 1.0f - Smoothstep(0.05f, 0.3f, r);
        const float intensity = Clamp01(std::pow(body, 1.3f) + core);
        Rgba c = Mix(Hex(0xC83A08), Hex(0xFFB12E), Smoothstep(0.0f, 0.55f, body));
        c = Mix(c, Hex(0xFFF6D8), Smoothstep(0.45f, 1.0f, body) * 0.8f + core * 0.6f);
        const float edge = 1.0f - Smoothstep(0.9f, 1.0f, r); // nothing touches the sprite's border
        c.a = Clamp01(intensity * edge);
        // The flash is added onto the picture whatever its alpha: outside the flash the colour is black.
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
        return Sample{c, 0};
    });
    out.WriteImage("textures/first_person_muzzle_flash.PNG", s.Colour());
}

} // namespace

/// Morvane's emblem at (x, y) in -1..1 (y up): ring, disc and the twin-peak "M" of the demo.
/// Answers the colour with its coverage in alpha.
Rgba Emblem(float x, float y, float pixel)
{
    const float r = std::sqrt(x * x + y * y);
    auto band = [&](float inner, float outer) {
        return Smoothstep(inner - pixel, inner + pixel, r) * (1.0f - Smoothstep(outer - pixel, outer + pixel, r));
    };
    // Distance to the twin-peak stroke.
    const float px[] = {-0.52f, -0.52f, 0.0f, 0.52f, 0.52f};
    const float py[] = {-0.42f, 0.38f, -0.12f, 0.38f, -0.42f};
    float d = 1e9f;
    for (int i = 0; i < 4; ++i)
    {
        const float ax = px[i], ay = py[i], bx = px[i + 1], by = py[i + 1];
        const float t = Clamp01(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)));
        const float dx = x - ax - t * (bx - ax), dy = y - ay - t * (by - ay);
        d = std::min(d, std::sqrt(dx * dx + dy * dy));
    }
    const float stroke = 1.0f - Smoothstep(0.085f - pixel, 0.085f + pixel, d);
    const float star = 1.0f - Smoothstep(0.06f - pixel, 0.06f + pixel, std::sqrt(x * x + (y - 0.55f) * (y - 0.55f)));
    const float ring = band(0.84f, 0.97f);
    const float disc = 1.0f - Smoothstep(0.8f - pixel, 0.8f + pixel, r);
    Rgba c = Mix(Hex(0x10161F), Hex(0x1D2A3A), Clamp01(0.5f + y * 0.5f)); // disc, lighter at the top
    c = Mix(c, Hex(0xF2F4F7), stroke);
    c = Mix(c, Hex(0xFF8A1E), star);
    c = Mix(c, Mix(Hex(0xFF7A12), Hex(0xFFC15A), Clamp01(0.5f + y * 0.5f)), ring);
    c.a = Clamp01(std::max(ring, disc));
    return c;
}

namespace
{

void EmblemTexture(Output& out)
{
    const float pixel = 2.0f / 512.0f;
    Surface s = Surface::Render(512, 512, [&](float u, float v) {
        return Sample{Emblem(u * 2 - 1, 1 - v * 2, pixel), 0};
    });
    out.WriteImage("textures/tavTex/emblem.png", s.Colour());
}

// The emblem above the word MORVANE, on a transparent ground (drawn over the whole screen).
void Logo(Output& out)
{
    TextRaster bold(kSansBoldFont);
    Image word = bold.Line("MORVANE", 132);
    if (word.Empty())
    {
        out.Fail("cannot draw the logo's text");
        return;
    }
    const int w = 1024, h = 576;
    const float emblemR = 135.0f, emblemX = 512.0f, emblemY = 195.0f;
    const int wordX = (w - word.Width()) / 2, wordY = 350;
    Surface s = Surface::Render(w, h, [&](float u, float v) {
        const float px = u * w, py = v * h;
        Rgba c = Emblem((px - emblemX) / emblemR, (emblemY - py) / emblemR, 1.5f / emblemR);
        const int tx = static_cast<int>(px) - wordX, ty = static_cast<int>(py) - wordY;
        float text = 0.0f;
        if (tx >= 0 && ty >= 0 && tx < word.Width() && ty < word.Height())
            text = word.At(tx, ty).a;
        // Letters white at the top, warming to orange at their feet.
        const float fy = Clamp01((py - wordY - 20) / 110.0f);
        const Rgba letter = Mix(Hex(0xFFFFFF), Hex(0xFFB347), fy * fy);
        c = Rgba{Mix(c.r, letter.r, text), Mix(c.g, letter.g, text), Mix(c.b, letter.b, text), std::max(c.a, text)};
        // A thin underline that fades out to both sides.
        const float line = (1.0f - Smoothstep(1.0f, 2.5f, std::fabs(py - 500.0f))) *
                           (1.0f - Smoothstep(150.0f, 420.0f, std::fabs(px - 512.0f)));
        c = Rgba{Mix(c.r, 1.0f, line), Mix(c.g, 0.55f, line), Mix(c.b, 0.12f, line), std::max(c.a, line)};
        if (c.a <= 0.0f)
            c = Rgba{0, 0, 0, 0};
        return Sample{c, 0};
    });
    out.WriteImage("textures/TAV_Logo.png", s.Colour());
}

// Blood on the camera: frame k of 20. Drops land over the first frames, then run down.
struct Drop
{
    float x, y, r;      // screen pixels
    float appear;       // frame at which it lands
    float runSpeed;     // pixels of run per frame once landed
};

/// How many steps of the splatter's spread the first image is ahead of the impacts.
constexpr float SPLATTER_LEAD = 3.0f;

std::vector<Drop> SplatterDrops()
{
    Random rng(1919);
    std::vector<Drop> drops;
    // Two impacts with satellite drops thrown away from them.
    const float centres[2][2] = {{290, 220}, {780, 340}};
    for (int impact = 0; impact < 2; ++impact)
    {
        const float cx = centres[impact][0], cy = centres[impact][1];
        drops.push_back({cx, cy, 110.0f - impact * 25.0f, impact * 1.5f, 0.0f});
        for (int i = 0; i < 44; ++i)
        {
            const float angle = rng.Uniform(0, 2 * kPi);
            const float dist = 70.0f + std::pow(rng.Uniform(0, 1), 0.7f) * 380.0f;
            const float r = std::max(4.0f, 50.0f * std::pow(rng.Uniform(0, 1), 2.0f) * (1.0f - dist / 500.0f) + 4.0f);
            drops.push_back({cx + std::cos(angle) * dist * 1.3f, cy + std::sin(angle) * dist * 0.8f, r,
                             impact * 1.5f + dist / 160.0f, r > 14.0f ? rng.Uniform(8.0f, 18.0f) : 0.0f});
        }
    }
    return drops;
}

void Splatter(Output& out, int frame)
{
    const std::vector<Drop> drops = SplatterDrops();
    const int w = 1024, h = 576;
    char path[64];
    std::snprintf(path, sizeof path, "textures/BloodSplatter/splatter%04d.png", frame);
    Surface s = Surface::Render(w, h, [&](float u, float v) {
        const float px = u * w, py = v * h;
        float field = 0.0f;
        const float wobble = 1.0f + 0.3f * (ValueNoise(u, v, 64, 36, 1919) - 0.5f);
        for (const Drop& d : drops)
        {
            // The first image already shows both impacts: it stays on screen for the first seconds.
            const float age = frame + SPLATTER_LEAD - d.appear;
            if (age < 0.0f)
                continue;
            const float grow = Clamp01(age / 2.0f + 0.35f);
            const float r = d.r * grow;
            const float dx = px - d.x;
            // A running drop leaves a trail straight down, thinner than the drop.
            const float run = std::max(0.0f, age - 3.0f) * d.runSpeed;
            float dy = py - d.y;
            float rr = r;
            if (run > 0.0f && dy > 0.0f)
            {
                const float along = std::min(dy, run);
                dy -= along;
                rr = Mix(r, r * 0.32f, Clamp01(along / (run + 1.0f) * 1.5f));
            }
            const float d2 = dx * dx + dy * dy;
            if (d2 < 400.0f * rr * rr) // beyond that a drop adds nothing that shows
                field += rr * rr * wobble / (d2 + 1.0f);
        }
        const float coverage = Smoothstep(0.9f, 1.15f, field);
        const float thick = Smoothstep(1.0f, 5.0f, field);
        Rgba c = Mix(Hex(0x8C0A0A), Hex(0x3A0203), thick);
        c.r += 0.12f * Smoothstep(0.9f, 1.1f, field) * (1.0f - thick); // lighter thin rim
        c.a = coverage * Mix(0.72f, 0.94f, thick);
        if (c.a <= 0.0f)
            c = Rgba{0, 0, 0, 0};
        return Sample{c, 0};
    });
    out.WriteImage(path, s.Colour());
}

} // namespace

void AddEffectJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"white", 1, White});
    jobs.push_back({"rnm", 1, [](Output& o) { RandomNormals(o, "textures/rnm.tga", 0x5A0); }});
    jobs.push_back({"rnm2", 1, [](Output& o) { RandomNormals(o, "textures/rnm2.tga", 0x5A1); }});
    jobs.push_back({"heat distortion", 2, HeatNoise});
    jobs.push_back({"steam", 1, Steam});
    jobs.push_back({"muzzle flash", 2, MuzzleFlash});
    jobs.push_back({"emblem", 3, EmblemTexture});
    jobs.push_back({"logo", 8, Logo});
    for (int i = 0; i < 20; ++i)
        jobs.push_back({"splatter" + std::to_string(i), 12, [i](Output& o) { Splatter(o, i); }});
}

} // namespace texgen
