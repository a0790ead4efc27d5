#pragma once

#include "effects/DustParticle.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tav
{

class Material;
class Texture;

/// A static cloud of dust motes: filled once with random values, uploaded once, then drawn as
/// points by the dust particle shader, which animates them from the time value.
class DustParticleSystem
{
public:
    /// The distributions a fill can draw from.
    enum Distribution
    {
        Distribution_Uniform = 0, ///< a to b
        Distribution_Normal = 1,  ///< mean a, standard deviation b
        Distribution_Poisson = 2, ///< mean a (b ignored), the integer stored as a float
        Distribution_Gamma = 3,   ///< shape a, scale b
    };

    /// The largest count the 16-bit indices can address.
    static constexpr uint32_t MAX_COUNT = 65535;

    /// count default particles (0, 0, 0, 1, 1) and the system's own material; no GL work. A count
    /// above MAX_COUNT keeps MAX_COUNT particles, with a WARNING.
    explicit DustParticleSystem(uint32_t count);
    ~DustParticleSystem();
    DustParticleSystem(const DustParticleSystem&) = delete;
    DustParticleSystem& operator=(const DustParticleSystem&) = delete;
    /// Takes over the particles and GL objects; the source keeps none.
    DustParticleSystem(DustParticleSystem&& other) noexcept;
    DustParticleSystem& operator=(DustParticleSystem&& other) noexcept;

    /// Fills the float at byteOffset (0, 4, 8, 12 or 16) of every particle with independent
    /// draws of the distribution; a generator of its own is seeded for this call. Parameters the
    /// distribution does not accept (a deviation, mean, shape or scale that is not positive, or
    /// not finite) leave the values as they are, with a WARNING.
    void RandomizeAttribute(float a, uint32_t byteOffset, int kind, float b);
    /// Makes every later fill draw from a generator seeded with seed + byteOffset instead of the
    /// random device (tests).
    void SetSeed(uint32_t seed)
    {
        m_seed = seed;
        m_seeded = true;
    }
    void RandomizeX(float a, float b, int kind) { RandomizeAttribute(a, 0, kind, b); }
    void RandomizeY(float a, float b, int kind) { RandomizeAttribute(a, 4, kind, b); }
    void RandomizeZ(float a, float b, int kind) { RandomizeAttribute(a, 8, kind, b); }
    void RandomizeScalar1(float a, float b) { RandomizeAttribute(a, 12, Distribution_Uniform, b); }
    void RandomizeScalar2(float a, float b) { RandomizeAttribute(a, 16, Distribution_Uniform, b); }

    void SetTexture(const std::shared_ptr<Texture>& texture) { m_texture = texture; }

    /// (Re)creates the vertex array and the two buffers from the current particles.
    void CreateBuffers();
    /// Deletes the GL objects that exist; harmless when there are none.
    void DeleteBuffers();

    /// The particles a program that moves each one at most `reach` (per axis, in world units)
    /// from its place and draws it as a sprite reaching sqrt(2) times its size from its centre
    /// may draw something of under clipFromWorld, in their order: every other one lies wholly
    /// beyond one side of the clip volume, with a margin for rounding.
    static void SelectPossiblyInView(const std::vector<DustParticle>& particles, const glm::mat4& clipFromWorld,
                                     const glm::vec3& reach, std::vector<uint16_t>& selected);

    /// Points the index buffer at the particles SelectPossiblyInView keeps (all of them again
    /// when it keeps all) and returns their count: the number of indices to draw. Leaves the
    /// element buffer binding of the current vertex array alone.
    GLsizei SelectDrawnParticles(const glm::mat4& clipFromWorld, const glm::vec3& reach);
    /// Points the index buffer at every particle again; returns their count.
    GLsizei SelectAllParticles();

    uint32_t GetCount() const { return m_count; }
    const std::vector<DustParticle>& GetParticles() const { return m_particles; }
    GLuint GetVertexArray() const { return m_vertexArray; }
    GLuint GetVertexBuffer() const { return m_vertexBuffer; }
    GLuint GetIndexBuffer() const { return m_indexBuffer; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }

    /// Written by the owning scene every frame; the dust program's time uniform.
    float m_time = 0.0f;

    /// A fill as RandomizeAttribute was asked for it, whether or not it drew.
    struct Fill
    {
        uint32_t order = 0; ///< 1 for the system's first fill, 2 for the next...; 0: never filled
        int kind = 0;
        float a = 0.0f;
        float b = 0.0f;
    };
    /// The last fill asked of the float at byteOffset (0, 4, 8, 12 or 16): what a scene's set-up
    /// gave the cloud, since the drawn values only tell it within their spread. Order 0 for an
    /// offset never filled or not one of the five.
    Fill GetFill(uint32_t byteOffset) const;

private:
    uint32_t m_seed = 0;
    bool m_seeded = false;
    /// count, or MAX_COUNT with a WARNING when count is larger.
    static uint32_t ClampedCount(uint32_t count);
    /// Uploads m_selected into the index buffer unless it holds that already.
    GLsizei UploadSelection();

    uint32_t m_count;
    std::vector<DustParticle> m_particles;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    /// The particles as the vertex buffer holds them, those the index buffer names, and
    /// whether that is every one in order.
    std::vector<DustParticle> m_uploaded;
    std::vector<uint16_t> m_selected;
    bool m_indexBufferHoldsAll = true;
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<Material> m_material;
    std::array<Fill, sizeof(DustParticle) / sizeof(float)> m_fills{};
    uint32_t m_fillCount = 0;
};

} // namespace tav
