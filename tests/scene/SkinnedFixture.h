#pragma once

#include <glm/glm.hpp>

#include <string>

namespace tav::test
{

/// A small skinned COLLADA file written by the tests themselves.
///
/// Joints "J0" (root) and "J1".."J<n-1>" (children of J0) all rest at the identity with
/// identity inverse bind matrices. Triangle j has the corners (2j, 0, 0), (2j + 1, 0, 0),
/// (2j, 1, 0), normal +Z, each corner its own vertex (vertex 3j + c), weighted fully to joint
/// j; vertex 0 alone is split 0.5 / 0.5 between J0 and the animated joint. One animation of
/// `duration` seconds moves the animated joint linearly from the identity to a translation by
/// `endTranslation` (after a turn of `endYawDegrees` about +Y). With splitMeshes every triangle becomes its own mesh.
struct SkinnedFixture
{
    int jointCount = 2;
    int animatedJoint = 1;
    float duration = 3.0f;
    glm::vec3 endTranslation{6.0f, 0.0f, 0.0f};
    /// A turn about +Y (degrees) that the animated joint reaches together with the translation.
    float endYawDegrees = 0.0f;
    bool splitMeshes = false;

    /// Writes the file into dir and answers its path.
    std::string Write(const std::string& dir, const std::string& name) const;
};

} // namespace tav::test
