#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class Texture;

/// The surface record of one drawable mesh: four optional textures, five colours and six
/// scalar parameters. Always held by shared ownership.
class Material
{
public:
    /// Textures empty, colours zero, reflectivity, opacity and bump scaling 1, all else 0.
    Material();
    /// A copy of the source that shares its texture objects; independent from then on. An empty
    /// source gives a default material.
    explicit Material(const std::shared_ptr<Material>& source);
    ~Material();

    std::shared_ptr<Texture> m_diffuseTexture;
    std::shared_ptr<Texture> m_opacityTexture;
    std::shared_ptr<Texture> m_normalTexture;
    std::shared_ptr<Texture> m_lightmapTexture;

    glm::vec4 m_diffuseColor = glm::vec4(0.0f);
    glm::vec4 m_specularColor = glm::vec4(0.0f);
    glm::vec3 m_ambientColor = glm::vec3(0.0f);
    glm::vec3 m_emissiveColor = glm::vec3(0.0f);
    glm::vec4 m_transparentColor = glm::vec4(0.0f);

    float m_shininess = 0.0f;
    float m_reflectivity = 1.0f;
    float m_opacity = 1.0f;
    float m_bumpScaling = 1.0f;
    float m_refractionIndex = 0.0f;
    float m_shadowBias = 0.0f;
};

} // namespace tav
