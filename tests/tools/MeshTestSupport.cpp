/*
 * Imports mesh files through Assimp, flattens them into world-space triangles and answers
 * geometric queries on those triangles. A caller gets an ImportedModel from ImportCatalogueModel,
 * passes its scene and a placement matrix to WorldTriangles, and hands the result to CastRay, or
 * triangle by triangle to TriangleOverlapsBox. The triangles are copies, so they stay usable after
 * the model is gone, while the scene pointer lives only as long as its importer.
 */
#include "tests/tools/MeshTestSupport.h"

#include "tests/support/TestPaths.h"

#include <assimp/postprocess.h>

#include <algorithm>
#include <cmath>

namespace tav
{

unsigned int MeshTestSteps(unsigned int molf)
{
    unsigned int steps = 0;
    if (molf & 0x01)
        steps |= aiProcess_Triangulate;
    // Assimp does not accept both normal steps together, so smooth normals win: 0x06 gives only
    // aiProcess_GenSmoothNormals.
    if (molf & 0x02)
        steps |= aiProcess_GenSmoothNormals;
    else if (molf & 0x04)
        steps |= aiProcess_GenNormals;
    if (molf & 0x08)
        steps |= aiProcess_FlipUVs;
    if (molf & 0x10)
        steps |= aiProcess_LimitBoneWeights;
    if (molf & 0x20)
        steps |= aiProcess_CalcTangentSpace;
    return steps;
}

ImportedModel ImportCatalogueModel(const std::string& file, unsigned int molf)
{
    ImportedModel model;
    model.importer = std::make_unique<Assimp::Importer>();
    // On failure ReadFile returns null, which WorldTriangles turns into an empty list.
    model.scene = model.importer->ReadFile(DataDir() + "/meshes/" + file, MeshTestSteps(molf));
    return model;
}

namespace
{
glm::mat4 ToGlm(const aiMatrix4x4& m)
{
    // Assimp's matrices are row-major; GLM's constructor takes columns.
    return glm::mat4(m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4);
}

void Collect(const aiScene* scene, const aiNode* node, const glm::mat4& parent, std::vector<WorldTriangle>& out)
{
    // The parent stands on the left, so a vertex goes through its own node first, then the
    // ancestors, and the placement last.
    glm::mat4 global = parent * ToGlm(node->mTransformation);
    for (unsigned int i = 0; i < node->mNumMeshes; ++i)
    {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f)
        {
            const aiFace& face = mesh->mFaces[f];
            // Points, lines and polygons left over when triangulation was not requested are
            // skipped.
            if (face.mNumIndices != 3)
                continue;
            glm::vec3 p[3];
            for (int k = 0; k < 3; ++k)
            {
                const aiVector3D& v = mesh->mVertices[face.mIndices[k]];
                p[k] = glm::vec3(global * glm::vec4(v.x, v.y, v.z, 1.0f));
            }
            out.push_back({p[0], p[1], p[2]});
        }
    }
    for (unsigned int c = 0; c < node->mNumChildren; ++c)
        Collect(scene, node->mChildren[c], global, out);
}
} // namespace

std::vector<WorldTriangle> WorldTriangles(const aiScene* scene, const glm::mat4& placement)
{
    std::vector<WorldTriangle> out;
    if (scene && scene->mRootNode)
        Collect(scene, scene->mRootNode, placement, out);
    return out;
}

RayHit CastRay(const std::vector<WorldTriangle>& triangles, const glm::vec3& origin, const glm::vec3& direction)
{
    RayHit best;
    for (const WorldTriangle& t : triangles)
    {
        glm::vec3 e1 = t.b - t.a, e2 = t.c - t.a;
        glm::vec3 p = glm::cross(direction, e2);
        float det = glm::dot(e1, p);
        // The ray is parallel to the triangle or the triangle has no area; dividing by det would
        // blow up.
        if (std::fabs(det) < 1e-9f)
            continue;
        float inv = 1.0f / det;
        glm::vec3 s = origin - t.a;
        float u = glm::dot(s, p) * inv;
        if (u < 0.0f || u > 1.0f)
            continue;
        glm::vec3 q = glm::cross(s, e1);
        float v = glm::dot(direction, q) * inv;
        if (v < 0.0f || u + v > 1.0f)
            continue;
        float d = glm::dot(e2, q) * inv;
        // Drops hits behind the origin and on it, so a ray starting on a surface does not hit that
        // surface. Distances are in multiples of direction's length, true units only when it is
        // normalized.
        if (d <= 1e-4f)
            continue;
        if (best.distance < 0.0f || d < best.distance)
        {
            best.distance = d;
            // Counter-clockwise corners seen from the origin make the front face.
            best.frontFace = glm::dot(glm::cross(e1, e2), direction) < 0.0f;
        }
    }
    return best;
}

bool TriangleOverlapsBox(const WorldTriangle& t, const glm::vec3& lo, const glm::vec3& hi)
{
    glm::vec3 centre = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
    glm::vec3 v[3] = {t.a - centre, t.b - centre, t.c - centre};
    glm::vec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto separated = [&](const glm::vec3& axis)
    {
        // Parallel edges give a zero axis, which can separate nothing.
        if (glm::dot(axis, axis) < 1e-12f)
            return false;
        float p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis), p2 = glm::dot(v[2], axis);
        float r = half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) + half.z * std::fabs(axis.z);
        // The axis needs no normalizing, as both sides scale with its length. The strict
        // comparisons count mere touching as overlap.
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const glm::vec3& a : axes)
        if (separated(a))
            return false;
    if (separated(glm::cross(edges[0], edges[1])))
        return false;
    for (const glm::vec3& a : axes)
        for (const glm::vec3& e : edges)
            if (separated(glm::cross(a, e)))
                return false;
    return true;
}

} // namespace tav
