#include "effects/SmokeParticleSystem.h"
#include "effects/ParticleBuffers.h"

#include "assets/Material.h"
#include "assets/VertexAttributes.h"
#include "engine/Log.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tav
{

namespace
{
constexpr double TWO_POW_32 = 4294967296.0;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
/// What a lifetime bound that is not a positive number of seconds becomes.
constexpr float FALLBACK_LIFETIME = 1.0f;

/// count within 0..MAX_COUNT, with a WARNING when it was not.
int ClampedCount(int count)
{
    if (count < 0)
    {
        LogWarning("SmokeParticleSystem - a count of %d particles is refused, the system holds none", count);
        return 0;
    }
    if (count > SmokeParticleSystem::MAX_COUNT)
    {
        // More would wrap the 16-bit indices onto the first particles.
        LogWarning("SmokeParticleSystem - %d particles are more than the %d the indices can address, keeping %d", count,
                   SmokeParticleSystem::MAX_COUNT, SmokeParticleSystem::MAX_COUNT);
        return SmokeParticleSystem::MAX_COUNT;
    }
    return count;
}

/// A positive, finite lifetime bound, or the fall-back with a WARNING: a lifetime of 0 would
/// make every age NaN (or infinite) and the plume vanish for good.
float CheckedLifetime(float seconds, const char* which)
{
    if (std::isfinite(seconds) && seconds > 0.0f)
        return seconds;
    LogWarning("SmokeParticleSystem - %s lifetime %g s is not a positive time, using %g s", which,
               static_cast<double>(seconds), static_cast<double>(FALLBACK_LIFETIME));
    return FALLBACK_LIFETIME;
}
} // namespace

static_assert(sizeof(SmokeParticleSystem::Vertex) == 24, "the smoke vertex layout is 24 bytes");

SmokeParticleSystem::SmokeParticleSystem(float sizeStart, float sizeGrowth, int count, float startAlpha,
                                         float lifetimeMin, float lifetimeMax)
    : m_count(ClampedCount(count)), m_sizeStart(sizeStart), m_sizeGrowth(sizeGrowth), m_startAlpha(startAlpha),
      m_lifetimeMin(CheckedLifetime(lifetimeMin, "minimum")), m_lifetimeMax(CheckedLifetime(lifetimeMax, "maximum")),
      m_particles(static_cast<size_t>(m_count)), m_vertices(static_cast<size_t>(m_count)),
      m_worldPositions(static_cast<size_t>(m_count), glm::vec3(0.0f)), m_ages(static_cast<size_t>(m_count), 0.0f),
      m_material(std::make_shared<Material>())
{
    std::random_device device;
    m_generator.seed(device());

    m_material->m_diffuseColor = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    m_material->m_specularColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
    m_material->m_ambientColor = glm::vec3(1.0f, 1.0f, 1.0f);
    m_material->m_emissiveColor = glm::vec3(0.07f, 0.07f, 0.07f);
}

SmokeParticleSystem::~SmokeParticleSystem()
{
    DeleteBuffers();
}

float SmokeParticleSystem::DrawUniform(float lo, float hi)
{
    float x = static_cast<float>(static_cast<double>(m_generator()) / TWO_POW_32);
    return lo + x * (hi - lo);
}

void SmokeParticleSystem::DrawLife(int i)
{
    Particle& p = m_particles[i];
    p.lifetime = DrawUniform(m_lifetimeMin, m_lifetimeMax);
    p.turn = m_turn(m_generator);
    p.driftX = m_driftX(m_generator);
    p.rise = m_rise(m_generator);
    p.driftZ = m_driftZ(m_generator);
}

void SmokeParticleSystem::InitParticles()
{
    // Births spread over the past half mean lifetime: the plume is full from the first frame.
    float meanLifetime = (m_lifetimeMin + m_lifetimeMax) * 0.5f;
    for (int i = 0; i < m_count; ++i)
    {
        m_particles[i].birthTime = m_time - DrawUniform(0.0f, meanLifetime);
        DrawLife(i);
    }
}

void SmokeParticleSystem::RespawnParticle(int index, float time)
{
    m_particles[index].birthTime = time;
    DrawLife(index);
}

void SmokeParticleSystem::Advance(float time, const glm::vec3& cameraPosition)
{
    m_depthOrder.clear();

    glm::mat4 world = GetTransform();
    glm::vec3 emitter(world[3]);
    glm::vec3 worldScale = GetWorldScale();
    float scale = (worldScale.x + worldScale.y + worldScale.z) / 3.0f;

    for (int i = 0; i < m_count; ++i)
    {
        Particle& p = m_particles[i];
        // A particle without a positive lifetime (set from outside) has lived it: it is reborn
        // rather than given a NaN age.
        float age = p.lifetime > 0.0f ? (time - p.birthTime) / p.lifetime : 2.0f;
        if (!(age <= 1.0f))
        {
            RespawnParticle(i, time);
            age = 0.0f;
        }
        float rise = p.rise * age;
        glm::vec4 local(p.driftX * age, rise * rise, p.driftZ * age, 1.0f);
        glm::vec3 position(world * local);
        m_depthOrder.emplace(glm::length(position - cameraPosition), i);
        m_worldPositions[i] = position;
        m_ages[i] = age;
    }

    // Nearest first into the last slot: the buffer runs from the farthest puff to the nearest,
    // and of equal distances the lower index (inserted first) ends nearer the end.
    int slot = m_count - 1;
    for (const auto& entry : m_depthOrder)
    {
        int i = entry.second;
        float age = m_ages[i];
        Vertex& v = m_vertices[slot--];
        // The emitter's translation is added once more to the drawn position (it is already in
        // the sorting position). Deliberate: the scenes place their emitters for it.
        v.position = m_worldPositions[i] + emitter;
        v.size = (m_sizeStart + m_sizeGrowth * age) * scale;
        v.alpha = m_startAlpha - m_startAlpha * age;
        v.angle = m_particles[i].turn * DEGREES_TO_RADIANS * age;
    }
}

void SmokeParticleSystem::UploadVertices()
{
    // Before CreateBuffers there is nothing to upload into.
    if (m_vertexBuffer == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SmokeParticleSystem::Update(float time, const glm::vec3& cameraPosition)
{
    Advance(time, cameraPosition);
    UploadVertices();
}

void SmokeParticleSystem::CreateBuffers()
{
    DeleteBuffers();

    std::vector<uint16_t> indices(m_vertices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i);

    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);

    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.empty() ? nullptr : m_vertices.data(), GL_DYNAMIC_DRAW);

    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);

    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(VertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(VertexAttrib_Position);
    glVertexAttribPointer(VertexAttrib_Param0, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, size)));
    glEnableVertexAttribArray(VertexAttrib_Param0);
    glVertexAttribPointer(VertexAttrib_Param1, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, alpha)));
    glEnableVertexAttribArray(VertexAttrib_Param1);
    glVertexAttribPointer(VertexAttrib_Param2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, angle)));
    glEnableVertexAttribArray(VertexAttrib_Param2);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SmokeParticleSystem::DeleteBuffers()
{
    DeleteParticleBuffers(m_vertexArray, m_vertexBuffer, m_indexBuffer);
}

} // namespace tav
