/*
 * Blends a mesh's vertices with its bone matrices on the CPU and keeps the result in a GL buffer
 * that draws like static geometry. Update poses and uploads only when the bones differ from those
 * stored with the last pose; BindVAO then pairs that buffer with the model's own texture
 * coordinates, colours and indices. Update must succeed before BindVAO can, and one object serves
 * one entry, because neither the stored pose nor the cached vertex arrays are keyed by entry. The
 * GL names belong to this object alone: moves hand them over and Release deletes them.
 */
#include "assets/SkinnedVertices.h"

#include "assets/VertexAttributes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tav
{

namespace
{
// Offsets in floats within one posed record: position fills 0 to 3, then three floats each, so the
// bitangent ends at 12. They must change together with FLOATS_PER_VERTEX.
constexpr uint32_t NORMAL_OFFSET = 4;
constexpr uint32_t TANGENT_OFFSET = 7;
constexpr uint32_t BITANGENT_OFFSET = 10;

glm::vec3 ReadVec3(const uint8_t* vertex, uint32_t offset)
{
    glm::vec3 value;
    // Copied rather than read through a float pointer, since the byte data promises neither float
    // alignment nor type.
    std::memcpy(&value[0], vertex + offset, sizeof(value));
    return value;
}

/// mat3(skin) * v, summed in the programs' order.
glm::vec3 Rotate(const glm::mat4& skin, const glm::vec3& v)
{
    // The fourth column is left out, so translation does not move directions. The result is not
    // renormalised: a scaling bone changes its length.
    return glm::vec3(skin[0]) * v.x + glm::vec3(skin[1]) * v.y + glm::vec3(skin[2]) * v.z;
}

void Write(float* out, const glm::vec3& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
} // namespace

void SkinnedVertices::Pose(const Model::MeshEntry& entry, const std::vector<uint8_t>& vertexData,
                           const glm::mat4* bones, size_t boneCount, std::vector<float>& out)
{
    const uint32_t stride = entry.m_stride;
    // Integer division drops an incomplete vertex at the end: 200 bytes at stride 64 give 3
    // vertices. A zero stride gives none.
    const uint32_t vertexCount = stride == 0 ? 0u : static_cast<uint32_t>(vertexData.size() / stride);
    out.assign(static_cast<size_t>(vertexCount) * FLOATS_PER_VERTEX, 0.0f);
    const bool tangents = (entry.m_attributes & VertexData_TangentSpace) != 0;
    const auto& offsets = entry.m_offsets;
    const glm::mat4 identity(1.0f);
    auto bone = [&](int32_t index) -> const glm::mat4&
    {
        // Index -1 reads slot 0 and 75 reads slot 59; with 20 bones, slot 59 then falls through to
        // the identity.
        const int32_t slot = std::clamp(index, 0, BONE_SLOTS - 1);
        return bones != nullptr && static_cast<size_t>(slot) < boneCount ? bones[slot] : identity;
    };

    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint8_t* vertex = vertexData.data() + static_cast<size_t>(v) * stride;
        int32_t index[4];
        glm::vec4 weight;
        std::memcpy(index, vertex + offsets[Model::Attribute_BoneIndices], sizeof(index));
        std::memcpy(&weight[0], vertex + offsets[Model::Attribute_BoneWeights], sizeof(weight));

        const float total = weight.x + weight.y + weight.z + weight.w;
        glm::mat4 skin(1.0f);
        if (!(total < 1.0e-4f))
        {
            skin = bone(index[0]) * weight.x + bone(index[1]) * weight.y + bone(index[2]) * weight.z +
                   bone(index[3]) * weight.w;
            // Weights 0.5 and 0.25 sum to 0.75 and so count as 2/3 and 1/3. Dividing whole columns
            // scales the translation and its w as well, so affine bones blend to a w of 1.
            for (int column = 0; column < 4; ++column)
                skin[column] /= total;
        }

        const glm::vec3 position = ReadVec3(vertex, offsets[Model::Attribute_Position]);
        const glm::vec4 posed = skin[0] * position.x + skin[1] * position.y + skin[2] * position.z + skin[3];
        float* target = out.data() + static_cast<size_t>(v) * FLOATS_PER_VERTEX;
        target[0] = posed.x;
        target[1] = posed.y;
        target[2] = posed.z;
        target[3] = posed.w;
        Write(target + NORMAL_OFFSET, Rotate(skin, ReadVec3(vertex, offsets[Model::Attribute_Normal])));
        if (tangents)
        {
            Write(target + TANGENT_OFFSET, Rotate(skin, ReadVec3(vertex, offsets[Model::Attribute_Tangent])));
            Write(target + BITANGENT_OFFSET, Rotate(skin, ReadVec3(vertex, offsets[Model::Attribute_Bitangent])));
        }
    }
}

SkinnedVertices::~SkinnedVertices()
{
    Release();
}

SkinnedVertices::SkinnedVertices(SkinnedVertices&& other) noexcept
    : m_buffer(std::exchange(other.m_buffer, 0u)), m_vertexCount(std::exchange(other.m_vertexCount, 0u)),
      m_vertexArrays(std::move(other.m_vertexArrays)), m_bones(std::move(other.m_bones)),
      m_posed(std::move(other.m_posed)), m_boundsMin(other.m_boundsMin), m_boundsMax(other.m_boundsMax),
      m_poseCount(other.m_poseCount)
{
    // A moved-from map is only guaranteed to be valid, not empty; names left in it would be
    // deleted by both objects.
    other.m_vertexArrays.clear();
}

SkinnedVertices& SkinnedVertices::operator=(SkinnedVertices&& other) noexcept
{
    if (this != &other)
    {
        // The names held so far must go before they are overwritten, or nothing could delete them
        // any more.
        Release();
        m_buffer = std::exchange(other.m_buffer, 0u);
        m_vertexCount = std::exchange(other.m_vertexCount, 0u);
        m_vertexArrays = std::move(other.m_vertexArrays);
        other.m_vertexArrays.clear();
        m_bones = std::move(other.m_bones);
        m_posed = std::move(other.m_posed);
        m_boundsMin = other.m_boundsMin;
        m_boundsMax = other.m_boundsMax;
        m_poseCount = other.m_poseCount;
    }
    return *this;
}

// Makes no GL call when nothing is held, as after default construction or a move; otherwise the
// owning context must be current. The zeroed buffer name makes the next Update pose again.
void SkinnedVertices::Release()
{
    for (auto& [config, vao] : m_vertexArrays)
        glDeleteVertexArrays(1, &vao);
    m_vertexArrays.clear();
    if (m_buffer != 0)
        glDeleteBuffers(1, &m_buffer);
    m_buffer = 0;
    m_vertexCount = 0;
    m_bones.clear();
}

bool SkinnedVertices::Update(const Model::MeshEntry& entry, const glm::mat4* bones, size_t boneCount)
{
    const std::vector<uint8_t>& source = entry.m_skinningVertices;
    if (!(entry.m_attributes & VertexData_Bones) || source.empty() || entry.m_vertexBuffer == 0 ||
        entry.m_indexBuffer == 0)
        return false;
    // A null bones pointer counts as zero bones, whatever boneCount says, and poses every vertex
    // with identities.
    const size_t count = bones != nullptr ? boneCount : 0;
    // The buffer test tells "never posed" from "posed with zero bones", as m_bones is empty in
    // both. The comparison is bitwise, so 0.0 against -0.0 merely poses again.
    const bool samePose = m_buffer != 0 && m_bones.size() == count &&
                          (count == 0 || std::memcmp(m_bones.data(), bones, count * sizeof(glm::mat4)) == 0);
    if (samePose)
        return true;

    Pose(entry, source, bones, count, m_posed);
    const uint32_t vertexCount = static_cast<uint32_t>(m_posed.size() / FLOATS_PER_VERTEX);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(m_posed.size() * sizeof(float));
    // New storage is needed only when the vertex count changes. The buffer name stays the same
    // either way, so vertex arrays already made remain valid.
    if (m_buffer == 0 || vertexCount != m_vertexCount)
    {
        if (m_buffer == 0)
            glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, bytes, m_posed.data(), GL_STREAM_DRAW);
    }
    else
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_posed.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_vertexCount = vertexCount;
    m_bones.assign(bones, bones + count);
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const glm::vec3 p(m_posed[v * FLOATS_PER_VERTEX], m_posed[v * FLOATS_PER_VERTEX + 1],
                          m_posed[v * FLOATS_PER_VERTEX + 2]);
        // Starting from the first vertex keeps the origin out of the box unless the mesh reaches
        // it.
        low = v == 0 ? p : glm::min(low, p);
        high = v == 0 ? p : glm::max(high, p);
    }
    // An extent of 2 is widened by 0.00021 on each side; the constant part gives even a flat mesh
    // some thickness.
    const glm::vec3 margin = (high - low) * 1.0e-4f + glm::vec3(1.0e-5f);
    m_boundsMin = low - margin;
    m_boundsMax = high + margin;
    ++m_poseCount;
    return true;
}

