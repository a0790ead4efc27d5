/*
 * Moves light and shadow state from a LightData into the uniforms of the program that is current.
 * The Load methods run first and fill the locations and sampler slots; the Upload methods then
 * rely on them, with light vectors transformed into scratch arrays on the way. Shadow slots are
 * set after the table's BindForDraw, and the slot matrices once per mesh. A compared upload also
 * leaves a sampler object on texture units, which must be released after the draws.
 */
#include "shading/LightUniforms.h"

#include "scene/LightData.h"
#include "shading/LightLimits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tav
{

// The order is a contract: LoadLightLocations pairs entry i with its target i, and LightLimits
// tells the kinds apart by the counts sitting at 0, 4 and 10. Inserting or moving a name means
// changing both.
const char* const LightUniforms::LIGHT_NAMES[19] = {"numDirLights",
                                                    "dirLightDirection",
                                                    "dirLightDiffuseColor",
                                                    "dirLightSpecularColor",
                                                    "numPosLights",
                                                    "posLightPosition",
                                                    "posLightDiffuseColor",
                                                    "posLightSpecularColor",
                                                    "posLightLinearAttenuation",
                                                    "posLightQuadraticAttenuation",
                                                    "numSpotLights",
                                                    "spotLightPosition",
                                                    "spotLightDiffuseColor",
                                                    "spotLightSpecularColor",
                                                    "spotLightLinearAttenuation",
                                                    "spotLightQuadraticAttenuation",
                                                    "spotLightDirection",
                                                    "spotLightCosCutoff",
                                                    "spotLightCosCutoffWidth"};

// Slot s has its sampler at 2 * s and its flag at 2 * s + 1, so slot 2 uses entries 4 and 5.
const char* const LightUniforms::SHADOW_NAMES[6] = {"dirLightShadowSampler",   "dirLightShadowEnabled",
                                                    "spotLightShadow0Sampler", "spotLightShadow0Enabled",
                                                    "spotLightShadow1Sampler", "spotLightShadow1Enabled"};

const char* const LightUniforms::SHADOW_MATRIX_NAMES[3] = {"dirLightTextureModelMatrix", "spotLightTextureModelMatrix0",
                                                           "spotLightTextureModelMatrix1"};

const char* const LightUniforms::SHADOW_PIXEL_SIZE_NAMES[3] = {"pixelSize", "pixelSize1", "pixelSize2"};

// Spot slots only, so shadow index 1 reads entry 0 and index 2 reads entry 1; the depth samplers
// below follow the same shift.
const char* const LightUniforms::SHADOW_DEPTH_RANGE_NAMES[2] = {"spotLightShadow0NearFar", "spotLightShadow1NearFar"};

const char* const LightUniforms::SHADOW_DEPTH_NAMES[2] = {"spotLightShadow0DepthSampler",
                                                          "spotLightShadow1DepthSampler"};

const char* const LightUniforms::SUN_LIT_BEYOND_NAME = "dirLightShadowLitBeyond";

namespace
{

/// The slot a program's shadow uniforms of index receive: the directional slot, then the slots
/// that belong to spotlight entries 0 and 1 (the programs shadow entry i with their slot i + 1).
const ShadowSlot& Slot(const LightData& lights, int index)
{
    // Stands in for a spotlight entry without a shadow slot, so callers need no null check. It is
    // static because a reference to it is returned.
    static const ShadowSlot NONE;
    if (index == 0)
        return lights.m_dirLightShadow;
    const ShadowSlot* slot = lights.GetSpotlightShadowFor(static_cast<uint32_t>(index - 1));
    return slot != nullptr ? *slot : NONE;
}

// The 3x3 matrix carries no translation, so a direction is only turned or scaled. With normalize
// set, a result of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
glm::vec3 Direction(const glm::mat3& transform, const glm::vec3& direction, bool normalize)
{
    glm::vec3 d = transform * direction;
    if (!normalize)
        return d;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction stays zero rather than becoming NaN in the program.
    return length > 0.0f ? d * (1.0f / length) : d;
}

// The smallest bound wins: 3 stored lights under a limit of 1 give 1. MAX_LIGHTS applies as well
// because the limits are public fields that can be written without clamping.
uint32_t Count(uint32_t stored, uint32_t limit)
{
    return std::min({stored, limit, LightData::MAX_LIGHTS});
}

} // namespace

// Handle 0 means no object was ever created, so shaders that never compare make no GL call here.
// Otherwise the GL context must still be current.
LightUniforms::SamplerObject::~SamplerObject()
{
    if (m_handle != 0)
        glDeleteSamplers(1, &m_handle);
}

// The source is left with 0, so just one owner deletes the GL object.
LightUniforms::SamplerObject::SamplerObject(SamplerObject&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0u))
{
}

