#pragma once

#include "shading/CubeFaces.h"
#include "shading/MeshShader.h"
#include "shading/VariantProgram.h"

#include <string>
#include <vector>

namespace tav
{

class GameMesh;
class GameObject;

/// Unlit textured meshes drawn into all six faces of a cube render texture in one layered draw
/// per mesh ("cube map creator"); the colour tints the diffuse texture.
class CubeMapCreatorShader : public MeshShader, public VariantProgram
{
public:
    explicit CubeMapCreatorShader(const BuiltProgram& program);

    /// The define of the forms that pick the face in the vertex stage and go without the geometry
    /// stage: each mesh is drawn as one instance per face its box reaches.
    static constexpr const char* VERTEX_LAYER_DEFINE = "#define VERTEX_LAYER\n";

    /// Whether the driver lets the vertex stage choose the layer it writes.
    static bool VertexLayersSupported();
    /// Whether the captures draw with the vertex-layer forms where they can (the default); off,
    /// every mesh goes through the geometry stage.
    static void SetVertexLayersEnabled(bool enabled);

    void LoadUniformLocations() override;
    /// Builds the form of the faces its draws select (the light lists do not matter to it).
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    void UpdateCubeFaceMatrices(const glm::vec3& centre) { m_faces.Update(centre); }
    const CubeFaces& GetCubeFaces() const { return m_faces; }

    virtual void Render(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color);
    /// Render with the object's world position as the cube centre.
    virtual void RenderAtObject(GameObject& object, const std::vector<GameMesh*>& objectsToRender,
                                const glm::vec4& color);

protected:
    /// Shared body of this class and its skinned subclass. The loop draws into the six layers
    /// through the geometry stage, or by instances when this is a vertex-layer form.
    void RenderInternal(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color,
                        MeshLoop loop, GLint boneMatrices);

    /// The form of the program for the defines, bound: the vertex-layer one when the driver and
    /// the switch allow it and it links, else the one with the geometry stage (null when variants
    /// are off or that does not link either; the program itself is then bound).
    template <class T> static T* SelectFaceForm(T& program, const std::string& defines)
    {
        T* variant = FindFaceForm(program, defines);
        if (variant)
            variant->Bind();
        return variant;
    }
    /// The same form, built at the first request and not bound.
    template <class T> static T* FindFaceForm(T& program, const std::string& defines)
    {
        if (!Shader::VariantsEnabled())
            return nullptr;
        T* variant = nullptr;
        if (VertexLayersWanted())
            variant = dynamic_cast<T*>(program.GetVariantWithoutGeometry(defines + VERTEX_LAYER_DEFINE));
        if (!variant && !defines.empty())
            variant = dynamic_cast<T*>(program.GetVariant(defines));
        return variant;
    }
    static bool VertexLayersWanted();

    SamplerTable::Slot m_texSampler0;
    CubeFaces m_faces;
    GLint m_mtMatrix = -1;
    GLint m_cmMat = -1;
    GLint m_color = -1;
    GLint m_lightPos = -1;
    GLint m_nearFar = -1;
    GLint m_instanceLayers = -1; ///< only in the vertex-layer forms
};

} // namespace tav
