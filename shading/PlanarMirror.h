#pragma once

#include "shading/MirrorPlane.h"

#include <glm/glm.hpp>

namespace tav
{

class Camera;

/// The rotation (column-vector convention) that turns the unit vector a onto the unit vector b.
/// Undefined for a = -b.
glm::mat4 RotationBetweenVectors(const glm::vec3& a, const glm::vec3& b);

/// A planar mirror: the reflection through a MirrorPlane and the matrices with which the mirror
/// pass draws the reflected world for a camera. Built once; the queries only read.
class PlanarMirror
{
public:
    /// A plane without a unit normal (from collinear points) reflects nothing: every matrix is
    /// the identity.
    explicit PlanarMirror(const MirrorPlane& plane);

    /// The view of the camera reflected in the plane (a proper look-at view).
    glm::mat4 GetReflectedViewMatrix(Camera& camera) const;
    /// The same from the camera's world position, look and up directions.
    glm::mat4 GetReflectedViewMatrix(const glm::vec3& eye, const glm::vec3& look, const glm::vec3& up) const;
    /// diag(-1, 1, 1, 1) x the camera's projection: the image is flipped in x, so the mirror pass
    /// draws with clockwise front faces.
    glm::mat4 GetMirroredProjection(Camera& camera) const;
    static glm::mat4 GetMirroredProjection(const glm::mat4& projection);

    const MirrorPlane& GetPlane() const { return m_plane; }
    /// The reflection through the plane (world to mirrored world).
    const glm::mat4& GetReflectionMatrix() const { return m_reflectionMatrix; }
    /// Upper-left 3x3 of the inverse transpose of the reflection: maps directions.
    const glm::mat3& GetNormalMatrix() const { return m_normalMatrix; }

private:
    MirrorPlane m_plane;
    glm::mat4 m_reflectionMatrix{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
    // The same in double precision: the reflected eye lies far from the origin in the sets, and
    // the float product of the four construction matrices loses visible precision there.
    glm::dmat4 m_reflection{1.0};
    glm::dmat3 m_directionMatrix{1.0};
};

} // namespace tav