LightUniforms::SamplerObject& LightUniforms::SamplerObject::operator=(SamplerObject&& other) noexcept
{
    // Without this test, assigning an object to itself would delete the handle it goes on to keep.
    if (this != &other)
    {
        if (m_handle != 0)
            glDeleteSamplers(1, &m_handle);
        m_handle = std::exchange(other.m_handle, 0u);
    }
    return *this;
}

void LightUniforms::LoadLightLocations(const LookUp& lookUp)
{
    // Same order as LIGHT_NAMES, entry for entry; a swap would send one light property to
    // another's uniform without any error.
    GLint* targets[19] = {&m_numDirLights,
                          &m_dirLightDirection,
                          &m_dirLightDiffuseColor,
                          &m_dirLightSpecularColor,
                          &m_numPosLights,
                          &m_posLightPosition,
                          &m_posLightDiffuseColor,
                          &m_posLightSpecularColor,
                          &m_posLightLinearAttenuation,
                          &m_posLightQuadraticAttenuation,
                          &m_numSpotLights,
                          &m_spotLightPosition,
                          &m_spotLightDiffuseColor,
                          &m_spotLightSpecularColor,
                          &m_spotLightLinearAttenuation,
                          &m_spotLightQuadraticAttenuation,
                          &m_spotLightDirection,
                          &m_spotLightCosCutoff,
                          &m_spotLightCosCutoffWidth};
    for (int i = 0; i < 19; ++i)
        *targets[i] = lookUp(LIGHT_NAMES[i]);
}

void LightUniforms::LoadShadowLocations(const LookUp& lookUp, SamplerTable& samplers, GLint firstUnit,
                                        SamplerTable::Kind kind)
{
    for (int slot = 0; slot < 3; ++slot)
    {
        const char* sampler = SHADOW_NAMES[2 * slot];
        // The slots take consecutive units: with firstUnit 4 the directional map is on 4 and the
        // two spot maps are on 5 and 6.
        m_shadowSampler[slot] = samplers.Declare(sampler, firstUnit + slot, kind, lookUp);
        m_shadowEnabled[slot] = lookUp(SHADOW_NAMES[2 * slot + 1]);
    }
}

void LightUniforms::LoadShadowMatrixLocations(const LookUp& lookUp)
{
    for (int slot = 0; slot < 3; ++slot)
        m_shadowTextureMatrix[slot] = lookUp(SHADOW_MATRIX_NAMES[slot]);
}

void LightUniforms::LoadPixelSizeLocations(const LookUp& lookUp)
{
    for (int slot = 0; slot < 3; ++slot)
        m_shadowPixelSize[slot] = lookUp(SHADOW_PIXEL_SIZE_NAMES[slot]);
}

void LightUniforms::LoadShadowDepthRangeLocations(GLuint program)
{
    // Looked up without the missing-uniform WARNING: programs that keep spot shadows hard never
    // read the planes, and the compiler drops them there.
    for (int slot = 0; slot < 2; ++slot)
        m_shadowDepthRange[slot] = glGetUniformLocation(program, SHADOW_DEPTH_RANGE_NAMES[slot]);
}

void LightUniforms::LoadSunLitBeyondLocation(GLuint program)
{
    m_sunLitBeyond = glGetUniformLocation(program, SUN_LIT_BEYOND_NAME);
}

void LightUniforms::LoadShadowDepthSamplerLocations(const LookUp& optionalLookUp, SamplerTable& samplers,
                                                    GLint firstDepthUnit)
{
    for (int slot = 0; slot < 2; ++slot)
        m_shadowDepthSampler[slot] = samplers.Declare(SHADOW_DEPTH_NAMES[slot], firstDepthUnit + slot,
                                                      SamplerTable::Kind::Depth, optionalLookUp);
}

