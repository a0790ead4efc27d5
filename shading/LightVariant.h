#pragma once

#include "assets/Shader.h"
#include "shading/LightLimits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

class LightData;

/// What a lit program's light variant is compiled for: the light counts a draw uploads (after the
/// program's limits) and which of the three shadow slots it shades with. The variant loops over
/// exactly those lights and leaves out the shadow lookups of the slots not in use; it computes what
/// the generic program computes for the same uploads.
struct LightVariant
{
    uint32_t dirLights = 0;
    uint32_t posLights = 0;
    uint32_t spotLights = 0;
    bool dirShadow = false;   ///< slot 0, read by directional light 0
    bool spotShadow0 = false; ///< slot 1, read by spotlight entry 0
    bool spotShadow1 = false; ///< slot 2, read by spotlight entry 1
    /// A skinned program's variant that draws posed vertices (MeshShader::PRESKINNED_DEFINE).
    bool preSkinned = false;

    /// The counts UploadLights sends with these limits; a slot counts when its enabled flag is
    /// exactly 1 and the light that reads it is drawn.
    static LightVariant For(const LightData& lights, const LightLimits& limits);

    /// The "#define" lines the program's GLSL reads (NUM_DIR_LIGHTS, ..., SPOT_SHADOW1_ENABLED, and
    /// PRESKINNED for a pre-skinned variant). How the sun's slot shades (in full, not at all, or
    /// lighting what lies outside its map) is its uniforms', not the variant's.
    std::string Defines() const;

    /// Gives limits exactly these counts, so that the variant uploads what it was compiled for.
    void ApplyTo(LightLimits& limits) const;

    /// The variant of program for these lights, built at the first request; null when variants
    /// are off or this one could not be built.
    template <class T> T* Find(T& program) const
    {
        if (!Shader::VariantsEnabled())
            return nullptr;
        return dynamic_cast<T*>(program.GetVariant(Defines()));
    }
    /// The same, bound (when there is none, the program draws itself, as it is bound).
    template <class T> T* Select(T& program) const
    {
        T* variant = Find(program);
        if (variant)
            variant->Bind();
        return variant;
    }

    /// Builds the variants of program that draws with each of these light lists select under
    /// these limits (pre-skinned ones for a program that draws posed vertices).
    static void Prepare(Shader& program, const LightLimits& limits, const std::vector<LightData>& lightLists,
                        bool preSkinned = false);
};

} // namespace tav
