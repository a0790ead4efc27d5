/*
 * Gathers a frame's lights into flat arrays and ties shadow maps to them. The Add methods copy
 * each light's world placement and colours at the time of the call, so a light moved afterwards is
 * not followed. The shadow setters go through FillShadowSlot, which records the source light in
 * the slot; GetSpotlightShadowFor later matches that pointer with the spotlight list, which is why
 * lights and slots may be set in either order.
 */
#include "scene/LightData.h"

#include "assets/RenderTexture.h"
#include "engine/Log.h"
#include "scene/DirectionalLight.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"

namespace tav
{

// Each array is uploaded with one glUniform3fv call, so its triples must be packed.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "light arrays must be packed float triples");

void LightData::AddDirectionalLight(DirectionalLight* light)
{
    if (light == nullptr)
    {
        LogWarning("Can't add a null directional light");
        return;
    }
    // The count is also the next free index, so this test keeps the writes below inside the
    // arrays; with 8 lights the last index used is 7.
    if (m_numDirLights >= MAX_LIGHTS)
    {
        LogWarning("Can't add the directional light, there are already %u directional lights, which is max.",
                   m_numDirLights);
        return;
    }
    uint32_t i = m_numDirLights;
    // Taken through the light's world matrix, so a light attached to a moving parent gives its
    // direction as of this call.
    m_dirLightDirection[i] = light->GetLookDirection();
    m_dirLightDiffuseColor[i] = light->m_diffuse;
    m_dirLightSpecularColor[i] = light->m_specular;
    ++m_numDirLights;
}

void LightData::AddPositionalLight(PositionalLight* light)
{
    if (light == nullptr)
    {
        LogWarning("Can't add a null positional light");
        return;
    }
    if (m_numPosLights >= MAX_LIGHTS)
    {
        LogWarning("Can't add the positional light, there are already %u positional lights, which is max.",
                   m_numPosLights);
        return;
    }
    uint32_t i = m_numPosLights;
    // Column 3 of the world matrix is its translation, here the light's position in world space.
    m_posLightPosition[i] = glm::vec3(light->GetTransform()[3]);
    m_posLightDiffuseColor[i] = light->m_diffuse;
    m_posLightSpecularColor[i] = light->m_specular;
    m_posLightLinearAttenuation[i] = light->m_linearAttenuation;
    m_posLightQuadraticAttenuation[i] = light->m_quadraticAttenuation;
    ++m_numPosLights;
}

void LightData::AddSpotlight(Spotlight* light)
{
    if (light == nullptr)
    {
        LogWarning("Can't add a null spotlight");
        return;
    }
    if (m_numSpotLights >= MAX_LIGHTS)
    {
        LogWarning("Can't add the spotlight, there are already %u spotlights, which is max.", m_numSpotLights);
        return;
    }
    uint32_t i = m_numSpotLights;
    m_spotLightPosition[i] = glm::vec3(light->GetTransform()[3]);
    m_spotLightDiffuseColor[i] = light->m_diffuse;
    m_spotLightSpecularColor[i] = light->m_specular;
    m_spotLightLinearAttenuation[i] = light->m_linearAttenuation;
    m_spotLightQuadraticAttenuation[i] = light->m_quadraticAttenuation;
    m_spotLightDirection[i] = light->GetLookDirection();
    m_spotLightCosCutoff[i] = light->m_cosCutoff;
    m_spotLightCosCutoffWidth[i] = light->m_cosCutoffWidth;
    // Only the pointer is kept, as the key by which GetSpotlightShadowFor finds the slot; it is
    // compared there and not followed.
    m_spotLights[i] = light;
    ++m_numSpotLights;
}

// Both checks come before the first write, so a refused call leaves the slot as it was. The
// setters turn a null light into a null camera, so that case ends in the first warning too.
void LightData::FillShadowSlot(ShadowSlot& slot, const Lightsource* light, ShadowCamera* camera, const char* what)
{
    // A slot whose map is missing stays disabled: binding texture 0 as a shadow map would
    // shadow everything, or nothing, depending on the driver.
    if (camera == nullptr)
    {
        LogWarning("%s: the light has no such shadow camera, the shadow slot stays disabled", what);
        return;
    }
    RenderTexture* target = camera->GetRenderTexture();
    if (target == nullptr)
    {
        LogWarning("%s: the shadow camera has no render texture, the shadow slot stays disabled", what);
        return;
    }
    slot.m_enabled = 1;
    slot.m_light = light;
    slot.m_depthRange = camera->GetDepthRange();
    slot.m_textureMatrix = camera->GetTextureMatrix();
    slot.m_depthTexture = camera->GetDepthTexture();
    // The size of one map texel in texture coordinates: a map 1000 wide and 500 high gives (0.001,
    // 0.002). The casts avoid an integer division, which would give 0 for sizes above 1.
    slot.m_texelSize =
        glm::vec2(1.0f / static_cast<float>(target->GetWidth()), 1.0f / static_cast<float>(target->GetHeight()));
}

void LightData::SetDirectionalLightShadow(DirectionalLight* light)
{
    FillShadowSlot(m_dirLightShadow, light, light != nullptr ? light->GetShadowCamera(0) : nullptr,
                   "LightData::SetDirectionalLightShadow");
}

void LightData::SetSpotlightShadows(Spotlight* light)
{
    FillShadowSlot(m_spotLightShadow0, light, light != nullptr ? light->GetShadowCamera(0) : nullptr,
                   "LightData::SetSpotlightShadows");
    // The count is tested first so that a light with a single shadow camera does not raise the
    // warning for a missing one.
    if (light != nullptr && light->GetShadowCameraCount() >= 2)
        FillShadowSlot(m_spotLightShadow1, light, light->GetShadowCamera(1), "LightData::SetSpotlightShadows");
}

void LightData::SetSpotlightShadow0(Spotlight* light)
{
    FillShadowSlot(m_spotLightShadow0, light, light != nullptr ? light->GetShadowCamera(0) : nullptr,
                   "LightData::SetSpotlightShadow0");
}

void LightData::SetSpotlightShadow1(Spotlight* light)
{
    // Camera 0 is meant here although the slot is number 1: the slot number belongs to the light
    // data, the camera number to the light.
    FillShadowSlot(m_spotLightShadow1, light, light != nullptr ? light->GetShadowCamera(0) : nullptr,
                   "LightData::SetSpotlightShadow1");
}

const ShadowSlot* LightData::GetSpotlightShadowFor(uint32_t spotIndex) const
{
    const ShadowSlot* const slots[2] = {&m_spotLightShadow0, &m_spotLightShadow1};
    // An index past the filled entries gives null and skips the search by light. MAX_LIGHTS is
    // tested as well because the count is a public field and could be set beyond the array.
    const Spotlight* light = spotIndex < m_numSpotLights && spotIndex < MAX_LIGHTS ? m_spotLights[spotIndex] : nullptr;
    if (light != nullptr)
        for (const ShadowSlot* slot : slots)
            if (slot->m_light == light)
                return slot;
    // A slot filled by hand names no light: it keeps to the entry of its own number.
    if (spotIndex < 2 && slots[spotIndex]->m_light == nullptr && slots[spotIndex]->m_enabled != 0)
        return slots[spotIndex];
    // Reached, for example, when the slot with the entry's number names another light. With lights
    // A and B listed, slot 0 filled from B and slot 1 empty, entry 1 gets slot 0 and entry 0 gets
    // null, so A does not take B's shadow.
    return nullptr;
}

} // namespace tav