// The program must be current, since glUniform calls write to the bound one. The scratch arrays
// are overwritten on each call, which is fine because GL copies the values before returning.
void LightUniforms::UploadLights(const LightData& lights, const LightLimits& limits, const glm::mat4& positionTransform,
                                 const glm::mat3& directionTransform, bool normalizeDirections)
{
    const uint32_t nd = Count(lights.m_numDirLights, limits.m_maxDirLights);
    const uint32_t np = Count(lights.m_numPosLights, limits.m_maxPosLights);
    const uint32_t ns = Count(lights.m_numSpotLights, limits.m_maxSpotLights);
    m_uploaded[0] = nd;
    m_uploaded[1] = np;
    m_uploaded[2] = ns;

    // The counts are sent even when zero: uniforms keep their values between draws, so a skipped
    // count would leave the previous draw's lights switched on.
    glUniform1ui(m_numDirLights, nd);
    glUniform1ui(m_numPosLights, np);
    glUniform1ui(m_numSpotLights, ns);

    if (nd > 0)
    {
        for (uint32_t i = 0; i < nd; ++i)
            m_dirDirections[i] = Direction(directionTransform, lights.m_dirLightDirection[i], normalizeDirections);
        glUniform3fv(m_dirLightDirection, nd, &m_dirDirections[0].x);
        glUniform3fv(m_dirLightDiffuseColor, nd, &lights.m_dirLightDiffuseColor[0].x);
        glUniform3fv(m_dirLightSpecularColor, nd, &lights.m_dirLightSpecularColor[0].x);
    }
    if (np > 0)
    {
        // The w of 1 lets the translation act: a light at (1, 2, 3) under a view that shifts by
        // (0, 0, -5) lands at (1, 2, -2).
        for (uint32_t i = 0; i < np; ++i)
            m_posPositions[i] = glm::vec3(positionTransform * glm::vec4(lights.m_posLightPosition[i], 1.0f));
        glUniform3fv(m_posLightPosition, np, &m_posPositions[0].x);
        glUniform3fv(m_posLightDiffuseColor, np, &lights.m_posLightDiffuseColor[0].x);
        glUniform3fv(m_posLightSpecularColor, np, &lights.m_posLightSpecularColor[0].x);
        glUniform1fv(m_posLightLinearAttenuation, np, lights.m_posLightLinearAttenuation);
        glUniform1fv(m_posLightQuadraticAttenuation, np, lights.m_posLightQuadraticAttenuation);
    }
    if (ns > 0)
    {
        for (uint32_t i = 0; i < ns; ++i)
        {
            m_spotPositions[i] = glm::vec3(positionTransform * glm::vec4(lights.m_spotLightPosition[i], 1.0f));
            m_spotDirections[i] = Direction(directionTransform, lights.m_spotLightDirection[i], normalizeDirections);
        }
        glUniform3fv(m_spotLightPosition, ns, &m_spotPositions[0].x);
        glUniform3fv(m_spotLightDiffuseColor, ns, &lights.m_spotLightDiffuseColor[0].x);
        glUniform3fv(m_spotLightSpecularColor, ns, &lights.m_spotLightSpecularColor[0].x);
        glUniform1fv(m_spotLightLinearAttenuation, ns, lights.m_spotLightLinearAttenuation);
        glUniform1fv(m_spotLightQuadraticAttenuation, ns, lights.m_spotLightQuadraticAttenuation);
        glUniform3fv(m_spotLightDirection, ns, &m_spotDirections[0].x);
        glUniform1fv(m_spotLightCosCutoff, ns, lights.m_spotLightCosCutoff);
        glUniform1fv(m_spotLightCosCutoffWidth, ns, lights.m_spotLightCosCutoffWidth);
    }
}

void LightUniforms::UploadLightsInViewSpace(const LightData& lights, const LightLimits& limits, const glm::mat4& view)
{
    // Normalising keeps the directions at length 1 even if the view matrix contains a scale.
    UploadLights(lights, limits, view, glm::mat3(view), true);
}

