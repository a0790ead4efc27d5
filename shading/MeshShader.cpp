#include "shading/MeshShader.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/SkinnedVertices.h"
#include "assets/Texture.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"
#include "scene/ClipBox.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"

#include <algorithm>

namespace tav
{

namespace
{

/// Whether nothing of the mesh can reach the target through clipFromMesh; posed is the mesh's
/// posed vertices when the loop draws those.
bool IsOutside(const MeshShader::MeshLoop& loop, const SkinnedVertices* posed, const Model::MeshEntry& entry,
               const glm::mat4& clipFromMesh)
{
    if (loop.preSkinned)
        return posed != nullptr && ClipBox::IsOutside(clipFromMesh, posed->GetBoundsMin(), posed->GetBoundsMax());
    if ((loop.vertexDataConfig & VertexData_Bones) != 0)
        return false;
    return ClipBox::IsOutside(clipFromMesh, entry.m_boundsMin, entry.m_boundsMax);
}

/// 60 identities for skinned programs drawing a mesh without bone matrices (bind pose).
const glm::mat4* IdentityBones()
{
    static const std::vector<glm::mat4> identities(MeshShader::MAX_BONES, glm::mat4(1.0f));
    return identities.data();
}

/// The ERROR of a mesh without the vertex array of the loop's configuration, in the class's form.
void ReportMissingArray(const MeshShader::MeshLoop& loop, uint32_t meshIndex)
{
    if (loop.errorForm == MeshShader::VaoErrorForm::Names)
        LogError("Couldn't bind VAO for mesh[%u] and vertex-data-config[%s]", meshIndex,
                 MeshShader::VertexDataNames(loop.vertexDataConfig).c_str());
    else
        LogError("Couldn't bind VAO for mesh[%u] and vertex-data-config[%x]", meshIndex, loop.vertexDataConfig);
}

void Check(const char* label)
{
    if (label)
        CheckGLError(label);
}

} // namespace

glm::mat3 NormalMatrix(const glm::mat4& matrix)
{
    return glm::mat3(glm::transpose(glm::inverse(matrix)));
}

MeshShader::MeshShader(const BuiltProgram& program) : Shader(program) {}

std::string MeshShader::VertexDataNames(uint32_t config)
{
    // The order the log lines have always used (not the bit order: Tex2D before Bones).
    static const std::pair<VertexData, const char*> names[] = {{VertexData_Position, "VertexData_Position"},
                                                               {VertexData_Normal, "VertexData_Normal"},
                                                               {VertexData_Color, "VertexData_Color"},
                                                               {VertexData_Tex2D, "VertexData_Tex2D"},
                                                               {VertexData_TangentSpace, "VertexData_TangentSpace"},
                                                               {VertexData_Bones, "VertexData_Bones"}};
    std::string text;
    for (const auto& entry : names)
    {
        if ((config & entry.first) == 0)
            continue;
        if (!text.empty())
            text += " | ";
        text += entry.second;
    }
    return text;
}

void MeshShader::RenderMeshes(const MeshLoop& loop, const std::vector<GameMesh*>& objectsToRender,
                              const PerMesh& perMesh) const
{
    for (GameMesh* mesh : objectsToRender)
    {
        if (!mesh)
        {
            LogWarning("A GameMesh in the objectsToRender is null in %s::Render", loop.className);
            continue;
        }
        GameObject* parent = mesh->GetParent();
        if (!parent || parent->GetType() != GameObjectType_Model)
        {
            LogError("Invalid parent of GameMesh, should be a GameModel, in %s::Render", loop.className);
            continue;
        }
        const std::shared_ptr<Model>& model = static_cast<GameModel*>(parent)->GetModel();
        const uint32_t meshIndex = static_cast<uint32_t>(mesh->m_meshIndex);
        // A model without this mesh has no vertex array for it either.
        const bool meshExists = model && mesh->m_meshIndex >= 0 && meshIndex < model->GetMeshCount();

        // Posed once for the check, the cull and the draw.
        SkinnedVertices* posed = meshExists && loop.preSkinned ? mesh->UpdatePosedVertices() : nullptr;
        const Model::MeshEntry* entry = meshExists ? &model->GetMeshEntry(meshIndex) : nullptr;

        // The vertex array is looked for before the cull, so a mesh without it is reported at
        // every draw, in view or not.
        GLuint vertexArray = 0;
        bool hasArray = false;
        if (entry && loop.preSkinned)
        {
            // The posed vertices' arrays are made at their first bind, for any configuration whose
            // attributes (less the bones, which posing used up) the mesh holds.
            const VertexData wanted = loop.vertexDataConfig & ~VertexData_Bones;
            hasArray = posed != nullptr && (wanted & ~entry->m_attributes) == 0;
        }
        else if (entry)
        {
            const auto found = entry->m_vertexArrays.find(loop.vertexDataConfig);
            hasArray = found != entry->m_vertexArrays.end();
            vertexArray = hasArray ? found->second : 0;
        }
        if (!hasArray)
        {
            ReportMissingArray(loop, meshIndex);
            continue;
        }

        glm::mat4 modelMatrix = mesh->GetTransform() * model->GetBaseMatrix();
        if (loop.withNodeMatrix)
            modelMatrix = modelMatrix * entry->m_nodeMatrix;
        if (loop.clipFromWorld && IsOutside(loop, posed, *entry, *loop.clipFromWorld * modelMatrix))
            continue;
        // The layers the mesh is drawn into, one instance each, when the target is layered.
        GLint layers[MAX_LAYERS] = {};
        GLsizei instances = 1;
        if (loop.layerClipFromWorld)
        {
            instances = 0;
            for (GLint layer = 0; layer < MAX_LAYERS; ++layer)
                if (!IsOutside(loop, posed, *entry, loop.layerClipFromWorld[layer] * modelMatrix))
                    layers[instances++] = layer;
            if (instances == 0)
                continue;
        }
        perMesh(*mesh, modelMatrix);

        if (loop.preSkinned)
        {
            if (!posed->BindVAO(*entry, loop.vertexDataConfig))
            {
                ReportMissingArray(loop, meshIndex);
                continue;
            }
        }
        else
        {
            glBindVertexArray(vertexArray);
        }
        Check(loop.drawCheckLabels[0]);
        const GLsizei indexCount = static_cast<GLsizei>(entry->m_indices.size());
        if (loop.layerClipFromWorld)
        {
            glUniform1iv(loop.instanceLayers, instances, layers);
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr, instances);
        }
        else
        {
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        Check(loop.drawCheckLabels[1]);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        Check(loop.drawCheckLabels[2]);
    }
}

void MeshShader::UploadMatrix4(GLint location, const glm::mat4& matrix)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0][0]);
}

