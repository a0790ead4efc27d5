/*
 * Keeps a cloud of particles in main memory, fills single floats of it with random draws, copies
 * it into GL buffers and narrows the index buffer to the particles that may be in view. Fills come
 * first, then CreateBuffers, then one of the two select calls, whose return value is the index
 * count for the draw. Selection works on m_uploaded, the copy taken at upload, so a later fill
 * shows only after CreateBuffers runs again. m_indexBufferHoldsAll tells the select calls whether
 * the index buffer still names the whole cloud, which lets a repeated full selection skip its
 * upload.
 */
#include "effects/DustParticleSystem.h"
#include "effects/ParticleBuffers.h"

#include "assets/Material.h"
#include "assets/VertexAttributes.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <utility>

namespace tav
{

namespace
{
constexpr double TWO_POW_32 = 4294967296.0;
constexpr uint32_t FLOATS_PER_PARTICLE = sizeof(DustParticle) / sizeof(float);

// Copies the bytes rather than casting to float*, so any member can be written by offset. The
// caller has to keep byteOffset within 0 to 16.
void StoreFloat(DustParticle& particle, uint32_t byteOffset, float value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&particle) + byteOffset, &value, sizeof(float));
}

/// Whether <random> accepts the parameters of a distribution: anything else is undefined
/// behaviour there. NaN fails every comparison and is refused with the rest.
bool AcceptedByRandom(int kind, float a, float b)
{
    // Uniform fills pass with any parameters because they don't use a <random> distribution. An
    // unknown kind passes too and then draws nothing.
    switch (kind)
    {
    case DustParticleSystem::Distribution_Normal: return std::isfinite(a) && std::isfinite(b) && b > 0.0f;
    // A mean beyond the int range cannot be drawn as an int.
    case DustParticleSystem::Distribution_Poisson: return a > 0.0f && a < 1.0e9f;
    case DustParticleSystem::Distribution_Gamma: return std::isfinite(a) && std::isfinite(b) && a > 0.0f && b > 0.0f;
    default: return true;
    }
}
} // namespace

uint32_t DustParticleSystem::ClampedCount(uint32_t count)
{
    if (count <= MAX_COUNT)
        return count;
    // More would wrap the 16-bit indices onto the first particles.
    LogWarning("DustParticleSystem - %u particles are more than the %u the indices can address, keeping %u", count,
               MAX_COUNT, MAX_COUNT);
    return MAX_COUNT;
}

// m_count is declared before m_particles and so is initialised first; the vector's size relies on
// that order.
DustParticleSystem::DustParticleSystem(uint32_t count)
    : m_count(ClampedCount(count)), m_particles(m_count), m_material(std::make_shared<Material>())
{
    m_material->m_diffuseColor = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    m_material->m_specularColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
    m_material->m_ambientColor = glm::vec3(1.0f, 1.0f, 1.0f);
    m_material->m_emissiveColor = glm::vec3(0.0f, 0.0f, 0.0f);
}

DustParticleSystem::~DustParticleSystem()
{
    // A moved-from system holds zero names here, so the objects it gave away are not deleted
    // twice.
    DeleteBuffers();
}

DustParticleSystem::DustParticleSystem(DustParticleSystem&& other) noexcept
    : m_time(other.m_time), m_count(other.m_count), m_particles(std::move(other.m_particles)),
      m_vertexArray(std::exchange(other.m_vertexArray, 0u)), m_vertexBuffer(std::exchange(other.m_vertexBuffer, 0u)),
      m_indexBuffer(std::exchange(other.m_indexBuffer, 0u)), m_uploaded(std::move(other.m_uploaded)),
      m_indexBufferHoldsAll(std::exchange(other.m_indexBufferHoldsAll, true)), m_texture(std::move(other.m_texture)),
      m_material(std::move(other.m_material)), m_fills(other.m_fills), m_fillCount(other.m_fillCount)
{
    other.m_count = 0;
    other.m_particles.clear();
    other.m_uploaded.clear();
}

