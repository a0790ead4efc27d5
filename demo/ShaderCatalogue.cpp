/*
 * Holds the demo's shader programs as tables and loads them into the ResourceManager. One table
 * gives each program's name, stage files, class and, for reduced programs, light limits; a second
 * gives the defines and shared chunks a stage file is joined with; a third fixes each chunk's
 * number. LoadCatalogueShaderPrograms walks the first table, builds, registers and then limits
 * each program, while ReadCatalogueStage uses the other two to put a stage's text together. The
 * tables refer to each other by file name, so a renamed file has to change in each of them.
 */
#include "demo/ShaderCatalogue.h"

#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "assets/ShaderComposition.h"
#include "demo/SceneBase.h"
#include "engine/Log.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongNormalMapAnimationShader.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"
#include "shading/BloodSplatterShader.h"
#include "shading/BlurH.h"
#include "shading/BlurV.h"
#include "shading/CoordinateCrossShader.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/CubeMapCreatorAniShader.h"
#include "shading/CubeMapCreatorShader.h"
#include "shading/DOFandHeatShader.h"
#include "shading/DebugTextureShader.h"
#include "shading/DofShader.h"
#include "shading/DustParticleShader.h"
#include "shading/FadeToBlack.h"
#include "shading/GlasBlinnPhongShader.h"
#include "shading/GodRayShader.h"
#include "shading/HeatDistortionShader.h"
#include "shading/NormalLinearDepthAniShader.h"
#include "shading/NormalLinearDepthShader.h"
#include "shading/OmniShadowShader.h"
#include "shading/ReflectionShader.h"
#include "shading/ScreenPlaneShader.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/SimpleNormalShader.h"
#include "shading/SkyboxShader.h"
#include "shading/SmokeParticleShader.h"
#include "shading/SpecularWindowShader.h"
#include "shading/SsaoShader.h"
#include "shading/TextShader.h"
#include "shading/WindowShader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tav
{

namespace
{

// Ends in a slash because file names are appended to it directly, as in "shader/" + "text.vert".
// It is a std::string built during static initialisation, so the catalogue must not be loaded from
// another file's static initialiser, which might run earlier.
const std::string SHADER_FOLDER = "shader/";

template <class T>
std::shared_ptr<Shader> Build(const std::string& name, const std::string& vertex, const std::string& fragment,
                              const std::string* geometry)
{
    // T, the shader class to create, is the only thing that differs between the instances. Their
    // parameters are the same, so a table row can hold &Build<T> and the loader can call it
    // without knowing the class. A null geometry pointer means the program has no geometry stage.
    return LoadCatalogueStages<T>(name, SHADER_FOLDER, vertex, fragment, geometry);
}

// The shared chunks. A lit surface's fragment stage joins the lights, the shadow lookup and the
// Blinn-Phong lighting, its vertex stage the shadow coordinates; a particle program's vertex
// stage joins the particles' lighting, which looks the same maps up as raw depth. A skinned
// mesh's vertex stage joins the bone inputs and their blend.
const char* const BLINN_PHONG_LIGHTS = "blinnPhongLights.glsl";
const char* const SHADOW_LOOKUP = "shadowLookup.glsl";
const char* const BLINN_PHONG_LIGHTING = "blinnPhongLighting.glsl";
const char* const SHADOW_COORDINATES = "shadowCoordinates.glsl";
const char* const SKINNING = "skinning.glsl";
const char* const PARTICLE_LIGHTING = "particleLighting.glsl";
// The normal-mapped surface, the same in the full and the reduced programs: its inputs,
// material and main (after the lighting it calls).
const char* const NORMAL_MAPPED_SURFACE = "normalMappedSurface.glsl";
// The cube-map captures' geometry stages join the face matrices and the test that keeps a
// triangle from the faces it cannot be seen in.
const char* const CUBE_FACE_CULLING = "cubeFaceCulling.glsl";
// The stages the full and the reduced programs share whole: the reduced program differs in its
// light arrays and limits alone, so each stage's text is written once and each of the two files
// joins it last, after the shared sources it calls. The vertex stages of the static and the
// skinned meshes are one text too, the skinned ones built with SKINNED defined.
const char* const BLINN_PHONG_SURFACE = "blinnPhongSurface.glsl";
const char* const BLINN_PHONG_VERTEX = "blinnPhongVertex.glsl";
const char* const NORMAL_MAPPED_VERTEX = "normalMappedVertex.glsl";
const char* const DUST_PARTICLE_VERTEX = "dustParticleVertex.glsl";
const char* const DUST_PARTICLE_GEOMETRY = "dustParticleGeometry.glsl";
const char* const DUST_PARTICLE_FRAGMENT = "dustParticleFragment.glsl";
const char* const SMOKE_PARTICLE_VERTEX = "smokeParticleVertex.glsl";
const char* const SMOKE_PARTICLE_GEOMETRY = "smokeParticleGeometry.glsl";
const char* const SMOKE_PARTICLE_FRAGMENT = "smokeParticleFragment.glsl";
// The same between the captures of static and of skinned meshes.
const char* const CUBE_CAPTURE_GEOMETRY = "cubeCaptureGeometry.glsl";
const char* const CUBE_CAPTURE_FRAGMENT = "cubeCaptureFragment.glsl";
// The SSAO term's blur, which the horizontal and the vertical pass run along their axes.
const char* const DEPTH_AWARE_BLUR = "depthAwareBlur.glsl";

/// What a skinned mesh's lit vertex stage is built with.
const char* const SKINNED = "#define SKINNED\n";

/// A float as a GLSL float literal that reads back as the same float.
std::string FloatLiteral(float value)
{
    // The longest finite result has 15 characters, such as -1.23456789e+38, so 32 leaves ample
    // room for it and the terminator.
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so reading the text back
    // gives the same value: 0.1f is written as 0.100000001. The cast only spells out the promotion
    // to double that a variadic call makes anyway.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    std::string literal = text;
    // %g drops a trailing point, so 1000.0f prints as "1000", which GLSL would read as an int, and
    // a division of two such defines would then be an integer division. Adding ".0" gives
    // "1000.0". Text that already has a point or an exponent, such as "0.5" or "1e+10", is a float
    // literal as it stands.
    if (literal.find_first_of(".eE") == std::string::npos)
        literal += ".0";
    return literal;
}

/// The defines of a Blinn-Phong surface's light arrays (each kind's size); a reduced program also
/// filters its spot shadows with a fixed kernel.
std::string LightArrays(int dir, int pos, int spot, bool fixedKernelSpotShadows)
{
    // Each define ends in its own newline because a preprocessor directive runs to the end of its
    // line. LightArrays(1, 3, 3, true) gives MAX_DIR_LIGHTS 1, MAX_POS_LIGHTS 3 and
    // MAX_SPOT_LIGHTS 3 on three lines, then FIXED_KERNEL_SPOT_SHADOWS on a fourth.
    std::string defines = "#define MAX_DIR_LIGHTS " + std::to_string(dir) + "\n#define MAX_POS_LIGHTS " +
                          std::to_string(pos) + "\n#define MAX_SPOT_LIGHTS " + std::to_string(spot) + "\n";
    if (fixedKernelSpotShadows)
        defines += "#define FIXED_KERNEL_SPOT_SHADOWS\n";
    return defines;
}

/// A lit surface's fragment stage.
CatalogueStage LitSurface(const char* file, const std::string& lightArrays)
{
    // The order counts, since GLSL needs a name declared before it is used: the lighting comes
    // after the lights and the shadow lookup it builds on. TexturedSurface and NormalMappedSurface
    // append to this list, so what they add can call all three.
    return CatalogueStage{file, lightArrays, {BLINN_PHONG_LIGHTS, SHADOW_LOOKUP, BLINN_PHONG_LIGHTING}};
}

/// The textured lit surface's fragment stage: the lit surface and the shared textured one.
CatalogueStage TexturedSurface(const char* file, const std::string& lightArrays)
{
    CatalogueStage stage = LitSurface(file, lightArrays);
    // Goes last because the shared surface text calls the lighting joined before it.
    stage.chunks.push_back(BLINN_PHONG_SURFACE);
    return stage;
}

/// A normal-mapped lit surface's fragment stage: the lit surface and the shared normal-mapped one.
CatalogueStage NormalMappedSurface(const char* file, const std::string& lightArrays)
{
    // Differs from TexturedSurface only in the chunk that closes the list; a change to the chunks
    // in LitSurface reaches both kinds of surface.
    CatalogueStage stage = LitSurface(file, lightArrays);
    stage.chunks.push_back(NORMAL_MAPPED_SURFACE);
    return stage;
}

template <class T> bool SetLimits(Shader& shader, uint32_t dir, uint32_t pos, uint32_t spot)
{
    // The loader holds only a Shader reference, and SetLightLimits is called on the concrete
    // class, so the type is recovered at run time. The pointer form of dynamic_cast gives null for
    // an object that is not a T, which is then left untouched and reported as false.
    T* typed = dynamic_cast<T*>(&shader);
    if (!typed)
        return false;
    typed->SetLightLimits(dir, pos, spot);
    return true;
}

/// A program with the class defaults.
template <class T>
CatalogueShaderProgram Program(const char* name, const char* vertex, const char* fragment,
                               const char* geometry = nullptr)
{
    // Gives no SetLimits<T> and no limits, so those members take the struct's own defaults, and
    // the loader moves on to the next row once such a program is registered.
    return CatalogueShaderProgram{name, vertex, fragment, geometry, &Build<T>};
}

/// A reduced program: its light limits are lowered once it is registered.
template <class T>
CatalogueShaderProgram Reduced(const char* name, const char* vertex, const char* fragment, const char* geometry,
                               uint32_t dir, uint32_t pos, uint32_t spot)
{
    // Build and SetLimits are instantiated with the same T, so the cast in SetLimits matches the
    // class that Build asked for. The limits are given as directional, positional, spot, the order
    // in which SetLightLimits takes them. Geometry has no default here because the limits follow
    // it, so rows without that stage pass nullptr.
    return CatalogueShaderProgram{name, vertex, fragment, geometry, &Build<T>, &SetLimits<T>, dir, pos, spot};
}

} // namespace

const std::vector<CatalogueShaderProgram>& CatalogueShaderPrograms()
{
    // Built on the first call and unchanged afterwards, so the returned reference stays valid. The
    // first string is the name the program is registered and fetched under, so no two rows may
    // share one. Stage files may be shared: "blinnphong" and "blinnphong animation" both use
    // blinnphong.frag, and both blurs use Blur.vert. A reduced row's limits must fit the arrays
    // its fragment stage is built with: 0, 3, 3 goes with LightArrays(1, 3, 3, true), where the
    // directional array keeps one element because GLSL has no arrays of size zero.
    static const std::vector<CatalogueShaderProgram> programs = {
        Program<BlinnPhongShader>("blinnphong", "blinnphong.vert", "blinnphong.frag"),
        Program<BlinnPhongAnimationShader>("blinnphong animation", "blinnphong_animation.vert", "blinnphong.frag"),
        Program<BlinnPhongNormalMapShader>("blinnphong nm", "blinnphong_normalmap.vert", "blinnphong_normalmap.frag"),
        Program<BlinnPhongNormalMapAnimationShader>("blinnphong nm animation", "blinnphong_normalmap_animation.vert",
                                                    "blinnphong_normalmap.frag"),
        Reduced<BlinnPhongShader>("blinnphong ex", "blinnphongEx.vert", "blinnphongEx.frag", nullptr, 0, 3, 3),
        Reduced<BlinnPhongAnimationShader>("blinnphong animation ex", "blinnphong_animationEx.vert",
                                           "blinnphongEx.frag", nullptr, 0, 3, 3),
        Reduced<BlinnPhongNormalMapShader>("blinnphong nm ex", "blinnphong_normalmapExSHEIT.vert",
                                           "blinnphong_normalmapExSHEIT.frag", nullptr, 0, 3, 3),
        Reduced<BlinnPhongNormalMapAnimationShader>("blinnphong nm animation ex",
                                                    "blinnphong_normalmap_animationEx.vert",
                                                    "blinnphong_normalmapEx.frag", nullptr, 0, 3, 3),
        Program<NormalLinearDepthShader>("normalLinearDepth", "NormalLinearDepth.vert", "NormalLinearDepth.frag"),
        Program<NormalLinearDepthAniShader>("normalLinearDepth animation", "NormalLinearDepthAni.vert",
                                            "NormalLinearDepthAni.frag"),
        Program<SimpleColorShader>("simpleColor", "simpleColor.vert", "simpleColor.frag"),
        Program<SimpleColorAnimationShader>("simple color animation", "simpleColor_animation.vert",
                                            "simpleColor_animation.frag"),
        Program<DebugTextureShader>("debugTexture", "DebugTexture.vert", "DebugTexture.frag"),
        Program<DofShader>("dof", "Dof.vert", "Dof.frag"),
        Program<TextShader>("text", "text.vert", "text.frag"),
        Program<SsaoShader>("ssao", "ssao.vert", "ssao.frag"),
        Program<OmniShadowShader>("omniShadowMap", "omniShadow.vert", "omniShadow.frag", "omniShadow.geom"),
        Program<CubeMapCreatorShader>("cube map creator", "cubeMapCreator.vert", "cubeMapCreator.frag",
                                      "cubeMapCreator.geom"),
        Program<CubeMapBlinnPhong>("cube map blinn", "cubeMapCreatorBlinn.vert", "cubeMapCreatorBlinn.frag",
                                   "cubeMapCreatorBlinn.geom"),
        Program<CubeMapCreatorAniShader>("cube map creator animation", "cubeMapCreatorAni.vert",
                                         "cubeMapCreatorAni.frag", "cubeMapCreatorAni.geom"),
        Program<ReflectionShader>("reflection", "reflection.vert", "reflection.frag"),
        Program<SkyboxShader>("skybox", "skybox.vert", "skybox.frag"),
        Program<DustParticleShader>("dust particles", "dustParticle.vert", "dustParticle.frag", "dustParticle.geom"),
        Program<SmokeParticleShader>("smoke particles", "smokeParticle.vert", "smokeParticle.frag",
                                     "smokeParticle.geom"),
        Reduced<DustParticleShader>("dust particles ex", "dustParticleEx.vert", "dustParticleEx.frag",
                                    "dustParticleEx.geom", 0, 3, 2),
        Reduced<SmokeParticleShader>("smoke particles ex", "smokeParticleEx.vert", "smokeParticleEx.frag",
                                     "smokeParticleEx.geom", 0, 3, 2),
        Program<CoordinateCrossShader>("coordinate cross", "coordinateCross.vert", "coordinateCross.frag",
                                       "coordinateCross.geom"),
        Program<GodRayShader>("godRay", "godray.vert", "godray.frag"),
        Program<GlasBlinnPhongShader>("glasBlinnPhong", "GlasBlinnPhong.vert", "GlasBlinnPhong.frag"),
        Program<BloodSplatterShader>("bloodSplatter", "BloodSplatter.vert", "BloodSplatter.frag"),
        Program<ScreenPlaneShader>("screen plane", "screenPlane.vert", "screenPlane.frag"),
        Program<WindowShader>("window", "window.vert", "window.frag"),
        Program<SpecularWindowShader>("specular window", "specular_window.vert", "specular_window.frag"),
        Program<FadeToBlack>("fadeToBlack", "fadeToBlack.vert", "fadeToBlack.frag"),
        Program<BlurH>("blurH", "Blur.vert", "BlurH.frag"),
        Program<BlurV>("blurV", "Blur.vert", "BlurV.frag"),
        Program<HeatDistortionShader>("heat distortion", "heatDistortion.vert", "heatDistortion.frag"),
        Program<SimpleNormalShader>("simpleNormal", "simpleNormal.vert", "simpleNormal.frag"),
        Program<DOFandHeatShader>("dof and heat", "DOFandHEAT.vert", "DOFandHEAT.frag"),
    };
    return programs;
}

const std::vector<const char*>& CatalogueShaderChunks()
{
    // A chunk's place in this list decides its number in ReadCatalogueStage, counted from 1:
    // blinnPhongLights.glsl is 1, blinnPhongSurface.glsl 9 and depthAwareBlur.glsl 20. It does not
    // decide the order of joining, which each stage's own list gives. A new chunk has to be
    // entered here as well as in its stages; adding it at the end leaves the other numbers as they
    // are.
    static const std::vector<const char*> chunks = {
        BLINN_PHONG_LIGHTS,      SHADOW_LOOKUP,           BLINN_PHONG_LIGHTING,
        NORMAL_MAPPED_SURFACE,   SHADOW_COORDINATES,      SKINNING,
        PARTICLE_LIGHTING,       CUBE_FACE_CULLING,       BLINN_PHONG_SURFACE,
        BLINN_PHONG_VERTEX,      NORMAL_MAPPED_VERTEX,    DUST_PARTICLE_VERTEX,
        DUST_PARTICLE_GEOMETRY,  DUST_PARTICLE_FRAGMENT,  SMOKE_PARTICLE_VERTEX,
        SMOKE_PARTICLE_GEOMETRY, SMOKE_PARTICLE_FRAGMENT, CUBE_CAPTURE_GEOMETRY,
        CUBE_CAPTURE_FRAGMENT,   DEPTH_AWARE_BLUR};
    return chunks;
}

const std::vector<CatalogueStage>& CatalogueStages()
{
    // One entry for each stage file that needs defines or shared chunks; a file without an entry,
    // such as text.vert, is used as it is. Chunks are listed in the order they are joined, helpers
    // before the text that calls them. SKINNED goes only to the four vertex files that share
    // blinnPhongVertex.glsl or normalMappedVertex.glsl with static meshes; the other animation
    // stages join the skinning chunk without the define. The entries for a full and a reduced
    // fragment stage differ in their LightArrays call alone, so a chunk added to one belongs in
    // the other too.
    static const std::vector<CatalogueStage> stages = {
        TexturedSurface("blinnphong.frag", LightArrays(2, 8, 8, false)),
        TexturedSurface("blinnphongEx.frag", LightArrays(1, 3, 3, true)),
        NormalMappedSurface("blinnphong_normalmap.frag", LightArrays(2, 8, 8, false)),
        NormalMappedSurface("blinnphong_normalmapEx.frag", LightArrays(1, 3, 3, true)),
        NormalMappedSurface("blinnphong_normalmapExSHEIT.frag", LightArrays(1, 3, 3, true)),
        LitSurface("GlasBlinnPhong.frag", LightArrays(2, 4, 2, false)),
        LitSurface("cubeMapCreatorBlinn.frag", LightArrays(2, 8, 8, false)),
        CatalogueStage{"blinnphong.vert", "", {SHADOW_COORDINATES, BLINN_PHONG_VERTEX}},
        CatalogueStage{"blinnphongEx.vert", "", {SHADOW_COORDINATES, BLINN_PHONG_VERTEX}},
        CatalogueStage{"blinnphong_normalmap.vert", "", {SHADOW_COORDINATES, NORMAL_MAPPED_VERTEX}},
        CatalogueStage{"blinnphong_normalmapExSHEIT.vert", "", {SHADOW_COORDINATES, NORMAL_MAPPED_VERTEX}},
        CatalogueStage{"GlasBlinnPhong.vert", "", {SHADOW_COORDINATES}},
        CatalogueStage{"cubeMapCreatorBlinn.vert", "", {SHADOW_COORDINATES}},
        CatalogueStage{"blinnphong_animation.vert", SKINNED, {SHADOW_COORDINATES, SKINNING, BLINN_PHONG_VERTEX}},
        CatalogueStage{"blinnphong_animationEx.vert", SKINNED, {SHADOW_COORDINATES, SKINNING, BLINN_PHONG_VERTEX}},
        CatalogueStage{
            "blinnphong_normalmap_animation.vert", SKINNED, {SHADOW_COORDINATES, SKINNING, NORMAL_MAPPED_VERTEX}},
        CatalogueStage{
            "blinnphong_normalmap_animationEx.vert", SKINNED, {SHADOW_COORDINATES, SKINNING, NORMAL_MAPPED_VERTEX}},
        CatalogueStage{"NormalLinearDepthAni.vert", "", {SKINNING}},
        CatalogueStage{"cubeMapCreatorAni.vert", "", {SKINNING}},
        CatalogueStage{"simpleColor_animation.vert", "", {SKINNING}},
        CatalogueStage{"dustParticle.vert", "", {PARTICLE_LIGHTING, DUST_PARTICLE_VERTEX}},
        CatalogueStage{"dustParticleEx.vert", "", {PARTICLE_LIGHTING, DUST_PARTICLE_VERTEX}},
        CatalogueStage{"smokeParticle.vert", "", {PARTICLE_LIGHTING, SMOKE_PARTICLE_VERTEX}},
        CatalogueStage{"smokeParticleEx.vert", "", {PARTICLE_LIGHTING, SMOKE_PARTICLE_VERTEX}},
        CatalogueStage{"dustParticle.geom", "", {DUST_PARTICLE_GEOMETRY}},
        CatalogueStage{"dustParticleEx.geom", "", {DUST_PARTICLE_GEOMETRY}},
        CatalogueStage{"smokeParticle.geom", "", {SMOKE_PARTICLE_GEOMETRY}},
        CatalogueStage{"smokeParticleEx.geom", "", {SMOKE_PARTICLE_GEOMETRY}},
        CatalogueStage{"dustParticle.frag", "", {DUST_PARTICLE_FRAGMENT}},
        CatalogueStage{"dustParticleEx.frag", "", {DUST_PARTICLE_FRAGMENT}},
        CatalogueStage{"smokeParticle.frag", "", {SMOKE_PARTICLE_FRAGMENT}},
        CatalogueStage{"smokeParticleEx.frag", "", {SMOKE_PARTICLE_FRAGMENT}},
        CatalogueStage{"cubeMapCreator.geom", "", {CUBE_FACE_CULLING, CUBE_CAPTURE_GEOMETRY}},
        CatalogueStage{"cubeMapCreatorAni.geom", "", {CUBE_FACE_CULLING, CUBE_CAPTURE_GEOMETRY}},
        CatalogueStage{"cubeMapCreator.frag", "", {CUBE_CAPTURE_FRAGMENT}},
        CatalogueStage{"cubeMapCreatorAni.frag", "", {CUBE_CAPTURE_FRAGMENT}},
        CatalogueStage{"BlurH.frag", "", {DEPTH_AWARE_BLUR}},
        CatalogueStage{"BlurV.frag", "", {DEPTH_AWARE_BLUR}},
        CatalogueStage{"cubeMapCreatorBlinn.geom", "", {CUBE_FACE_CULLING}},
        // The depth of field turns depth back into distance with the cameras' own range.
        CatalogueStage{"DOFandHEAT.frag",
                       "#define CAMERA_NEAR_PLANE " + FloatLiteral(SceneBase::CAMERA_NEAR_PLANE) +
                           "\n#define CAMERA_FAR_PLANE " + FloatLiteral(SceneBase::CAMERA_FAR_PLANE) + "\n",
                       {}},
    };
    return stages;
}

const CatalogueStage* FindCatalogueStage(const std::string& file)
{
    // Compares the text of the bare file name, without folder and with case counting, so an entry
    // must be spelled exactly as in the program table. The first match wins, which is why a file
    // has one entry. The pointer refers into the static table and stays valid.
    for (const CatalogueStage& stage : CatalogueStages())
        if (file == stage.file)
            return &stage;
    return nullptr;
}

bool ReadCatalogueStage(const std::string& folder, const std::string& file, std::string& text)
{
    // The stage's own file is read first, straight into the caller's string. A failure here
    // returns false without a message, and the loader's warning then names the program.
    if (!Shader::ReadSourceFile(folder + file, text))
        return false;
    const CatalogueStage* stage = FindCatalogueStage(file);
    // Having no entry is not an error: the file is complete in itself, and text already holds all
    // of it.
    if (stage == nullptr)
        return true;
    const std::vector<const char*>& order = CatalogueShaderChunks();
    std::vector<ShaderComposition::Chunk> chunks;
    for (const char* name : stage->chunks)
    {
        // Looks the chunk up by its characters, not by pointer, so a name matches whichever
        // literal it came from. The position found is used only for the number below.
        const auto at = std::find_if(order.begin(), order.end(),
                                     [name](const char* chunk) { return std::strcmp(chunk, name) == 0; });
        // The number comes from the shared list and not from the place within this stage, so a
        // chunk has the same one in every stage that joins it. For blinnphong.frag the four chunks
        // get 1, 2, 3 and 9; in GlasBlinnPhong.frag the first three are again 1, 2 and 3. Adding 1
        // means that no chunk is ever numbered 0.
        ShaderComposition::Chunk chunk{folder + name, static_cast<int>(at - order.begin()) + 1, std::string()};
        if (!Shader::ReadSourceFile(chunk.file, chunk.text))
        {
            // Reported here because the loader's warning lists only the program's stage files, and
            // would not show that a shared source was the one that failed.
            LogWarning("Shared shader source '%s' of '%s%s' could not be read", chunk.file.c_str(), folder.c_str(),
                       file.c_str());
            // One unreadable chunk gives up the whole stage. By now text holds the stage's own
            // source without its chunks, so a caller must not use it after false.
            return false;
        }
        chunks.push_back(std::move(chunk));
    }
    // Replaces the caller's text only once every chunk has been read. Join receives the stage's
    // own source, its defines and the chunks in the order the entry lists them.
    text = ShaderComposition::Join(text, stage->defines, chunks);
    return true;
}

void LoadCatalogueShaderPrograms()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
    {
        // Stays empty for a program without a geometry stage, since a std::string must not be made
        // from a null pointer. It is a named variable because the build call takes its address and
        // the warning below prints it.
        const std::string geometry = program.geometryFile ? program.geometryFile : std::string();
        // The pointer is null, and not the address of an empty string, when there is no geometry
        // stage, so that the two cases can be told apart. A failed build gives a null program, and
        // the loop still carries on with the rows after it.
        std::shared_ptr<Shader> built = program.build(program.name, program.vertexFile, program.fragmentFile,
                                                      program.geometryFile ? &geometry : nullptr);
        // The loader is silent about a source file it cannot open; the catalogue names the program.
        if (!built)
            LogWarning("Shader program '%s' could not be loaded from '%s%s', '%s%s'%s%s%s%s", program.name,
                       SHADER_FOLDER.c_str(), program.vertexFile, SHADER_FOLDER.c_str(), program.fragmentFile,
                       program.geometryFile ? ", '" : "", program.geometryFile ? SHADER_FOLDER.c_str() : "",
                       geometry.c_str(), program.geometryFile ? "'" : "");
        // Has to come before the limits are set, because the program is looked up under this same
        // name for that.
        resources.AddShader(program.name, built);
        if (!program.setLimits)
            continue;
        // Fetched again by name: a program that could not be loaded is not registered, and the
        // lookup says so.
        std::shared_ptr<Shader> registered = resources.GetShader(program.name);
        // Sets the limits on the registered object, the one that later lookups by this name are
        // meant to find. For "dust particles ex" they are 0 directional, 3 positional and 2 spot
        // lights.
        if (registered)
            program.setLimits(*registered, program.maxDirLights, program.maxPosLights, program.maxSpotLights);
    }
}

} // namespace tav
