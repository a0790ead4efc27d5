#pragma once

#include "assets/AnimationClip.h"
#include "assets/Material.h"
#include "assets/ModelFlags.h"

#include <GL/glew.h>
#include <assimp/material.h>
#include <assimp/matrix4x4.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct aiScene;
struct aiNode;
struct aiMesh;
namespace Assimp
{
class Importer;
}

namespace tav
{

class Texture;
class SkeletalAnimator;

/// One imported model file, ready to draw: per mesh an interleaved vertex buffer, a 16-bit
/// index buffer, a Material and one vertex array per vertex-data configuration; the node
/// matrices and the animation clips. Importing (plain data) and uploading (GL) are separate
/// steps, so the data side works without a context.
class Model
{
public:
    /// Index into the offset and size tables of a mesh record.
    enum Attribute : uint32_t
    {
        Attribute_Position = 0,
        Attribute_Normal,
        Attribute_TexCoord,
        Attribute_Color,
        Attribute_BoneIndices,
        Attribute_BoneWeights,
        Attribute_Tangent,
        Attribute_Bitangent,
        Attribute_Count
    };

    /// The per-mesh record. Its GL names are owned by the Model (deleted by its destructor).
    class MeshEntry
    {
    public:
        MeshEntry();

        VertexData m_attributes = 0;
        GLuint m_vertexBuffer = 0;
        GLuint m_indexBuffer = 0;
        std::map<VertexData, GLuint> m_vertexArrays;
        std::vector<uint16_t> m_indices;
        uint32_t m_stride = 0;
        std::array<uint32_t, Attribute_Count> m_offsets{};
        std::array<uint32_t, Attribute_Count> m_sizes{};
        /// Global transform of the node that holds the mesh, column-major.
        glm::mat4 m_nodeMatrix = glm::mat4(1.0f);
        std::shared_ptr<Material> m_material;
        /// Interleaved vertices between import and upload; empty afterwards.
        std::vector<uint8_t> m_vertexData;
        /// A mesh with bones keeps its interleaved vertices after the upload: its poses are
        /// computed from them on the CPU (SkinnedVertices).
        std::vector<uint8_t> m_skinningVertices;
        /// Number of vertices in the vertex buffer.
        uint32_t m_vertexCount = 0;
        /// The box around the mesh's vertices as stored (before node, base or bone matrices).
        glm::vec3 m_boundsMin = glm::vec3(0.0f);
        glm::vec3 m_boundsMax = glm::vec3(0.0f);
    };

    /// Imports and uploads a file; an empty pointer on failure (logged) or for an empty path.
    static std::shared_ptr<Model> Load(const std::string& path, const glm::mat4& baseMatrix, MOLF flags);

    explicit Model(const glm::mat4& baseMatrix = glm::mat4(1.0f));
    /// Deletes the GL objects of every mesh record, then clears.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    Model(Model&& other) noexcept;
    Model& operator=(Model&& other) noexcept;

    /// Releases what the model held, imports the file and uploads every mesh.
    bool LoadFromFile(const std::string& path, MOLF flags);
    /// The data half of LoadFromFile: import, mesh data, materials, node matrices; no GL.
    bool ImportFromFile(const std::string& path, MOLF flags);
    /// A WARNING naming the file for each mesh whose vertices all lie at one point.
    void ReportCollapsedMeshes(const std::string& path) const;
    /// The GL half: each mesh's buffers and the vertex array of its own attributes.
    bool UploadMeshes();

    /// Builds every mesh record from the imported scene (no GL).
    bool InitScene();
    /// Fills mesh record i from the imported mesh: vertex data, indices, material (no GL).
    bool InitMesh(uint32_t meshIndex, const aiMesh* mesh);
    /// Records each mesh's node matrix: accumulated × node transform, depth first.
    void InitNodeMatrices(const aiNode* node, const aiMatrix4x4& accumulated);

    /// Stride, offsets and sizes of the interleaved layout of a mesh holding these attributes.
    static void ComputeLayout(VertexData attributes, MeshEntry& entry);
    /// The attributes, layout, interleaved vertices and 16-bit indices of an imported mesh.
    /// Refuses a mesh without the required data, with more than 4 influences on a vertex or
    /// with more vertices than 16-bit indices can address. Faces of fewer than 3 indices are
    /// skipped.
    static bool BuildMeshData(const aiMesh* mesh, MeshEntry& entry);

