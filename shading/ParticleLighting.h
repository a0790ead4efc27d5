#pragma once

#include "shading/LightUniforms.h"

#include <memory>

namespace tav
{

class LightData;
class Material;

/// The 16 light uniforms the particle programs read, "numDirLights" to
/// "spotLightCosCutoffWidth" without the directional direction and the specular colours (the
/// particles take diffuse light only); the four left out stay at -1.
void LoadParticleLightLocations(LightUniforms& uniforms, const LightUniforms::LookUp& lookUp);

/// "ambientLightColor" (the scene's ambient times the material's), "emissiveLightColor" and
/// "matDiffuseColor" of a particle system's material; nothing for a system without one.
void UploadParticleMaterial(GLint ambient, GLint emissive, GLint diffuse, const LightData& lights,
                            const std::shared_ptr<Material>& material);

} // namespace tav
