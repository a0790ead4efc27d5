/*
 * Gathers the steps for lit particles: looking up light uniforms, uploading lights, shadow slots
 * and material, waiting for shadow maps, and drawing blended points. The locations have to be
 * loaded before UploadParticleLighting sends values through them, and the program must be bound by
 * then. The waiting and the drawing are separate calls that the caller has to place around its own
 * work.
 */
#include "shading/ParticleLighting.h"

#include "assets/Material.h"
#include "engine/Diagnostics.h"
#include "scene/LightData.h"
#include "shading/LightLimits.h"
#include "shading/ShadowMapFence.h"

namespace tav
{

// Fills just the members assigned below; the others in uniforms keep the value they had.
void LoadParticleLightLocations(LightUniforms& uniforms, const LightUniforms::LookUp& lookUp)
{
    uniforms.m_numDirLights = lookUp("numDirLights");
    uniforms.m_dirLightDiffuseColor = lookUp("dirLightDiffuseColor");
    uniforms.m_numPosLights = lookUp("numPosLights");
    uniforms.m_posLightPosition = lookUp("posLightPosition");
    uniforms.m_posLightDiffuseColor = lookUp("posLightDiffuseColor");
    uniforms.m_posLightLinearAttenuation = lookUp("posLightLinearAttenuation");
    uniforms.m_posLightQuadraticAttenuation = lookUp("posLightQuadraticAttenuation");
    uniforms.m_numSpotLights = lookUp("numSpotLights");
    uniforms.m_spotLightPosition = lookUp("spotLightPosition");
    uniforms.m_spotLightDiffuseColor = lookUp("spotLightDiffuseColor");
    uniforms.m_spotLightLinearAttenuation = lookUp("spotLightLinearAttenuation");
    uniforms.m_spotLightQuadraticAttenuation = lookUp("spotLightQuadraticAttenuation");
    uniforms.m_spotLightDirection = lookUp("spotLightDirection");
    uniforms.m_spotLightCosCutoff = lookUp("spotLightCosCutoff");
    uniforms.m_spotLightCosCutoffWidth = lookUp("spotLightCosCutoffWidth");
}

void UploadParticleMaterial(const MaterialUniforms& uniforms, const LightData& lights,
                            const std::shared_ptr<Material>& material)
{
    // Without a material nothing is sent, not even the ambient product, so the program keeps the
    // values it last received.
    if (!material)
        return;
    // The particle programs look specular and shininess up at -1: GL ignores those two.
    uniforms.Upload(lights, *material);
}

void UploadParticleLighting(LightUniforms& lightUniforms, const LightLimits& limits,
                            const MaterialUniforms& materialUniforms, const LightData& lights,
                            const std::shared_ptr<Material>& material, const SamplerTable& samplers)
{
    lightUniforms.UploadLightsInWorldSpace(lights, limits);
    lightUniforms.UploadShadowSlots(lights, samplers);
    lightUniforms.UploadShadowMatrices(lights, IDENTITY_MATRIX);
    UploadParticleMaterial(materialUniforms, lights, material);
}

void FinishShadowMapsForVertexStage(const LightData& lights)
{
    const ShadowSlot* spot0 = lights.GetSpotlightShadowFor(0);
    const ShadowSlot* spot1 = lights.GetSpotlightShadowFor(1);
    // One enabled slot is enough to wait. Light counts and limits are not consulted here, so a
    // slot set to 1 causes the wait even if its light is not drawn.
    if (lights.m_dirLightShadow.m_enabled == 1 || (spot0 && spot0->m_enabled == 1) || (spot1 && spot1->m_enabled == 1))
        ShadowMapFence::WaitUntilFinished();
}

void DrawBlendedParticlePoints(GLuint vertexArray, GLsizei count)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes off, a point cannot hide another one drawn later behind it; the depth test
    // itself is left as the caller set it.
    glDepthMask(GL_FALSE);

    glBindVertexArray(vertexArray);
    // The indices come from the element buffer recorded in the vertex array, and being 16-bit they
    // reach vertices 0 to 65535.
    glDrawElements(GL_POINTS, count, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);

    // Fixed values are set, not the earlier state: blending is off afterwards even if the caller
    // had it on. Depth writes must return, since a later depth clear would otherwise have no
    // effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace tav
