/*
 * Turns boxes, walls, cylinders and ellipsoids into loose triangles, appended three vertices at a
 * time to the mesh the builder refers to. Flat shapes go through QuadUV and Triangle, which
 * derives one normal per face; round shapes compute smooth normals and call Emit directly. Emit is
 * the single place where a vertex is stored, and it applies the current transform and bone there
 * and then. Transform, bone and tile size must therefore be set before a shape is added, and
 * changing them later leaves earlier vertices as they were.
 */
#include "tools/meshgen/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tav
{
namespace meshgen
{

namespace
{
constexpr float PI = 3.14159265358979f;
}

// These three helpers multiply onto an identity matrix, so they chain with the rightmost applied
// first: Translate(t) * Scale(s) scales about the origin and then moves.
glm::mat4 Translate(const glm::vec3& t)
{
    return glm::translate(glm::mat4(1.0f), t);
}

// The axis may have any length except zero, since it is normalized here.
glm::mat4 RotateDeg(float degrees, const glm::vec3& axis)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}

glm::mat4 Scale(const glm::vec3& s)
{
    return glm::scale(glm::mat4(1.0f), s);
}

// Takes position and normal in the caller's local space and stores them transformed. The transform
// must be invertible, because the normal matrix is built from its inverse.
void MeshBuilder::Emit(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv)
{
    Vertex v;
    v.position = glm::vec3(m_transform * glm::vec4(p, 1.0f));
    // Normals go through the inverse transpose, so non-uniform scales keep them perpendicular.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m_transform)));
    glm::vec3 tn = normalMatrix * n;
    float len = glm::length(tn);
    // Scaling changes the normal's length, so it is made unit again; a zero normal becomes
    // straight up instead of dividing by zero.
    v.normal = len > 0.0f ? tn / len : glm::vec3(0.0f, 1.0f, 0.0f);
    v.uv = uv;
    // With no bone set the vertex keeps zero influences. Otherwise one joint carries the full
    // weight, so the part moves rigidly with it.
    if (m_bone >= 0)
    {
        v.bones[0] = m_bone;
        v.weights[0] = 1.0f;
        v.influences = 1;
    }
    m_mesh.vertices.push_back(v);
}

// The flat normal comes from the winding by the right-hand rule, so the corner order decides both
// the front side and the lighting. It is taken before the transform, which Emit applies
// afterwards.
void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& ta,
                           const glm::vec2& tb, const glm::vec2& tc)
{
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // Corners that coincide or lie on one line give no normal, so nothing is added. A quad with
    // two neighbouring corners merged thus leaves a single triangle.
    if (len <= 0.0f)
        return;
    n /= len;
    Emit(a, n, ta);
    Emit(b, n, tb);
    Emit(c, n, tc);
}

