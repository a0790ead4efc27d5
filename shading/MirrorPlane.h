#pragma once

#include <glm/glm.hpp>

namespace tav
{

/// A plane given by three points, in double precision: the first point, the two edges from it,
/// their cross product (second edge x first edge) and its unit length version.
struct MirrorPlane
{
    glm::dvec3 origin{0.0};
    glm::dvec3 firstEdge{0.0};
    glm::dvec3 secondEdge{0.0};
    glm::dvec3 normal{0.0};
    glm::dvec3 unitNormal{0.0};
};

/// The plane through p0, p1 and p2 with normal (p2 - p0) x (p1 - p0). Collinear points give a
/// zero normal and a zero unit normal, with a WARNING.
MirrorPlane PlaneFromPoints(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& p2);

} // namespace tav
