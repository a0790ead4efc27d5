#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tav
{

class LightData;

/// One light of a typed light table, as a frame's LightData holds it: its colours and, where
/// the row gives them, its world position and attenuations.
struct LightRow
{
    LightRow(const glm::vec3& diffuse_, const glm::vec3& specular_, std::optional<glm::vec3> position_ = {},
             std::optional<float> linear_ = {}, std::optional<float> quadratic_ = {})
        : diffuse(diffuse_), specular(specular_), position(position_), linear(linear_), quadratic(quadratic_)
    {
    }

    glm::vec3 diffuse{0.0f};
    glm::vec3 specular{0.0f};
    std::optional<glm::vec3> position;
    std::optional<float> linear;
    std::optional<float> quadratic;
};

/// The lights of each kind in a LightData, in the order they were added.
struct LightTable
{
    glm::vec3 ambient{0.0f};
    std::vector<LightRow> directional;
    std::vector<LightRow> positional;
    std::vector<LightRow> spot;
    bool directionalShadow = false;
    bool spotShadow = false;
};

/// Expects a frame's lights to be the typed table: the ambient colour, each kind's lights in
/// order with their values, and which shadow slots are filled. Colours are compared within
/// colourTolerance (fades that step with the frames are a frame's step apart at most).
void ExpectLights(const LightData& lights, const LightTable& expected, const std::string& what,
                  float colourTolerance = 1e-4f);

} // namespace tav
