#pragma once

#include "shading/SamplerTable.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

namespace tav
{

class LightData;
class LightLimits;

/// The light and shadow uniforms every lit program shares: the 19 light arrays and counts, the
/// three shadow slots (enabled flag, sampler, texel size "pixelSize"/"pixelSize1"/"pixelSize2",
/// texture matrix), their lookup and their upload from a LightData.
class LightUniforms
{
public:
    /// Looks a uniform up (the owning shader's lookup, which warns about a missing name).
    using LookUp = SamplerTable::LookUp;

    /// The names, in lookup order.
    static const char* const LIGHT_NAMES[19];
    static const char* const SHADOW_NAMES[6];             ///< sampler, enabled per slot
    static const char* const SHADOW_MATRIX_NAMES[3];      ///< texture matrix per slot
    static const char* const SHADOW_PIXEL_SIZE_NAMES[3];  ///< texel size per slot
    static const char* const SHADOW_DEPTH_RANGE_NAMES[2]; ///< near and far plane per spot slot
    static const char* const SHADOW_DEPTH_NAMES[2];       ///< raw-depth sampler per spot slot
    static const char* const SUN_LIT_BEYOND_NAME;         ///< the sun's slot lights outside its map

    /// The 19 light uniforms, "numDirLights" to "spotLightCosCutoffWidth".
    void LoadLightLocations(const LookUp& lookUp);
    /// The six shadow-slot uniforms, "dirLightShadowSampler" to "spotLightShadow1Enabled": each
    /// slot's sampler is declared in the class's table on unit firstUnit + slot, reading kind
    /// (depth it compares against, or raw depth).
    void LoadShadowLocations(const LookUp& lookUp, SamplerTable& samplers, GLint firstUnit, SamplerTable::Kind kind);
    /// The three per-slot texture matrices ("dirLightTextureModelMatrix", ...).
    void LoadShadowMatrixLocations(const LookUp& lookUp);
    /// The three per-slot texel sizes ("pixelSize", "pixelSize1", "pixelSize2").
    void LoadPixelSizeLocations(const LookUp& lookUp);
    /// The spot slots' shadow-camera planes ("spotLightShadow0NearFar", "spotLightShadow1NearFar")
    /// of the programs that soften spot shadows; -1 without a message in the others.
    void LoadShadowDepthRangeLocations(GLuint program);
    /// "dirLightShadowLitBeyond", whether the sun lights what lies outside its map, of the
    /// Blinn-Phong surfaces' programs; -1 without a message where the compiler dropped it (a
    /// light variant decides it when it is built).
    void LoadSunLitBeyondLocation(GLuint program);
    /// The spot slots' raw-depth samplers ("spotLightShadow0DepthSampler", ...) of the programs
    /// whose shadow samplers compare, declared on units firstDepthUnit and firstDepthUnit + 1;
    /// looked up with a lookup that names no missing uniform, as a program with hard spot
    /// shadows does not read them.
    void LoadShadowDepthSamplerLocations(const LookUp& optionalLookUp, SamplerTable& samplers, GLint firstDepthUnit);

    /// Uploads counts and arrays, min(count, limit) of each kind, the first ones added. Positions
    /// are mapped by positionTransform, directions by directionTransform and, when
    /// normalizeDirections is set, brought to length 1.
    void UploadLights(const LightData& lights, const LightLimits& limits, const glm::mat4& positionTransform,
                      const glm::mat3& directionTransform, bool normalizeDirections);
    /// View space: positions by the view matrix, directions by its upper-left 3x3, normalised.
    void UploadLightsInViewSpace(const LightData& lights, const LightLimits& limits, const glm::mat4& view);
    /// World space: positions and directions as the LightData holds them.
    void UploadLightsInWorldSpace(const LightData& lights, const LightLimits& limits);

