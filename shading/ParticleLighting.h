#pragma once

#include "shading/LightUniforms.h"
#include "shading/MaterialUniforms.h"

#include <memory>

namespace tav
{

class LightData;
class LightLimits;
class Material;

/// The 16 light uniforms the particle programs read, "numDirLights" to
/// "spotLightCosCutoffWidth" without the directional direction and the specular colours (the
/// particles take diffuse light only); the four left out stay at -1.
void LoadParticleLightLocations(LightUniforms& uniforms, const LightUniforms::LookUp& lookUp);

/// "ambientLightColor" (the scene's ambient times the material's), "emissiveLightColor" and
/// "matDiffuseColor" of a particle system's material; nothing for a system without one.
void UploadParticleMaterial(const MaterialUniforms& uniforms, const LightData& lights,
                            const std::shared_ptr<Material>& material);

/// Lights in world space, the shadow slots on their samplers' units with their texture matrices
/// as they stand (the points are world positions), then the material. After the table's
/// BindForDraw.
void UploadParticleLighting(LightUniforms& lightUniforms, const LightLimits& limits,
                            const MaterialUniforms& materialUniforms, const LightData& lights,
                            const std::shared_ptr<Material>& material, const SamplerTable& samplers);

/// When a shadow slot is enabled: waits until the shadow maps drawn so far are finished, as the
/// particle programs read them in their vertex stage (see ShadowMapFence).
void FinishShadowMapsForVertexStage(const LightData& lights);

/// Draws count indexed points of the vertex array alpha-blended, with depth writes off; blending
/// and depth writes are restored right after the draw.
void DrawBlendedParticlePoints(GLuint vertexArray, GLsizei count);

} // namespace tav
