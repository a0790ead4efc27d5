#pragma once

#include "scene/InfiniteMotion.h"

#include <glm/glm.hpp>

namespace tav
{

/// Circles the target in the horizontal plane around the place where it stood when the motion
/// was made, on an ellipse whose radii shrink by shrinkRate per second.
class EllipticalXZMotion : public InfiniteMotion
{
public:
    /// angularSpeed in degrees per second; the angle runs with the loop's elapsed clock.
    EllipticalXZMotion(GameObject* target, float angularSpeed, float radiusX, float radiusZ, float shrinkRate);

    void Update(const GameTime& gameTime) override;

    glm::vec3 m_center{0.0f};
    float m_angularSpeed = 0.0f;
    float m_radiusX = 0.0f;
    float m_radiusZ = 0.0f;
    float m_shrinkRate = 0.0f;
};

} // namespace tav