DustParticleSystem& DustParticleSystem::operator=(DustParticleSystem&& other) noexcept
{
    // Self-assignment has to be caught, since DeleteBuffers would destroy the very objects about
    // to be taken over. For another source it must run before the names are overwritten, or the
    // old GL objects would leak.
    if (this != &other)
    {
        DeleteBuffers();
        m_time = other.m_time;
        m_count = std::exchange(other.m_count, 0u);
        m_particles = std::move(other.m_particles);
        // Move assignment leaves a vector's content unspecified; clearing makes it agree with the
        // source's count of 0.
        other.m_particles.clear();
        m_vertexArray = std::exchange(other.m_vertexArray, 0u);
        m_vertexBuffer = std::exchange(other.m_vertexBuffer, 0u);
        m_indexBuffer = std::exchange(other.m_indexBuffer, 0u);
        m_uploaded = std::move(other.m_uploaded);
        other.m_uploaded.clear();
        m_indexBufferHoldsAll = std::exchange(other.m_indexBufferHoldsAll, true);
        m_texture = std::move(other.m_texture);
        m_material = std::move(other.m_material);
        m_fills = other.m_fills;
        m_fillCount = other.m_fillCount;
    }
    return *this;
}

DustParticleSystem::Fill DustParticleSystem::GetFill(uint32_t byteOffset) const
{
    if (byteOffset % sizeof(float) != 0 || byteOffset / sizeof(float) >= m_fills.size())
        return Fill{};
    return m_fills[byteOffset / sizeof(float)];
}

void DustParticleSystem::RandomizeAttribute(float a, uint32_t byteOffset, int kind, float b)
{
    if (byteOffset % sizeof(float) != 0 || byteOffset / sizeof(float) >= FLOATS_PER_PARTICLE)
        return;
    // Recorded before the parameters are tested, so a refused fill replaces the earlier record
    // while the earlier values stay. The counter is raised first, which leaves order 0 for floats
    // never filled.
    m_fills[byteOffset / sizeof(float)] = Fill{++m_fillCount, kind, a, b};
    if (!AcceptedByRandom(kind, a, b))
    {
        LogWarning("DustParticleSystem - distribution %d cannot draw with parameters (%g, %g), the values at offset "
                   "%u stay as they are",
                   kind, static_cast<double>(a), static_cast<double>(b), byteOffset);
        return;
    }

    // A generator of its own for every fill: no state survives the call.
    std::mt19937 generator(m_seeded ? m_seed + byteOffset : std::random_device{}());

    // With seed 7 the five floats use generators seeded 7, 11, 15, 19 and 23: each gets its own
    // sequence, and filling the same float again with the same request repeats its values.
    switch (kind)
    {
    case Distribution_Uniform:
        for (DustParticle& particle : m_particles)
        {
            // The double quotient is below 1, but the cast rounds the topmost draws up to 1, so b
            // itself can come out. With a = 2 and b = 6, a draw of 2147483648 gives x = 0.5 and
            // the value 4.
            float x = static_cast<float>(static_cast<double>(generator()) / TWO_POW_32);
            StoreFloat(particle, byteOffset, a + x * (b - a));
        }
        break;
    case Distribution_Normal:
    {
        std::normal_distribution<float> normal(a, b);
        for (DustParticle& particle : m_particles)
            StoreFloat(particle, byteOffset, normal(generator));
        break;
    }
    case Distribution_Poisson:
    {
        std::poisson_distribution<int> poisson(a);
        for (DustParticle& particle : m_particles)
            StoreFloat(particle, byteOffset, static_cast<float>(poisson(generator)));
        break;
    }
    case Distribution_Gamma:
    {
        std::gamma_distribution<float> gamma(a, b);
        for (DustParticle& particle : m_particles)
            StoreFloat(particle, byteOffset, gamma(generator));
        break;
    }
    default: break;
    }
}

void DustParticleSystem::CreateBuffers()
{
    DeleteBuffers();

    std::vector<uint16_t> indices(m_count);
    // m_count is at most 65535, so the highest index is 65534 and the cast loses nothing.
    for (uint32_t i = 0; i < m_count; ++i)
        indices[i] = static_cast<uint16_t>(i);

    // The vertex array has to be bound before the element buffer and the attribute pointers are
    // set, because it records both.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);

    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_count * sizeof(DustParticle)), m_particles.data(),
                 GL_STATIC_DRAW);

    // Culling reads this copy, so the indices it yields fit the vertex buffer even if m_particles
    // is refilled later.
    m_uploaded = m_particles;
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);

    // Particle i starts at byte 20 * i, so param0 of particle 3 is read at 60 + 12 = 72.
    const GLsizei stride = sizeof(DustParticle);
    glVertexAttribPointer(VertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DustParticle, x)));
    glEnableVertexAttribArray(VertexAttrib_Position);
    glVertexAttribPointer(VertexAttrib_Param0, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DustParticle, param0)));
    glEnableVertexAttribArray(VertexAttrib_Param0);
    glVertexAttribPointer(VertexAttrib_Param1, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DustParticle, param1)));
    glEnableVertexAttribArray(VertexAttrib_Param1);

    // The element buffer stays recorded in the vertex array; the array buffer binding does not
    // belong to it and is released before the array is unbound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    // Released after the vertex array: done while that was bound, it would erase the recorded
    // index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DustParticleSystem::DeleteBuffers()
{
    DeleteParticleBuffers(m_vertexArray, m_vertexBuffer, m_indexBuffer);
    m_uploaded.clear();
    m_indexBufferHoldsAll = true;
}

