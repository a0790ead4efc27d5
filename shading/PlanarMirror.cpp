#include "shading/PlanarMirror.h"

#include "scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tav
{

namespace
{
template <typename T> glm::mat<4, 4, T> RotationBetween(const glm::vec<3, T>& a, const glm::vec<3, T>& b)
{
    const glm::vec<3, T> v = glm::cross(a, b);
    const T c = glm::dot(a, b);
    const T h = T(1) / (T(1) + c);
    glm::mat<4, 4, T> r(T(1));
    // GLM indexes [column][row].
    r[0][0] = c + h * v.x * v.x;
    r[1][0] = h * v.x * v.y - v.z;
    r[2][0] = h * v.x * v.z + v.y;
    r[0][1] = h * v.x * v.y + v.z;
    r[1][1] = c + h * v.y * v.y;
    r[2][1] = h * v.y * v.z - v.x;
    r[0][2] = h * v.x * v.z - v.y;
    r[1][2] = h * v.y * v.z + v.x;
    r[2][2] = c + h * v.z * v.z;
    return r;
}
} // namespace

glm::mat4 RotationBetweenVectors(const glm::vec3& a, const glm::vec3& b)
{
    return RotationBetween(a, b);
}

PlanarMirror::PlanarMirror(const MirrorPlane& plane) : m_plane(plane)
{
    // A plane without a unit normal (collinear points, reported where the plane was made) has no
    // reflection: the matrices stay the identity rather than NaN.
    const double normalLength = glm::length(plane.unitNormal);
    if (!(std::abs(normalLength - 1.0) < 1.0e-6))
        return;
    const glm::dmat4 toOrigin = glm::translate(glm::dmat4(1.0), -plane.origin);
    // The rotation onto +Y is undefined for a normal along -Y; the reflection through the plane
    // does not depend on the normal's sign, so a downward normal is turned up first.
    glm::dvec3 normal = plane.unitNormal;
    if (normal.y < 0.0)
        normal = -normal;
    const glm::dmat4 rotation = RotationBetween(normal, glm::dvec3(0.0, 1.0, 0.0));
    // F moves the plane onto the x-z plane through the origin.
    const glm::dmat4 f = rotation * toOrigin;
    const glm::dmat4 flipY(glm::dvec4(1.0, 0.0, 0.0, 0.0), glm::dvec4(0.0, -1.0, 0.0, 0.0),
                           glm::dvec4(0.0, 0.0, 1.0, 0.0), glm::dvec4(0.0, 0.0, 0.0, 1.0));
    m_reflection = glm::inverse(f) * flipY * f;
    m_directionMatrix = glm::transpose(glm::inverse(glm::dmat3(m_reflection)));
    m_reflectionMatrix = glm::mat4(m_reflection);
    m_normalMatrix = glm::mat3(m_directionMatrix);
}

glm::mat4 PlanarMirror::GetReflectedViewMatrix(Camera& camera) const
{
    return GetReflectedViewMatrix(camera.GetWorldPosition(), camera.GetLookDirection(), camera.GetUpDirection());
}

glm::mat4 PlanarMirror::GetReflectedViewMatrix(const glm::vec3& eye, const glm::vec3& look, const glm::vec3& up) const
{
    const glm::dvec3 mirroredEye = glm::dvec3(m_reflection * glm::dvec4(glm::dvec3(eye), 1.0));
    const glm::dvec3 mirroredUp = glm::normalize(m_directionMatrix * glm::dvec3(up));
    const glm::dvec3 mirroredForward = glm::normalize(m_directionMatrix * glm::dvec3(look));
    return glm::mat4(glm::lookAt(mirroredEye, mirroredEye + mirroredForward, mirroredUp));
}

glm::mat4 PlanarMirror::GetMirroredProjection(Camera& camera) const
{
    return GetMirroredProjection(camera.GetProjectionMatrix());
}

glm::mat4 PlanarMirror::GetMirroredProjection(const glm::mat4& projection)
{
    glm::mat4 flipX(1.0f);
    flipX[0][0] = -1.0f;
    return flipX * projection;
}

} // namespace tav
