#pragma once

#include "scene/GameObject.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace tav
{

class Material;
class Texture;

/// A small, continuously renewed plume of smoke puffs: particles age, drift, rise, grow, fade
/// and turn on the CPU, are sorted far to near and rewritten into one dynamic vertex buffer
/// every frame. The emitter's place, turn and scale come from the object's transform.
class SmokeParticleSystem : public GameObject
{
public:
    /// The random state of one puff (CPU only).
    struct Particle
    {
        float birthTime = 0.0f; ///< seconds on the scene's elapsed clock
        float lifetime = 1.0f;  ///< seconds
        float turn = 0.0f;      ///< degrees over the whole life
        float driftX = 0.0f;    ///< local x offset at the end of the life
        float rise = 0.0f;      ///< local y rate
        float driftZ = 0.0f;    ///< local z offset at the end of the life
    };

    /// One puff as it lies in the vertex buffer (24 bytes, tightly packed).
    struct Vertex
    {
        glm::vec3 position{0.0f, 0.0f, 0.0f}; ///< world space
        float size = 1.0f;
        float alpha = 0.0f;
        float angle = 0.0f; ///< radians
    };

    /// The largest count the 16-bit indices can address.
    static constexpr int MAX_COUNT = 65535;

    /// A negative count holds no particles and a count above MAX_COUNT keeps MAX_COUNT; a
    /// lifetime bound that is not a positive number of seconds becomes 1 s. Each with a WARNING.
    SmokeParticleSystem(float sizeStart, float sizeGrowth, int count, float startAlpha, float lifetimeMin,
                        float lifetimeMax);
    /// Releases material and texture and deletes GL objects still left (normally the scene's
    /// Stop has already called DeleteBuffers).
    ~SmokeParticleSystem() override;
    SmokeParticleSystem(const SmokeParticleSystem&) = delete;
    SmokeParticleSystem& operator=(const SmokeParticleSystem&) = delete;

    GameObjectType GetType() const override { return GameObjectType_SmokeParticleSystem; }

    void SetTexture(const std::shared_ptr<Texture>& texture) { m_texture = texture; }

    /// Gives every particle a fresh state, born within the last half of a mean lifetime before
    /// the time field, so that the plume is full at once.
    void InitParticles();
    /// Restarts the random generator from a fixed seed (tests; the system seeds itself from the
    /// random device when it is made).
    void Seed(uint32_t seed) { m_generator.seed(seed); }
    /// Rebirth of one particle at the given time.
    void RespawnParticle(int index, float time);
    /// Advances, sorts and uploads: Advance followed by UploadVertices.
    void Update(float time, const glm::vec3& cameraPosition);
    /// The CPU half of Update: ages (with rebirth), world positions, far-to-near vertex list.
    void Advance(float time, const glm::vec3& cameraPosition);
    /// Replaces the vertex buffer's contents with the vertex list.
    void UploadVertices();

    void CreateBuffers();
    void DeleteBuffers();

    int GetCount() const { return m_count; }
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    std::vector<Particle>& GetParticles() { return m_particles; }
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    const std::vector<float>& GetAges() const { return m_ages; }
    const std::vector<glm::vec3>& GetWorldPositions() const { return m_worldPositions; }
    GLuint GetVertexArray() const { return m_vertexArray; }
    GLuint GetVertexBuffer() const { return m_vertexBuffer; }
    GLuint GetIndexBuffer() const { return m_indexBuffer; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }

    /// Written by the owning scene before InitParticles: the birth reference of the spread.
    float m_time = 0.0f;

    // The constructor values, as kept (after the clamps the constructor applies).
    float GetSizeStart() const { return m_sizeStart; }
    float GetSizeGrowth() const { return m_sizeGrowth; }
    float GetStartAlpha() const { return m_startAlpha; }
    float GetLifetimeMin() const { return m_lifetimeMin; }
    float GetLifetimeMax() const { return m_lifetimeMax; }

private:
    /// lo + (x / 2^32) (hi - lo) from one 32-bit draw, in single precision.
    float DrawUniform(float lo, float hi);
    /// Lifetime, turn and the three motion values of particle i (in this order).
    void DrawLife(int i);

    int m_count;
    float m_sizeStart;
    float m_sizeGrowth;
    float m_startAlpha;
    float m_lifetimeMin;
    float m_lifetimeMax;
    std::vector<Particle> m_particles;
    std::vector<Vertex> m_vertices;
    std::multimap<float, int> m_depthOrder;
    std::vector<glm::vec3> m_worldPositions;
    std::vector<float> m_ages;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::shared_ptr<Texture> m_texture;
    std::mt19937 m_generator;

    std::normal_distribution<float> m_driftX{0.0f, 0.5f};
    std::normal_distribution<float> m_rise{3.0f, 0.2f};
    std::normal_distribution<float> m_driftZ{5.0f, 0.5f};
    std::normal_distribution<float> m_turn{-180.0f, 90.0f};
    std::shared_ptr<Material> m_material;
};

} // namespace tav