    /// The configuration's vertex array for every mesh; goes on after a failure and answers
    /// true only when every mesh got a new one.
    bool GenerateVAOs(VertexData config);
    /// One vertex array for one mesh; false when it exists already or names an attribute the
    /// mesh does not hold.
    bool GenerateVAO(uint32_t meshIndex, VertexData config);
    /// Binds the mesh's vertex array of the configuration; false (nothing bound) without one.
    bool BindVAO(uint32_t meshIndex, VertexData config) const;

    /// Number of meshes of the imported scene (0 without one).
    uint32_t GetMeshCount() const;
    /// Number of vertices the imported mesh holds, as a GameVertex counts them (before the upload
    /// welds identical ones); 0 for a mesh the imported scene does not hold.
    uint32_t GetImportedVertexCount(uint32_t meshIndex) const;
    /// The mesh record; the index must be below GetMeshCount.
    MeshEntry& GetMeshEntry(uint32_t meshIndex) { return m_meshes[meshIndex]; }
    const MeshEntry& GetMeshEntry(uint32_t meshIndex) const { return m_meshes[meshIndex]; }
    const std::vector<MeshEntry>& GetMeshEntries() const { return m_meshes; }
    const aiScene* GetScene() const { return m_scene; }
    const glm::mat4& GetBaseMatrix() const { return m_baseMatrix; }
    const std::map<AnimationClipId, AnimationClip>& GetAnimationClips() const { return m_clips; }

    /// Deletes the importer with its scene, the mesh records (not their GL objects), the clips
    /// and the animators.
    void Clear();

    // Materials.

    /// Path of the first texture of a type in the mesh's material, or "".
    std::string GetMaterialTexturePath(uint32_t meshIndex, aiTextureType type) const;
    /// The registered texture named by the material: by the full path, then without the
    /// extension. Empty when neither is registered.
    std::shared_ptr<Texture> GetMaterialTexture(uint32_t meshIndex, aiTextureType type) const;
    /// Fills the mesh's Material from the file: textures, colours, parameters.
    void LoadMaterial(uint32_t meshIndex);
    void LoadDiffuseColor(uint32_t meshIndex);
    void LoadSpecularColor(uint32_t meshIndex);
    void LoadAmbientColor(uint32_t meshIndex);
    void LoadEmissiveColor(uint32_t meshIndex);
    void LoadTransparentColor(uint32_t meshIndex);

    void SetDiffuseTexture(uint32_t meshIndex, const std::shared_ptr<Texture>& texture);
    void SetNormalTexture(uint32_t meshIndex, const std::shared_ptr<Texture>& texture);
    void SetDiffuseTextureAll(const std::shared_ptr<Texture>& texture);
    void SetNormalTextureAll(const std::shared_ptr<Texture>& texture);
    /// Writes (r, g, b, 1).
    void SetDiffuseColorAll(const glm::vec3& color);
    /// Writes (r, g, b, 1).
    void SetSpecularColorAll(const glm::vec3& color);
    void SetAmbientColorAll(const glm::vec3& color);
    void SetEmissiveColorAll(const glm::vec3& color);
    void SetShininessAll(float value);
    void SetBumpScalingAll(float value);
    void SetRefractionIndexAll(float value);
    void SetReflectivityAll(float value);

    // Animation clips.

    /// Registers a stretch of an animation (ticks) under an id; the first clip of an id stays.
    bool AddAnimationClip(AnimationClipId id, uint32_t animationIndex, double start, double end,
                          double defaultTicksPerSecond);
    /// The whole of animation 0 as one clip.
    bool AddAnimationClip(AnimationClipId id, double defaultTicksPerSecond);
    /// The clip of an id, or null.
    const AnimationClip* FindAnimationClip(AnimationClipId id) const;
    /// The model's evaluator of an animation (made on first request), or null without
    /// animations.
    SkeletalAnimator* CreateAnimationEvaluator(uint32_t animationIndex);
    /// The up to four bone influences of a vertex; false (outputs untouched) for a mesh without
    /// bones, false with an ERROR for more than four.
    bool GetBoneWeightsAndIndicesForMeshVertex(uint32_t meshIndex, uint32_t vertexIndex, int32_t indices[4],
                                               float weights[4]) const;

private:
    bool UploadMesh(uint32_t meshIndex);
    void DeleteGLObjects();
    void NormaliseAnimations();

    std::unique_ptr<Assimp::Importer> m_importer;
    const aiScene* m_scene = nullptr;
    std::vector<MeshEntry> m_meshes;
    std::vector<std::unique_ptr<SkeletalAnimator>> m_animators;
    std::map<AnimationClipId, AnimationClip> m_clips;
    glm::mat4 m_baseMatrix;
};

} // namespace tav
