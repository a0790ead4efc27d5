// The sky cube maps. Every texel is computed from its view direction, so neighbouring faces
// agree along their edges. The face files are written so that the texture loader's half turn
// of the side faces puts each texel where GL's cube-map addressing looks for its direction.
#include "tools/texgen/Noise.h"
#include "tools/texgen/Output.h"
#include "tools/texgen/Patterns.h"

#include <cmath>

namespace texgen
{

namespace
{

struct Vec3
{
    float x, y, z;
};

Vec3 Normalize(Vec3 v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vec3{v.x / l, v.y / l, v.z / l};
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Sun low over the hallway's window side; a ringless gas giant hangs on the other side.
const Vec3 kSun = Normalize(Vec3{-0.59f, 0.5f, -0.64f});
const Vec3 kPlanet = Normalize(Vec3{0.55f, 0.33f, 0.62f});

Rgba Sky(Vec3 d)
{
    const float up = d.y;
    // Atmosphere: deep blue at the zenith, pale at the horizon, hazy dark ground below.
    const float zen = Clamp01(up);
    Rgba c = Mix(Hex(0xB9CBE0), Hex(0x2C5A9A), std::pow(zen, 0.55f));
    c = Mix(c, Hex(0x14305F), Smoothstep(0.55f, 1.0f, zen));
    if (up < 0.0f)
    {
        const float g = Clamp01(-up * 6.0f);
        const float ground = Fbm3(d.x * 8, d.y * 8, d.z * 8, 4, 5);
        Rgba land = Mix(Hex(0x4E5560), Hex(0x2A2F37), ground);
        c = Mix(Hex(0xA9B6C6), land, g);
    }

    // Clouds: a layer above, sampled where the view ray meets it.
    if (up > 0.0f)
    {
        const float k = 1.0f / (up + 0.12f);
        const float cx = d.x * k * 1.3f, cz = d.z * k * 1.3f;
        const float n = Fbm3(cx, cz, 0.5f, 6, 11, 0.52f);
        const float density = Smoothstep(0.48f, 0.72f, n) * Smoothstep(0.0f, 0.18f, up);
        const float light = 0.8f + 0.35f * Clamp01(Dot(d, kSun));
        const Rgba cloud = Mix(Hex(0x9AA4B4), Hex(0xF4F2EE), Clamp01((n - 0.48f) * 3.0f) * light);
        c = Mix(c, cloud, density * 0.9f);
    }

    // The planet: a banded disc lit from the sun's side, softened by the air near the horizon.
    const float cosP = Dot(d, kPlanet);
    const float radius = 0.17f; // radians
    const float ang = std::acos(std::fmin(1.0f, std::fmax(-1.0f, cosP)));
    if (ang < radius + 0.01f)
    {
        // Position on the disc.
        Vec3 east = Normalize(Vec3{kPlanet.z, 0.0f, -kPlanet.x});
        Vec3 north{kPlanet.y * east.z - kPlanet.z * east.y, kPlanet.z * east.x - kPlanet.x * east.z,
                   kPlanet.x * east.y - kPlanet.y * east.x};
        const float px = Dot(d, east) / std::sin(radius), py = Dot(d, north) / std::sin(radius);
        const float r2 = px * px + py * py;
        const float pz = std::sqrt(std::fmax(0.0f, 1.0f - r2));
        const float bands = 0.5f + 0.5f * std::sin(py * 13.0f + 2.0f * Fbm3(px * 3, py * 12, 1.0f, 3, 21));
        Rgba surface = Mix(Hex(0xC9A27A), Hex(0xE9D8BC), bands);
        // Sun from the side: the lit part faces east.
        const float lit = Clamp01(0.15f + 0.95f * (0.7f * px + 0.2f * py + 0.5f * pz));
        surface = Scale(surface, lit);
        const float edge = 1.0f - Smoothstep(0.97f, 1.0f, std::sqrt(r2));
        c = Mix(c, surface, edge * 0.85f);
    }

    // Sun disc and glow.
    const float cosS = Clamp01(Dot(d, kSun));
    const float glow = std::pow(cosS, 12.0f) * 0.35f + std::pow(cosS, 200.0f) * 0.6f;
    const float disc = Smoothstep(0.99955f, 0.9997f, cosS);
    c = Rgba{Clamp01(c.r + glow * 1.0f + disc), Clamp01(c.g + glow * 0.9f + disc), Clamp01(c.b + glow * 0.7f + disc), 1};
    return c;
}

// GL's direction of the cube-map texel (s, t) of a face: +X, -X, +Y, -Y, +Z, -Z.
Vec3 CubeDirection(int glFace, float s, float t)
{
    const float sc = 2 * s - 1, tc = 2 * t - 1;
    switch (glFace)
    {
    case 0: return Vec3{1, -tc, -sc};
    case 1: return Vec3{-1, -tc, sc};
    case 2: return Vec3{sc, 1, tc};
    case 3: return Vec3{sc, -1, -tc};
    case 4: return Vec3{sc, -tc, 1};
    default: return Vec3{-sc, -tc, -1};
    }
}

void SkyFace(Output& out, const std::string& suffix, int size, int file)
{
    static const char* const names[] = {"left", "front", "right", "back", "top", "bottom"};
    // File order left, front, right, back, top, bottom to GL faces; the side faces get a half
    // turn when loaded, the top and bottom none.
    static const int glFace[] = {1, 5, 0, 4, 2, 3};
    const bool turned = file < 4;
    Surface s = Surface::Render(size, size, [&](float u, float v) {
        // (u, v) is the file picture with v down; FreeImage rows run bottom-up, so an unturned
        // face has t = 1 - v, a turned one t = v and s = 1 - u.
        const float sTex = turned ? 1.0f - u : u;
        const float tTex = turned ? v : 1.0f - v;
        return Sample{Sky(Normalize(CubeDirection(glFace[file], sTex, tTex))), 0};
    });
    out.WriteImage("textures/skybox25/" + std::string(names[file]) + suffix + ".jpg", s.Colour());
}

} // namespace

void AddSkyJobs(std::vector<Job>& jobs)
{
    const std::pair<const char*, int> sets[] = {{"", 1024}, {"256", 256}, {"512", 512}};
    for (const auto& [suffix, size] : sets)
        for (int face = 0; face < 6; ++face)
        {
            const std::string sfx = suffix;
            const int sz = size;
            jobs.push_back({"sky" + sfx + " face " + std::to_string(face), sz / 16,
                            [sfx, sz, face](Output& o) { SkyFace(o, sfx, sz, face); }});
        }
}

} // namespace texgen
