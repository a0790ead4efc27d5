#pragma once

#include "assets/Model.h"
#include "assets/ModelFlags.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace tav
{

/// The vertices of one placed skinned mesh, posed on the CPU once per pose for the skinned
/// programs' pre-skinned variants ("#define PRESKINNED"). Per vertex: the blended position (x, y, z
/// and the w the blend gives), normal, tangent and bitangent, computed as the skinned programs
/// compute them, in a vertex buffer of its own. Its vertex arrays take those from it, and the
/// texture coordinates or colours and the indices from the model's buffers.
///
/// On the software renderer a skinned draw cost about 2.5 times a static one: every pass that
/// draws the mesh blended its four bone matrices per vertex again. Posed here, each pass draws it
/// at the cost of a static mesh.
class SkinnedVertices
{
public:
    /// Floats per posed vertex: position (4), normal (3), tangent (3), bitangent (3).
    static constexpr uint32_t FLOATS_PER_VERTEX = 13;
    /// Bone slots the programs read; indices are clamped into them and slots past boneCount are
    /// the identity, as the programs' uploads leave them.
    static constexpr int32_t BONE_SLOTS = 60;

    /// Poses the interleaved vertices of entry (layout from its offsets and stride) with the bones:
    /// weights normalised by their sum, a vertex without weight left in its bind pose. out receives
    /// FLOATS_PER_VERTEX floats per vertex; tangents are zero when the entry has none. No GL.
    static void Pose(const Model::MeshEntry& entry, const std::vector<uint8_t>& vertexData, const glm::mat4* bones,
                     size_t boneCount, std::vector<float>& out);

    SkinnedVertices() = default;
    ~SkinnedVertices();
    SkinnedVertices(SkinnedVertices&& other) noexcept;
    SkinnedVertices& operator=(SkinnedVertices&& other) noexcept;
    SkinnedVertices(const SkinnedVertices&) = delete;
    SkinnedVertices& operator=(const SkinnedVertices&) = delete;

    /// Poses entry's vertices with the bones and uploads them, unless they already show exactly
    /// these bones. False (nothing drawn from it) when the entry has no bones, no kept vertices or
    /// no buffers.
    bool Update(const Model::MeshEntry& entry, const glm::mat4* bones, size_t boneCount);
    /// Binds the vertex array of config (without the bone attributes, which the posed vertices no
    /// longer need) for entry; made at its first use. False when Update has not succeeded.
    bool BindVAO(const Model::MeshEntry& entry, VertexData config);

    /// The box around the posed positions (a hair larger, for the w the blend gives them).
    const glm::vec3& GetBoundsMin() const { return m_boundsMin; }
    const glm::vec3& GetBoundsMax() const { return m_boundsMax; }

    /// How many times the vertices were posed (for tests).
    uint64_t GetPoseCount() const { return m_poseCount; }

private:
    void Release();

    GLuint m_buffer = 0;
    uint32_t m_vertexCount = 0;
    std::map<VertexData, GLuint> m_vertexArrays;
    std::vector<glm::mat4> m_bones; ///< the pose the buffer holds
    std::vector<float> m_posed;     ///< kept for its storage
    glm::vec3 m_boundsMin = glm::vec3(0.0f);
    glm::vec3 m_boundsMax = glm::vec3(0.0f);
    uint64_t m_poseCount = 0;
};

} // namespace tav
