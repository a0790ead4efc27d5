/*
 * Works out where a model's joints stand, at rest or during its animation, and converts a finished
 * model into its file's frame. The pose functions each make one forward pass that multiplies a
 * joint's local matrix onto its parent's finished global, so a parent must come before its
 * children in the joint list.
 */
#include "tools/meshgen/MeshData.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

namespace tav
{
namespace meshgen
{

std::vector<glm::mat4> GlobalBindPose(const ModelData& model)
{
    std::vector<glm::mat4> globals(model.joints.size(), glm::mat4(1.0f));
    for (size_t i = 0; i < model.joints.size(); ++i)
    {
        const Joint& j = model.joints[i];
        globals[i] = j.parent >= 0 ? globals[j.parent] * j.bindLocal : j.bindLocal;
    }
    return globals;
}

// A joint without a matrix at this key keeps its bind-pose local, so partly animated skeletons
// still work.
std::vector<glm::mat4> GlobalPoseAtKey(const ModelData& model, size_t key)
{
    std::vector<glm::mat4> globals(model.joints.size(), glm::mat4(1.0f));
    for (size_t i = 0; i < model.joints.size(); ++i)
    {
        const Joint& j = model.joints[i];
        glm::mat4 local = j.bindLocal;
        if (i < model.animation.locals.size() && key < model.animation.locals[i].size())
            local = model.animation.locals[i][key];
        globals[i] = j.parent >= 0 ? globals[j.parent] * local : local;
    }
    return globals;
}

namespace
{
// Blends scale, rotation and translation separately. Averaging matrix entries would shrink a
// turning part: halfway between 0 and 90 degrees an axis would be only 0.71 long. Skew and
// perspective are dropped.
glm::mat4 Blend(const glm::mat4& a, const glm::mat4& b, float f)
{
    glm::vec3 sa, ta, sb, tb, skew;
    glm::vec4 persp;
    glm::quat ra, rb;
    glm::decompose(a, sa, ra, ta, skew, persp);
    glm::decompose(b, sb, rb, tb, skew, persp);
    glm::quat r = glm::slerp(ra, rb, f);
    glm::mat4 m = glm::mat4_cast(r);
    m = glm::scale(m, glm::mix(sa, sb, f));
    m[3] = glm::vec4(glm::mix(ta, tb, f), 1.0f);
    return m;
}
} // namespace

std::vector<glm::mat4> GlobalPoseAt(const ModelData& model, float seconds)
{
    const AnimationData& anim = model.animation;
    if (anim.times.empty())
        return GlobalBindPose(model);
    // Finds the last key at or before the time; key times must ascend. For keys 0, 1, 3 and time
    // 2, k is 1, next is 2 and f is 0.5. Times outside the range hold the first or last key.
    size_t k = 0;
    while (k + 1 < anim.times.size() && anim.times[k + 1] <= seconds)
        ++k;
    size_t next = std::min(k + 1, anim.times.size() - 1);
    float span = anim.times[next] - anim.times[k];
    float f = span > 0.0f ? std::clamp((seconds - anim.times[k]) / span, 0.0f, 1.0f) : 0.0f;
    std::vector<glm::mat4> globals(model.joints.size(), glm::mat4(1.0f));
    for (size_t i = 0; i < model.joints.size(); ++i)
    {
        const Joint& j = model.joints[i];
        glm::mat4 local = j.bindLocal;
        if (i < anim.locals.size() && !anim.locals[i].empty())
            local = Blend(anim.locals[i][k], anim.locals[i][next], f);
        globals[i] = j.parent >= 0 ? globals[j.parent] * local : local;
    }
    return globals;
}

ModelData ToFileFrame(const ModelData& model)
{
    ModelData out = model;
    const glm::mat4 t = model.fileTransform;
    const glm::mat4 ti = glm::inverse(t);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(t)));
    for (MeshData& mesh : out.meshes)
        for (Vertex& v : mesh.vertices)
        {
            v.position = glm::vec3(t * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
        }
    // In a chain the inner ti * t pairs cancel, so each global becomes t * global * ti and still
    // fits the moved vertices.
    for (Joint& j : out.joints)
        j.bindLocal = t * j.bindLocal * ti;
    for (auto& keys : out.animation.locals)
        for (glm::mat4& m : keys)
            m = t * m * ti;
    // The transform is now baked in, and identity keeps a second call from applying it again.
    out.fileTransform = glm::mat4(1.0f);
    return out;
}

} // namespace meshgen
} // namespace tav