void MeshShader::UploadNormalMatrix(GLint location, const glm::mat4& matrix)
{
    const glm::mat3 normal = NormalMatrix(matrix);
    glUniformMatrix3fv(location, 1, GL_FALSE, &normal[0][0]);
}

void MeshShader::UploadBoneMatrices(GLint location, const GameMesh& mesh)
{
    const glm::mat4* bones = mesh.GetBoneMatrices();
    if (!bones || mesh.m_boneMatrices.size() < static_cast<size_t>(MAX_BONES))
    {
        // Bind pose for the slots the mesh does not fill.
        glUniformMatrix4fv(location, MAX_BONES, GL_FALSE, &IdentityBones()[0][0][0]);
        if (!bones)
            return;
    }
    const GLsizei count = static_cast<GLsizei>(std::min(mesh.m_boneMatrices.size(), static_cast<size_t>(MAX_BONES)));
    glUniformMatrix4fv(location, count, GL_FALSE, &bones[0][0][0]);
}

const Material& MeshShader::MaterialOf(const GameMesh& mesh)
{
    static const Material defaultMaterial;
    return mesh.m_material ? *mesh.m_material : defaultMaterial;
}

void MeshShader::BindTexture2D(SamplerTable::Slot sampler, const std::shared_ptr<Texture>& texture) const
{
    m_samplers.Bind(sampler, texture ? texture->GetHandle() : 0);
}

} // namespace tav
