/*
 * Gives the expected positions and light values that the hallway tables compare with.
 */
#include "tests/support/HallwayRows.h"

#include "scene/GameObject.h"

#include <cmath>

namespace tav
{

glm::vec3 WorldPosition(const GameObject& object)
{
    return glm::vec3(const_cast<GameObject&>(object).GetTransform()[3]);
}

glm::vec3 DroneBob(double start, double t)
{
    // With start 0, t = 0.5 gives the top, 0.1, and t = 1.5 the bottom, -0.1: one bob takes two
    // seconds.
    return glm::vec3(0.0f, static_cast<float>(0.1 * std::sin((start + t) * 3.1415927)), 0.0f);
}

LightRow CeilingLightRow(const glm::vec3& position)
{
    return LightRow{glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.0f, 1.0f), position, 0.8f, 1.4f};
}

LightRow FlashLightRow()
{
    return LightRow{glm::vec3(0.6f, 0.0f, 0.0f), glm::vec3(0.0f, 0.6f, 0.0f), {}, 0.7f, 1.0f};
}

} // namespace tav
