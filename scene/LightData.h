#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>

namespace tav
{

class DirectionalLight;
class Lightsource;
class PositionalLight;
class Spotlight;
class ShadowCamera;

/// One shadow map handed to the lit shaders.
struct ShadowSlot
{
    int32_t m_enabled = 0;           ///< 1 when filled; shaders test for exactly 1
    glm::mat4 m_textureMatrix{1.0f}; ///< world to shadow-map coordinates
    GLuint m_depthTexture = 0;
    glm::vec2 m_texelSize{0.0f}; ///< 1 / width, 1 / height of the shadow map
    /// The light whose shadow camera filled the slot; none for a slot filled by hand.
    const Lightsource* m_light = nullptr;
    /// Near and far plane of that shadow camera (soft shadows turn map depths back into
    /// distances with them); the spotlights' own shadow setup for a slot filled by hand.
    glm::vec2 m_depthRange{3.0f, 100.0f};
    /// False for a filled slot whose light lights the draw in full: the map stays bound and the
    /// program variant is the shadowed one (no other program or draw state for the driver to
    /// compile), only the slot's "Enabled" uniform reads 0.
    bool m_shades = true;
    /// The sun's slot only: a point outside the map is lit rather than in shade (what a model in
    /// the start room, beyond the sun's box, receives there; LitModelPass::Sun::LitBeyondItsBox).
    /// The spot slots light what lies outside their maps in any case.
    bool m_litBeyond = false;
};

/// The lights of one frame for the lit shaders: an ambient colour, up to 8 lights of each kind
/// in flat arrays (each uploadable with one uniform-array call) and three shadow slots.
/// Shaders use the first entries, as many as they support.
///
/// Each spot slot names the light it was filled from, and shadows that light wherever it stands
/// in the spotlight list (GetSpotlightShadowFor), in whichever order the lights and the slots
/// were set. The lit programs draw one shadow map for each of the first two spotlights.
class LightData
{
public:
    static constexpr uint32_t MAX_LIGHTS = 8;

    LightData() = default;

    /// Each refuses a ninth light of its kind with a WARNING and changes nothing.
    void AddDirectionalLight(DirectionalLight* light);
    void AddPositionalLight(PositionalLight* light);
    void AddSpotlight(Spotlight* light);

    /// The directional slot from the light's first shadow camera.
    void SetDirectionalLightShadow(DirectionalLight* light);
    /// Spot slot 0 from the first shadow camera and, if there is a second, slot 1 from it. Both
    /// name this light; a program draws only the first for it.
    void SetSpotlightShadows(Spotlight* light);
    /// Spot slot 0 from the light's first shadow camera.
    void SetSpotlightShadow0(Spotlight* light);
    /// Spot slot 1 from the light's first shadow camera (a second spotlight's own).
    void SetSpotlightShadow1(Spotlight* light);

    /// The spot slot that shadows entry spotIndex of the spotlight list: the first slot that
    /// names that light, else slot spotIndex itself when it was filled by hand (its flag set, no
    /// light named). Null when no slot belongs to the entry.
    const ShadowSlot* GetSpotlightShadowFor(uint32_t spotIndex) const;

    uint32_t m_numDirLights = 0;
    uint32_t m_numPosLights = 0;
    uint32_t m_numSpotLights = 0;
    glm::vec3 m_ambientLightColor{0.0f};

    glm::vec3 m_dirLightDirection[MAX_LIGHTS] = {};
    glm::vec3 m_dirLightDiffuseColor[MAX_LIGHTS] = {};
    glm::vec3 m_dirLightSpecularColor[MAX_LIGHTS] = {};

    glm::vec3 m_posLightPosition[MAX_LIGHTS] = {};
    glm::vec3 m_posLightDiffuseColor[MAX_LIGHTS] = {};
    glm::vec3 m_posLightSpecularColor[MAX_LIGHTS] = {};
    float m_posLightLinearAttenuation[MAX_LIGHTS] = {};
    float m_posLightQuadraticAttenuation[MAX_LIGHTS] = {};

    glm::vec3 m_spotLightPosition[MAX_LIGHTS] = {};
    glm::vec3 m_spotLightDiffuseColor[MAX_LIGHTS] = {};
    glm::vec3 m_spotLightSpecularColor[MAX_LIGHTS] = {};
    float m_spotLightLinearAttenuation[MAX_LIGHTS] = {};
    float m_spotLightQuadraticAttenuation[MAX_LIGHTS] = {};
    glm::vec3 m_spotLightDirection[MAX_LIGHTS] = {};
    float m_spotLightCosCutoff[MAX_LIGHTS] = {};
    float m_spotLightCosCutoffWidth[MAX_LIGHTS] = {};
    /// The light of each spotlight entry, for linking the spot slots to their entries.
    const Spotlight* m_spotLights[MAX_LIGHTS] = {};

    ShadowSlot m_dirLightShadow; ///< "dirLightShadowEnabled", "dirLightShadowSampler", "dirLightTextureModelMatrix"
    ShadowSlot
        m_spotLightShadow0; ///< "spotLightShadow0Enabled", "spotLightShadow0Sampler", "spotLightTextureModelMatrix0"
    ShadowSlot
        m_spotLightShadow1; ///< "spotLightShadow1Enabled", "spotLightShadow1Sampler", "spotLightTextureModelMatrix1"

private:
    /// Fills a slot from a shadow camera; a missing camera or shadow map leaves it
    /// disabled with a WARNING.
    static void FillShadowSlot(ShadowSlot& slot, const Lightsource* light, ShadowCamera* camera, const char* what);
};

} // namespace tav
