#include "shading/MirrorPlane.h"

#include "engine/Log.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tav
{

MirrorPlane PlaneFromPoints(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& p2)
{
    MirrorPlane plane;
    plane.origin = p0;
    plane.firstEdge = p1 - p0;
    plane.secondEdge = p2 - p0;
    const glm::dvec3& e1 = plane.firstEdge;
    const glm::dvec3& e2 = plane.secondEdge;
    plane.normal = glm::dvec3(e1.z * e2.y - e1.y * e2.z, e1.x * e2.z - e1.z * e2.x, e1.y * e2.x - e1.x * e2.y);
    const glm::dvec3& n = plane.normal;
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Points on one line (or a repeated point) span no plane: the cross product is zero, or
    // vanishes against the edges' lengths when they are almost on one line.
    const double edges = std::sqrt(glm::dot(e1, e1) * glm::dot(e2, e2));
    if (!(length > 1.0e-9 * edges) || !std::isfinite(length))
    {
        LogWarning("PlaneFromPoints - the mirror points (%g, %g, %g), (%g, %g, %g), (%g, %g, %g) lie on one line, "
                   "the plane has no normal and mirrors nothing",
                   p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
        plane.unitNormal = glm::dvec3(0.0);
        return plane;
    }
    plane.unitNormal = n * (1.0 / length);
    return plane;
}

} // namespace tav
