#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace tav
{
namespace meshgen
{

/// One corner of one triangle: meshes are written unjoined, vertex = 3 x triangle + corner.
struct Vertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    int bones[4] = {0, 0, 0, 0};
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int influences = 0;
};

/// The material a mesh carries in its file; the texture path is the catalogue key the loader looks up.
struct MaterialData
{
    std::string texture;
    glm::vec3 diffuse{0.8f};
    glm::vec3 ambient{0.2f};
    glm::vec3 specular{0.5f};
    glm::vec3 emissive{0.0f};
    float shininess = 50.0f;
};

/// One mesh of a model: a triangle soup in the model's authoring frame.
struct MeshData
{
    std::string name;
    MaterialData material;
    std::vector<Vertex> vertices;

    size_t TriangleCount() const { return vertices.size() / 3; }
};

/// One joint: its bind-pose local transform relative to its parent.
struct Joint
{
    std::string name;
    int parent = -1;
    glm::mat4 bindLocal{1.0f};
};

/// Keyed local transforms of every joint at shared key times (seconds).
struct AnimationData
{
    std::string name;
    std::vector<float> times;
    /// locals[joint][key]
    std::vector<std::vector<glm::mat4>> locals;

    float Duration() const { return times.empty() ? 0.0f : times.back(); }
};

/// A whole model as the generator authors it. Geometry is built in the units the scenes use;
/// fileTransform (a uniform scale, possibly times a turn) maps it into the file's frame.
struct ModelData
{
    std::string key;
    std::vector<MeshData> meshes;
    std::vector<Joint> joints;
    AnimationData animation;
    glm::mat4 fileTransform{1.0f};

    bool IsSkinned() const { return !joints.empty(); }
    int FindJoint(const std::string& name) const
    {
        for (size_t i = 0; i < joints.size(); ++i)
            if (joints[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};

/// Global bind transforms of all joints (parents precede children).
std::vector<glm::mat4> GlobalBindPose(const ModelData& model);
/// Global transforms at one key of the animation.
std::vector<glm::mat4> GlobalPoseAtKey(const ModelData& model, size_t key);
/// Global transforms at an arbitrary time (linear interpolation between keys, no wrap).
std::vector<glm::mat4> GlobalPoseAt(const ModelData& model, float seconds);

/// Returns the model expressed in its file frame: positions, normals and joint transforms are
/// mapped through fileTransform (joints by conjugation, so the hierarchy stays consistent).
ModelData ToFileFrame(const ModelData& model);

} // namespace meshgen
} // namespace tav