void LightUniforms::UploadLightsInWorldSpace(const LightData& lights, const LightLimits& limits)
{
    UploadLights(lights, limits, glm::mat4(1.0f), glm::mat3(1.0f), false);
}

void LightUniforms::UploadShadowSlots(const LightData& lights, const SamplerTable& samplers) const
{
    for (int index = 0; index < 3; ++index)
    {
        const ShadowSlot& slot = Slot(lights, index);
        // A slot that does not shade is reported as off, yet the test below looks at m_enabled
        // alone, so its map is still bound and its sizes uploaded.
        glUniform1i(m_shadowEnabled[index], slot.m_shades ? slot.m_enabled : 0);
        // Sent before the early continue, so that a sun slot that is off resets the flag to 0
        // instead of keeping an earlier draw's 1.
        if (index == 0 && m_sunLitBeyond >= 0)
            glUniform1i(m_sunLitBeyond, slot.m_enabled == 1 && slot.m_litBeyond ? 1 : 0);
        // A slot that is off keeps the placeholder the draw began with: the program is compiled
        // for what its units hold, whether it reads them or not.
        if (slot.m_enabled != 1)
            continue;
        samplers.Bind(m_shadowSampler[index], slot.m_depthTexture);
        glUniform2fv(m_shadowPixelSize[index], 1, &slot.m_texelSize.x);
        if (index > 0)
            glUniform2fv(m_shadowDepthRange[index - 1], 1, &slot.m_depthRange.x);
    }
}

// Call ReleaseShadowSamplers between two compared uploads: the record of units is overwritten here
// without unbinding anything, so a slot that has since been turned off would keep its sampler
// object.
void LightUniforms::UploadComparedShadowSlots(const LightData& lights, const SamplerTable& samplers)
{
    UploadShadowSlots(lights, samplers);
    for (int index = 0; index < 3; ++index)
    {
        // Cleared before either continue, so a slot that is skipped leaves no unit for the release
        // to act on.
        m_comparedUnits[index] = -1;
        const ShadowSlot& slot = Slot(lights, index);
        if (slot.m_enabled != 1)
            continue;
        // The same texture sits on two units: the shadow unit compares through the sampler object,
        // while this one gets no sampler object here and can deliver stored depths.
        if (index > 0)
            samplers.Bind(m_shadowDepthSampler[index - 1], slot.m_depthTexture);
        const GLint unit = samplers.UnitOf(m_shadowSampler[index]);
        if (unit < 0)
            continue;
        // A reference to the owner's handle, so the object made below is created once, reused by
        // later uploads and slots, and deleted with this LightUniforms.
        GLuint& sampler = m_compareSampler.m_handle;
        if (sampler == 0)
        {
            glGenSamplers(1, &sampler);
            // A lookup now returns the result of reference <= stored depth: against a stored 0.5,
            // a reference of 0.4 passes and 0.6 fails. Linear filtering then blends the results of
            // neighbouring texels, not their depths.
            glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        m_comparedUnits[index] = unit;
        // The binding belongs to the texture unit, not to the program or texture, and overrides
        // the texture's own filter, wrap and compare state until it is removed.
        glBindSampler(static_cast<GLuint>(unit), sampler);
    }
}

// Call it after the last draw that needs the comparison. Sampler 0 gives the unit back to its
// texture's own parameters; a second call finds only -1 and does nothing.
void LightUniforms::ReleaseShadowSamplers()
{
    for (GLint& unit : m_comparedUnits)
    {
        if (unit >= 0)
            glBindSampler(static_cast<GLuint>(unit), 0);
        unit = -1;
    }
}

void LightUniforms::UploadShadowMatrices(const LightData& lights, const glm::mat4& model) const
{
    for (int index = 0; index < 3; ++index)
    {
        const ShadowSlot& slot = Slot(lights, index);
        if (slot.m_enabled != 1)
            continue;
        // The model matrix acts first, taking a vertex to world space, and the slot's matrix then
        // takes it to the map; the order cannot be swapped. Since model differs per mesh, the
        // product has to be uploaded again before each draw.
        const glm::mat4 matrix = slot.m_textureMatrix * model;
        glUniformMatrix4fv(m_shadowTextureMatrix[index], 1, GL_FALSE, &matrix[0][0]);
    }
}

} // namespace tav
