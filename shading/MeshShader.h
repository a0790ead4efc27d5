#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

class GameMesh;
class Material;
class Texture;

/// Base of the shaders that draw lists of GameMeshes: the shared mesh loop (null-entry WARNING,
/// parent check, model matrix, vertex array of the class's configuration, 16-bit indexed draw)
/// and the small uploads every such class needs.
class MeshShader : public Shader
{
public:
    /// Bone matrices a skinned program reads ("boneMatrices").
    static constexpr int MAX_BONES = 60;

    /// How a class names its configuration in the missing-vertex-array ERROR.
    enum class VaoErrorForm
    {
        Hex,   ///< "vertex-data-config[13]"
        Names, ///< "vertex-data-config[VertexData_Position | VertexData_Normal | ...]"
    };

    /// What a class tells the mesh loop about itself.
    struct MeshLoop
    {
        const char* className;     ///< for the log lines, e.g. "BlinnPhongShader"
        uint32_t vertexDataConfig; ///< the VertexData set whose vertex array is drawn
        VaoErrorForm errorForm = VaoErrorForm::Hex;
        bool withNodeMatrix = true; ///< model matrix W × B × node, or W × B without it
        /// CheckGLError labels after binding the vertex array, after the draw and after
        /// unbinding (none when null).
        const char* drawCheckLabels[3] = {nullptr, nullptr, nullptr};
        /// Draws each mesh's posed vertices (GameMesh::UpdatePosedVertices) in place of the
        /// model's: the program is a pre-skinned variant and uploads no bone matrices.
        bool preSkinned = false;
        /// When set, the clip space of the draw (clip from world): a mesh whose box lies wholly
        /// beyond one plane of it is not drawn, as nothing of it could reach the target. Meshes
        /// skinned on the GPU are always drawn (their bones move them out of their box).
        const glm::mat4* clipFromWorld = nullptr;
        /// When set, the clip spaces (clip from world) of the six layers of a layered target: each
        /// mesh is drawn as one instance per layer its box reaches, and the instances' layers are
        /// uploaded to instanceLayers (an int[6] the program reads by gl_InstanceID) before the
        /// draw. A mesh that reaches none is not drawn; one skinned on the GPU reaches all six.
        const glm::mat4* layerClipFromWorld = nullptr;
        GLint instanceLayers = -1;
    };

    /// Layers of a layered target; the most instances a mesh is drawn with.
    static constexpr int MAX_LAYERS = 6;

    /// Called for each mesh about to be drawn, with its model matrix, to set per-mesh uniforms.
    using PerMesh = std::function<void(GameMesh& mesh, const glm::mat4& modelMatrix)>;

    /// The configuration's flag names joined by " | " (Position, Normal, Color, Tex2D,
    /// TangentSpace, Bones), as the missing-vertex-array ERROR prints them.
    static std::string VertexDataNames(uint32_t config);

    /// The line the skinned programs' pre-skinned variants are built with.
    static constexpr const char* PRESKINNED_DEFINE = "#define PRESKINNED\n";

    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

protected:
    explicit MeshShader(const BuiltProgram& program);

    /// The samplers of the class (declared in its LoadUniformLocations).
    SamplerTable m_samplers;

    /// The pre-skinned variant of a skinned program, built at the first request; null when
    /// variants are off or the variant does not link.
    template <class T> static T* FindPosedVariant(T& program)
    {
        if (!Shader::VariantsEnabled())
            return nullptr;
        return dynamic_cast<T*>(program.GetVariant(PRESKINNED_DEFINE));
    }
    /// The same, bound (when there is none, the program skins on the GPU itself, as it is bound).
    template <class T> static T* SelectPosedVariant(T& program)
    {
        T* variant = FindPosedVariant(program);
        if (variant)
            variant->Bind();
        return variant;
    }

    /// Draws every mesh of objectsToRender in order; null entries, meshes without a GameModel
    /// parent and meshes without the vertex array are skipped with their log lines.
    void RenderMeshes(const MeshLoop& loop, const std::vector<GameMesh*>& objectsToRender,
                      const PerMesh& perMesh) const;

    static void UploadMatrix4(GLint location, const glm::mat4& matrix);
    /// Upper-left 3x3 of the inverse transpose of the matrix.
    static void UploadNormalMatrix(GLint location, const glm::mat4& matrix);
    /// The mesh's 60 bone matrices in one call (identities for a mesh that carries none).
    static void UploadBoneMatrices(GLint location, const GameMesh& mesh);
    /// The mesh's own Material, or a default one for a mesh that has none.
    static const Material& MaterialOf(const GameMesh& mesh);
    /// Binds a mesh's 2D texture (the placeholder of the sampler's kind when there is none) to a
    /// sampler's unit.
    void BindTexture2D(SamplerTable::Slot sampler, const std::shared_ptr<Texture>& texture) const;
};

/// Upper-left 3x3 of the inverse transpose: the normal matrix of a model or model-view matrix.
glm::mat3 NormalMatrix(const glm::mat4& matrix);

} // namespace tav