// Splits along the diagonal a-c. Both halves keep the quad's winding, so a planar convex quad gets
// the same normal on each.
void MeshBuilder::QuadUV(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                         const glm::vec2& ta, const glm::vec2& tb, const glm::vec2& tc, const glm::vec2& td)
{
    Triangle(a, b, c, ta, tb, tc);
    Triangle(a, c, d, ta, tc, td);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
{
    // Tiling follows the world size (taken through the transform) so textures keep their scale.
    glm::vec3 wa = glm::vec3(m_transform * glm::vec4(a, 1.0f));
    glm::vec3 wb = glm::vec3(m_transform * glm::vec4(b, 1.0f));
    glm::vec3 wd = glm::vec3(m_transform * glm::vec4(d, 1.0f));
    // Only the edges a-b and a-d are measured, which suits rectangles and parallelograms. With a
    // tile of 4, an 8 by 2 quad gets UVs up to (2, 0.5).
    float su = glm::length(wb - wa) / m_tile;
    float sv = glm::length(wd - wa) / m_tile;
    QuadUV(a, b, c, d, {0.0f, 0.0f}, {su, 0.0f}, {su, sv}, {0.0f, sv});
}

// Corner i takes its high x, y and z from bits 0, 1 and 2, so corner 5 is (hi.x, lo.y, hi.z). The
// rows of the face table must stay in the order of the mask bits: a mask of 55 (63 - 8) leaves out
// row 3, the +y face.
void MeshBuilder::BoxFaces(const glm::vec3& lo, const glm::vec3& hi, int mask, bool inward)
{
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    // Each face listed counter-clockwise seen from outside.
    const int faces[6][4] = {
        {0, 4, 6, 2}, // -x
        {1, 3, 7, 5}, // +x
        {0, 1, 5, 4}, // -y
        {2, 6, 7, 3}, // +y
        {0, 2, 3, 1}, // -z
        {4, 5, 7, 6}, // +z
    };
    for (int f = 0; f < 6; ++f)
    {
        if (!(mask & (1 << f)))
            continue;
        const int* q = faces[f];
        // Reversing the corners turns the winding, and with it the normal that Triangle derives,
        // so an inward box is lit from inside.
        if (inward)
            Quad(p[q[3]], p[q[2]], p[q[1]], p[q[0]]);
        else
            Quad(p[q[0]], p[q[1]], p[q[2]], p[q[3]]);
    }
}

void MeshBuilder::Box(const glm::vec3& lo, const glm::vec3& hi, bool inward)
{
    BoxFaces(lo, hi, 63, inward);
}

// Builds the side, and optionally the caps, segment by segment around the line from a to b. Unlike
// in Quad, texture lengths are measured before the transform.
void MeshBuilder::Cylinder(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments, bool caps)
{
    glm::vec3 axis = b - a;
    float length = glm::length(axis);
    if (length <= 0.0f)
        return;
    glm::vec3 w = axis / length;
    // The helper must not be nearly parallel to the axis, or the cross product below would shrink
    // towards zero. A steep axis therefore uses x instead of y.
    glm::vec3 helper = std::fabs(w.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(helper, w));
    glm::vec3 v = glm::cross(w, u);
    // The side normal leans towards the thinner end. With ra 2, rb 0 and length 2 the slope is 1,
    // which tilts it 45 degrees towards b.
    float slope = (ra - rb) / length;
    float circumference = 2.0f * PI * std::max(ra, rb);
    // A whole number of repeats, at least one, lets the texture meet itself at the seam. Radius 1
    // with tile 4 gives 6.28 / 4 = 1.57, rounded to 2.
    float uScale = std::max(1.0f, std::round(circumference / m_tile));
    float vScale = length / m_tile;
    for (int i = 0; i < segments; ++i)
    {
        float a0 = 2.0f * PI * i / segments;
        float a1 = 2.0f * PI * (i + 1) / segments;
        glm::vec3 d0 = std::cos(a0) * u + std::sin(a0) * v;
        glm::vec3 d1 = std::cos(a1) * u + std::sin(a1) * v;
        glm::vec3 n0 = glm::normalize(d0 + slope * w);
        glm::vec3 n1 = glm::normalize(d1 + slope * w);
        glm::vec3 p00 = a + d0 * ra, p01 = a + d1 * ra, p10 = b + d0 * rb, p11 = b + d1 * rb;
        float u0 = uScale * i / segments, u1 = uScale * (i + 1) / segments;
        Emit(p00, n0, {u0, 0.0f});
        Emit(p01, n1, {u1, 0.0f});
        Emit(p11, n1, {u1, vScale});
        Emit(p00, n0, {u0, 0.0f});
        Emit(p11, n1, {u1, vScale});
        Emit(p10, n0, {u0, vScale});
        if (caps)
        {
            glm::vec2 c(0.5f, 0.5f);
            glm::vec2 t0 = c + 0.5f * glm::vec2(std::cos(a0), std::sin(a0));
            glm::vec2 t1 = c + 0.5f * glm::vec2(std::cos(a1), std::sin(a1));
            // A cone's tip has no cap. The cap at a runs its rim the other way round, since it
            // faces along -w.
            if (rb > 0.0f)
            {
                Emit(b, w, c);
                Emit(p10, w, t0);
                Emit(p11, w, t1);
            }
            if (ra > 0.0f)
            {
                Emit(a, -w, c);
                Emit(p01, -w, t1);
                Emit(p00, -w, t0);
            }
        }
    }
}

// Walks a grid of slices around y and stacks from top to bottom. Corners carry the ellipsoid's own
// normals, so shading is smooth across the facets.
void MeshBuilder::Sphere(const glm::vec3& centre, const glm::vec3& radii, int slices, int stacks, bool inward)
{
    auto point = [&](int i, int j, glm::vec3& p, glm::vec3& n, glm::vec2& t)
    {
        float phi = PI * j / stacks;          // 0 at the top
        float theta = 2.0f * PI * i / slices; // around y
        glm::vec3 d(std::sin(phi) * std::cos(theta), std::cos(phi), -std::sin(phi) * std::sin(theta));
        p = centre + d * radii;
        // Dividing by the radii gives the true normal of a stretched ellipsoid, where the plain
        // direction would be wrong. No radius may be zero.
        n = glm::normalize(d / radii);
        if (inward)
            n = -n;
        t = glm::vec2(static_cast<float>(i) / slices, 1.0f - static_cast<float>(j) / stacks);
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i)
        {
            glm::vec3 p[4], n[4];
            glm::vec2 t[4];
            point(i, j, p[0], n[0], t[0]);
            point(i, j + 1, p[1], n[1], t[1]);
            point(i + 1, j + 1, p[2], n[2], t[2]);
            point(i + 1, j, p[3], n[3], t[3]);
            // Outside: (top-left, bottom-left, bottom-right) runs counter-clockwise seen from outside.
            int order0[3] = {0, 1, 2}, order1[3] = {0, 2, 3};
            if (inward)
            {
                std::swap(order0[1], order0[2]);
                std::swap(order1[1], order1[2]);
            }
            // At each pole two corners of the cell coincide, so the triangle using both is left
            // out. With 8 slices and 4 stacks, 64 - 16 = 48 triangles remain.
            if (j != stacks - 1)
                for (int k : order0)
                    Emit(p[k], n[k], t[k]);
            if (j != 0)
                for (int k : order1)
                    Emit(p[k], n[k], t[k]);
        }
}

// Cuts the rectangle into a grid along every hole edge and emits the cells outside the holes. The
// outer rectangle needs u0 <= u1 and v0 <= v1, as std::clamp requires. An outer 10 by 4 with a
// hole at u 2 to 4, v 0 to 3 gives 3 x 2 cells, of which five are drawn.
void MeshBuilder::Wall(int axis, float at, int sign, const Rect2& outer, const std::vector<Rect2>& holes)
{
    std::vector<float> us{outer.u0, outer.u1}, vs{outer.v0, outer.v1};
    for (const Rect2& h : holes)
    {
        us.push_back(std::clamp(h.u0, outer.u0, outer.u1));
        us.push_back(std::clamp(h.u1, outer.u0, outer.u1));
        vs.push_back(std::clamp(h.v0, outer.v0, outer.v1));
        vs.push_back(std::clamp(h.v1, outer.v0, outer.v1));
    }
    std::sort(us.begin(), us.end());
    // Shared hole edges, and edges clamped onto the border, would otherwise make cells of no
    // width.
    us.erase(std::unique(us.begin(), us.end()), us.end());
    std::sort(vs.begin(), vs.end());
    vs.erase(std::unique(vs.begin(), vs.end()), vs.end());
    auto toPoint = [&](float u, float v)
    {
        switch (axis)
        {
        case 0: return glm::vec3(at, v, u);
        case 1: return glm::vec3(u, at, v);
        default: return glm::vec3(u, v, at);
        }
    };
    // For each axis the (u, v) frame's own orientation; flip the winding where the frame's
    // normal (u x v) points against the requested side.
    glm::vec3 uAxis = toPoint(1, 0) - toPoint(0, 0), vAxis = toPoint(0, 1) - toPoint(0, 0);
    glm::vec3 frameNormal = glm::cross(uAxis, vAxis);
    glm::vec3 wanted(0.0f);
    wanted[axis] = static_cast<float>(sign);
    bool flip = glm::dot(frameNormal, wanted) < 0.0f;
    for (size_t i = 0; i + 1 < us.size(); ++i)
        for (size_t j = 0; j + 1 < vs.size(); ++j)
        {
            // No hole edge crosses a cell, so testing its middle settles the whole cell.
            float cu = 0.5f * (us[i] + us[i + 1]), cv = 0.5f * (vs[j] + vs[j + 1]);
            bool inHole = false;
            for (const Rect2& h : holes)
                if (cu > h.u0 && cu < h.u1 && cv > h.v0 && cv < h.v1)
                    inHole = true;
            if (inHole)
                continue;
            glm::vec3 a = toPoint(us[i], vs[j]), b = toPoint(us[i + 1], vs[j]);
            glm::vec3 c = toPoint(us[i + 1], vs[j + 1]), d = toPoint(us[i], vs[j + 1]);
            // Seen from its front a flipped frame runs u leftwards: mirror u there, so that the
            // textures (and the lettering on them) read the right way round on every wall.
            const float su = flip ? -1.0f : 1.0f;
            // UVs come from the plane coordinates, not from the cell, so the pattern runs on
            // unbroken from cell to cell.
            glm::vec2 ta(su * us[i] / m_tile, vs[j] / m_tile), tb(su * us[i + 1] / m_tile, vs[j] / m_tile);
            glm::vec2 tc(su * us[i + 1] / m_tile, vs[j + 1] / m_tile), td(su * us[i] / m_tile, vs[j + 1] / m_tile);
            if (flip)
                QuadUV(a, d, c, b, ta, td, tc, tb);
            else
                QuadUV(a, b, c, d, ta, tb, tc, td);
        }
}

} // namespace meshgen
} // namespace tav
