#pragma once

#include "tools/meshgen/MeshData.h"

#include <vector>

namespace tav
{
namespace meshgen
{

/// An axis-aligned rectangle of a wall plane, in the plane's (u, v) coordinates.
struct Rect2
{
    float u0, v0, u1, v1;
};

/// Appends procedural primitives to one mesh. Everything passes through the current transform
/// and is bound to the current bone; faces are counter-clockwise seen from their front side.
class MeshBuilder
{
public:
    explicit MeshBuilder(MeshData& mesh) : m_mesh(mesh) {}

    void SetTransform(const glm::mat4& transform) { m_transform = transform; }
    const glm::mat4& Transform() const { return m_transform; }
    /// Binds everything appended from now on fully to one joint (-1 for none).
    void SetBone(int bone) { m_bone = bone; }
    /// World units per texture repeat for the tiled primitives.
    void SetTile(float tile) { m_tile = tile; }

    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& ta, const glm::vec2& tb,
                  const glm::vec2& tc);
    /// A planar quad a-b-c-d (counter-clockwise seen from the front), UVs tiled by edge length.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    /// A quad with explicit UVs.
    void QuadUV(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec2& ta,
                const glm::vec2& tb, const glm::vec2& tc, const glm::vec2& td);
    /// A box seen from outside (inward = false) or from inside (inward = true).
    void Box(const glm::vec3& minCorner, const glm::vec3& maxCorner, bool inward = false);
    /// A box without some faces; mask bits: 1 -x, 2 +x, 4 -y, 8 +y, 16 -z, 32 +z (set = keep).
    void BoxFaces(const glm::vec3& minCorner, const glm::vec3& maxCorner, int mask, bool inward = false);
    /// A cylinder between two points; caps optional.
    void Cylinder(const glm::vec3& a, const glm::vec3& b, float radiusA, float radiusB, int segments, bool caps = true);
    /// A UV sphere (or ellipsoid through the transform).
    void Sphere(const glm::vec3& centre, const glm::vec3& radii, int slices, int stacks, bool inward = false);
    /// A wall in an axis plane with rectangular holes. axis: 0 x, 1 y, 2 z (the plane's normal axis);
    /// at: the plane's coordinate; sign: the side the front faces (+1/-1). The rectangle is
    /// given in the other two axes in order (for x: (y, z) -> u = z, v = y; for y: u = x, v = z;
    /// for z: u = x, v = y).
    void Wall(int axis, float at, int sign, const Rect2& outer, const std::vector<Rect2>& holes);

private:
    void Emit(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);

    MeshData& m_mesh;
    glm::mat4 m_transform{1.0f};
    int m_bone = -1;
    float m_tile = 4.0f;
};

/// Translation, rotation (degrees about an axis) and scale helpers.
glm::mat4 Translate(const glm::vec3& t);
glm::mat4 RotateDeg(float degrees, const glm::vec3& axis);
glm::mat4 Scale(const glm::vec3& s);

} // namespace meshgen
} // namespace tav
