#pragma once

#include "effects/DustParticle.h"

#include <GL/glew.h>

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

    uint32_t GetCount() const { return m_count; }
    const std::vector<DustParticle>& GetParticles() const { return m_particles; }
    GLuint GetVertexArray() const { return m_vertexArray; }
    GLuint GetVertexBuffer() const { return m_vertexBuffer; }
    GLuint GetIndexBuffer() const { return m_indexBuffer; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }

    /// Written by the owning scene every frame; the dust program's time uniform.
    float m_time = 0.0f;

private:
    uint32_t m_seed = 0;
    bool m_seeded = false;
    /// count, or MAX_COUNT with a WARNING when count is larger.
    static uint32_t ClampedCount(uint32_t count);

    uint32_t m_count;
    std::vector<DustParticle> m_particles;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<Material> m_material;
};

} // namespace tav