bool SkinnedVertices::BindVAO(const Model::MeshEntry& entry, VertexData config)
{
    if (m_buffer == 0)
        return false;
    // Configs that differ only in the bone flag share one vertex array.
    const VertexData wanted = config & ~VertexData_Bones;
    if ((wanted & ~entry.m_attributes) != 0)
        return false;
    auto found = m_vertexArrays.find(wanted);
    if (found != m_vertexArrays.end())
    {
        glBindVertexArray(found->second);
        return true;
    }

    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    // 13 floats make a stride of 52 bytes; the normal, at float 4, starts at byte 16.
    constexpr GLsizei posedStride = FLOATS_PER_VERTEX * sizeof(float);
    auto posed = [&](GLuint location, GLint size, uint32_t floatOffset)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, posedStride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(floatOffset * sizeof(float))));
    };
    // glVertexAttribPointer records the array buffer bound at the time of the call, so each buffer
    // must be bound before its attributes are set.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    posed(VertexAttrib_Position, 4, 0);
    if (wanted & VertexData_Normal)
        posed(VertexAttrib_Normal, 3, NORMAL_OFFSET);
    if (wanted & VertexData_TangentSpace)
    {
        posed(VertexAttrib_Tangent, 3, TANGENT_OFFSET);
        posed(VertexAttrib_Bitangent, 3, BITANGENT_OFFSET);
    }

    const GLsizei stride = static_cast<GLsizei>(entry.m_stride);
    auto stored = [&](GLuint location, Model::Attribute attribute)
    {
        glEnableVertexAttribArray(location);
        // Sizes are in bytes, components in floats: 8 bytes become 2 components.
        glVertexAttribPointer(location, static_cast<GLint>(entry.m_sizes[attribute] / 4), GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(entry.m_offsets[attribute])));
    };
    glBindBuffer(GL_ARRAY_BUFFER, entry.m_vertexBuffer);
    if (wanted & VertexData_Tex2D)
        stored(VertexAttrib_TexCoord, Model::Attribute_TexCoord);
    if (wanted & VertexData_Color)
        stored(VertexAttrib_Color, Model::Attribute_Color);
    // The index buffer binding is part of the vertex array's state, so it is made while vao is
    // bound and must not be undone here. The array buffer binding is not, and can be cleared. The
    // vertex array stays bound for the caller's draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_vertexArrays[wanted] = vao;
    return true;
}

} // namespace tav
