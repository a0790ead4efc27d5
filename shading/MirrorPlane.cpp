#include "shading/MirrorPlane.h"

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
    plane.unitNormal = n * (1.0 / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
    return plane;
}

} // namespace tav