    /// Sets each slot's enabled flag, and for the sun's whether it lights what lies outside its
    /// map; a slot whose flag is exactly 1 gets its depth texture bound on its sampler's unit and
    /// its texel size (and for a spot slot its shadow camera's planes) uploaded. Called after the table's BindForDraw, which left the placeholder of the
    /// sampler's kind on the units of the slots that are off. The program's spot slot i receives
    /// the slot that belongs to spotlight entry i (LightData::GetSpotlightShadowFor).
    void UploadShadowSlots(const LightData& lights, const SamplerTable& samplers) const;
    /// The same for programs whose shadow samplers are comparison samplers (sampler2DShadow): the
    /// units of the enabled slots also get a sampler object that compares (GL_LEQUAL) with
    /// linear filtering, and a spot slot whose program reads raw depth gets its texture bound a
    /// second time on its raw-depth sampler's unit. The textures' own state stays as it is, so
    /// every other reader of the maps still sees depth. ReleaseShadowSamplers undoes the sampler
    /// bindings.
    void UploadComparedShadowSlots(const LightData& lights, const SamplerTable& samplers);
    /// Unbinds the sampler objects of the last UploadComparedShadowSlots, so that no later pass
    /// reading those units inherits them.
    void ReleaseShadowSamplers();
    /// The comparison sampler object (0 until the first compared upload).
    GLuint GetCompareSampler() const { return m_compareSampler.m_handle; }
    /// Per mesh: each enabled slot's texture matrix × model (world to shadow-map coordinates).
    void UploadShadowMatrices(const LightData& lights, const glm::mat4& model) const;

    /// The counts of the last upload (what the program was told).
    uint32_t GetUploadedDirCount() const { return m_uploaded[0]; }
    uint32_t GetUploadedPosCount() const { return m_uploaded[1]; }
    uint32_t GetUploadedSpotCount() const { return m_uploaded[2]; }

    /// Locations (public for the classes that set single ones themselves).
    GLint m_numDirLights = -1;
    GLint m_dirLightDirection = -1;
    GLint m_dirLightDiffuseColor = -1;
    GLint m_dirLightSpecularColor = -1;
    GLint m_numPosLights = -1;
    GLint m_posLightPosition = -1;
    GLint m_posLightDiffuseColor = -1;
    GLint m_posLightSpecularColor = -1;
    GLint m_posLightLinearAttenuation = -1;
    GLint m_posLightQuadraticAttenuation = -1;
    GLint m_numSpotLights = -1;
    GLint m_spotLightPosition = -1;
    GLint m_spotLightDiffuseColor = -1;
    GLint m_spotLightSpecularColor = -1;
    GLint m_spotLightLinearAttenuation = -1;
    GLint m_spotLightQuadraticAttenuation = -1;
    GLint m_spotLightDirection = -1;
    GLint m_spotLightCosCutoff = -1;
    GLint m_spotLightCosCutoffWidth = -1;
    SamplerTable::Slot m_shadowSampler[3];
    GLint m_shadowEnabled[3] = {-1, -1, -1};
    GLint m_shadowTextureMatrix[3] = {-1, -1, -1};
    GLint m_shadowPixelSize[3] = {-1, -1, -1};
    GLint m_shadowDepthRange[2] = {-1, -1};
    GLint m_sunLitBeyond = -1;
    SamplerTable::Slot m_shadowDepthSampler[2];

private:
    /// Transformed light positions and directions, rewritten by each upload.
    glm::vec3 m_dirDirections[8] = {};
    glm::vec3 m_posPositions[8] = {};
    glm::vec3 m_spotPositions[8] = {};
    glm::vec3 m_spotDirections[8] = {};
    uint32_t m_uploaded[3] = {0, 0, 0};
    /// Owner of a sampler object; makes LightUniforms move-only.
    struct SamplerObject
    {
        SamplerObject() = default;
        ~SamplerObject();
        SamplerObject(SamplerObject&& other) noexcept;
        SamplerObject& operator=(SamplerObject&& other) noexcept;
        GLuint m_handle = 0;
    };
    SamplerObject m_compareSampler;
    /// The units of the last compared upload that hold the sampler object (-1: none).
    GLint m_comparedUnits[3] = {-1, -1, -1};
};

} // namespace tav
