#pragma once

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tav
{

/// The Assimp post-processing steps the model loader asks for, for a set of load flags.
unsigned int MeshTestSteps(unsigned int molf);

/// An imported model file kept alive with its importer.
struct ImportedModel
{
    std::unique_ptr<Assimp::Importer> importer;
    const aiScene* scene = nullptr;
};

/// Imports build/data/meshes/<file> with the steps of the given load flags.
ImportedModel ImportCatalogueModel(const std::string& file, unsigned int molf);

/// One triangle of a set, in world units.
struct WorldTriangle
{
    glm::vec3 a, b, c;
    glm::vec3 Normal() const { return glm::normalize(glm::cross(b - a, c - a)); }
};

/// Every triangle of an imported model, through the node transforms, times the given matrix.
std::vector<WorldTriangle> WorldTriangles(const aiScene* scene, const glm::mat4& placement);

/// The nearest hit of a ray, with the triangle's facing; distance < 0 when nothing is hit.
struct RayHit
{
    float distance = -1.0f;
    bool frontFace = false;
};
RayHit CastRay(const std::vector<WorldTriangle>& triangles, const glm::vec3& origin, const glm::vec3& direction);

/// Whether a triangle overlaps an axis-aligned box (separating-axis test).
bool TriangleOverlapsBox(const WorldTriangle& t, const glm::vec3& lo, const glm::vec3& hi);

} // namespace tav