// Drops a particle only when its box is wholly beyond one single plane. A box outside near a
// corner of the volume, yet beyond no one plane, is kept, so the result can hold too many.
void DustParticleSystem::SelectPossiblyInView(const std::vector<DustParticle>& particles,
                                              const glm::mat4& clipFromWorld, const glm::vec3& reach,
                                              std::vector<uint16_t>& selected)
{
    // The six sides of the clip volume as planes in world space, inside where w +- x, y, z >= 0.
    const glm::mat4 rows = glm::transpose(clipFromWorld);
    // rows[3] + rows[0] applied to a point gives w + x. With an identity matrix that plane is (1,
    // 0, 0, 1), and a point at x = -3 scores -2, outside. The planes need no normalising, since
    // only the sign of the sum counts.
    const glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                 rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    glm::vec3 extents[6];
    for (int p = 0; p < 6; ++p)
        extents[p] = glm::abs(glm::vec3(planes[p]));

    selected.clear();
    const size_t count = std::min<size_t>(particles.size(), MAX_COUNT);
    for (size_t i = 0; i < count; ++i)
    {
        const DustParticle& particle = particles[i];
        const glm::vec3 centre(particle.x, particle.y, particle.z);
        // 1.4143 is just above sqrt(2), so rounding can't make the box too small. The absolute
        // value keeps a negative size from shrinking it.
        const glm::vec3 halfSize = reach + glm::vec3(1.4143f * std::abs(particle.param0));
        bool outside = false;
        for (int p = 0; p < 6 && !outside; ++p)
        {
            // The plane's value at the particle's place, and how far the box it can reach
            // raises it at most.
            const float atCentre = glm::dot(glm::vec3(planes[p]), centre) + planes[p].w;
            const float spread = glm::dot(extents[p], halfSize);
            // Scales with the terms summed, as their rounding error does. For plane (1, 0, 0, 1),
            // x = -5 and half size 1 the sum is -4 + 1 + 0.0007, below 0, so the particle is
            // dropped.
            const float margin = 1.0e-4f * (glm::dot(extents[p], glm::abs(centre) + halfSize) + std::abs(planes[p].w));
            outside = atCentre + spread + margin < 0.0f;
        }
        // NaN fails the test and keeps the particle: the program decides what it draws.
        if (!outside)
            selected.push_back(static_cast<uint16_t>(i));
    }
}

GLsizei DustParticleSystem::SelectDrawnParticles(const glm::mat4& clipFromWorld, const glm::vec3& reach)
{
    if (m_indexBuffer == 0)
        return 0;
    SelectPossiblyInView(m_uploaded, clipFromWorld, reach, m_selected);
    return UploadSelection();
}

GLsizei DustParticleSystem::SelectAllParticles()
{
    if (m_indexBuffer == 0)
        return 0;
    m_selected.resize(m_uploaded.size());
    for (size_t i = 0; i < m_selected.size(); ++i)
        m_selected[i] = static_cast<uint16_t>(i);
    return UploadSelection();
}

GLsizei DustParticleSystem::UploadSelection()
{
    // Equal sizes are proof enough: a selection holds distinct ascending indices into m_uploaded,
    // so a full one is the plain sequence from 0.
    const bool all = m_selected.size() == m_uploaded.size();
    if (all && m_indexBufferHoldsAll)
        return static_cast<GLsizei>(m_selected.size());
    // Uploaded through the array target: the element binding belongs to whatever vertex array
    // is bound.
    glBindBuffer(GL_ARRAY_BUFFER, m_indexBuffer);
    // Replaces the whole storage. After 400 of 1000 particles are kept the buffer holds 400
    // indices, and a draw of more than the returned count would read past its end.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_selected.size() * sizeof(uint16_t)),
                 m_selected.empty() ? nullptr : m_selected.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_indexBufferHoldsAll = all;
    return static_cast<GLsizei>(m_selected.size());
}

} // namespace tav
