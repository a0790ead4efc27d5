#pragma once

#include "tests/support/TextureState.h"

#include <GL/glew.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tav
{

/// What one sampler of a draw's program reads: the texture bound at its unit (its target,
/// internal format, size and levels) and the sampling parameters it is read with (from the
/// sampler object bound at the unit, or from the texture when none is).
struct SamplerRead
{
    std::string name;
    GLenum samplerType = 0;
    GLint unit = -1;
    GLenum target = 0;
    bool textureBound = false; ///< a texture other than the default one (0)
    bool samplerObject = false;
    /// The texture's format, size and levels, and the parameters it is sampled with.
    TextureState texture;

    auto Key() const
    {
        const TextureState& t = texture;
        return std::tie(name, samplerType, unit, target, textureBound, t.internalFormat, t.width, t.height, t.levels,
                        samplerObject, t.wrapS, t.wrapT, t.wrapR, t.minFilter, t.magFilter, t.compareMode,
                        t.compareFunc);
    }
    bool operator==(const SamplerRead& other) const { return Key() == other.Key(); }
    bool operator<(const SamplerRead& other) const { return Key() < other.Key(); }
};

/// The state one draw is made in, as far as the driver compiles for it: the program, what each
/// of its samplers reads, the formats of the target and the blending, depth, stencil and colour
/// write switches. (The scissor box and viewport are not compiled for and not recorded.)
struct DrawRecord
{
    GLuint program = 0;
    std::vector<SamplerRead> samplers;
    GLint colorFormat = 0; ///< internal format of colour attachment 0 (0: the window or none)
    GLint depthFormat = 0; ///< component type and size of the depth attachment, packed
    bool srgbWrites = false;
    bool blend = false;
    GLint blendFunc[4] = {}; ///< source and destination, colour and alpha (when blending)
    GLint blendEquation[2] = {};
    bool depthTest = false;
    GLint depthFunc = 0;
    bool depthWrites = false;
    bool stencilTest = false;
    GLint colorMask = 0; ///< one bit per channel

    auto Key() const
    {
        return std::tie(program, samplers, colorFormat, depthFormat, srgbWrites, blend, blendFunc[0], blendFunc[1],
                        blendFunc[2], blendFunc[3], blendEquation[0], blendEquation[1], depthTest, depthFunc,
                        depthWrites, stencilTest, colorMask);
    }
    bool operator==(const DrawRecord& other) const { return Key() == other.Key(); }
    bool operator<(const DrawRecord& other) const { return Key() < other.Key(); }
};

/// How far a draw reaches: the scissor test and box it is made with (not compiled for).
struct DrawExtent
{
    bool scissorTest = false;
    GLint box[4] = {};

    /// Confined to the one pixel at the target's corner, as the warm-up draws, or to none of it
    /// (a pass's own box beside that pixel, narrowed to it, is empty).
    bool IsInsideOnePixel() const
    {
        const bool empty = box[2] <= 0 || box[3] <= 0;
        return scissorTest && (empty || (box[0] == 0 && box[1] == 0 && box[2] == 1 && box[3] == 1));
    }
};

/// A sampler uniform pointed at a unit (glUniform1i or glUniform1iv at a sampler's location of
/// the current program).
struct SamplerUnitWrite
{
    GLuint program = 0;
    std::string name;
    GLint unit = -1;
};

std::ostream& operator<<(std::ostream& out, const SamplerRead& read);
std::ostream& operator<<(std::ostream& out, const SamplerUnitWrite& write);
std::ostream& operator<<(std::ostream& out, const DrawRecord& record);

/// While one lives, every indexed draw of the test executable (glDrawElements and
/// glDrawElementsInstanced) is recorded with the state it is made in, before it is passed on to
/// the driver, and so is every sampler uniform pointed at a unit (glUniform1i and glUniform1iv
/// are swapped). The executable must be linked with -Wl,--wrap=glDrawElements (see
/// tests/demo/tests.cmake); one recorder at a time.
class DrawStateRecorder
{
public:
    /// What the recorder does to the texture units each time a program is made current: nothing,
    /// or every unit back to clean or to dirty (CleanTextureUnits, DirtyTextureUnits), so that a
    /// draw reads only what was bound since its program was (glUseProgram is swapped too).
    enum class UnitsOnProgramUse
    {
        Left,
        Cleaned,
        Dirtied,
    };

    explicit DrawStateRecorder(UnitsOnProgramUse units = UnitsOnProgramUse::Left);
    ~DrawStateRecorder();
    DrawStateRecorder(const DrawStateRecorder&) = delete;
    DrawStateRecorder& operator=(const DrawStateRecorder&) = delete;

    const std::vector<DrawRecord>& Records() const { return m_records; }
    /// The scissor state of each recorded draw, in the same order.
    const std::vector<DrawExtent>& Extents() const { return m_extents; }
    /// The sampler uniforms pointed at units, in order.
    const std::vector<SamplerUnitWrite>& SamplerUnitWrites() const { return m_samplerWrites; }
    /// The records made so far, each state once.
    std::set<DrawRecord> Distinct() const { return {m_records.begin(), m_records.end()}; }
    void Clear()
    {
        m_records.clear();
        m_extents.clear();
        m_samplerWrites.clear();
    }

    /// The state of the draw about to be made now (called by the wrapped draw calls).
    static DrawRecord ReadDrawState();
    /// Called by the wrapped draw calls.
    static void NoteDraw();
    /// Called by the swapped glUseProgram after the program is made current.
    static void NoteProgramUse(GLuint program);
    /// Called by the swapped glUniform1i and glUniform1iv before the values are set.
    static void NoteUniformInts(GLint location, GLsizei count, const GLint* values);

private:
    std::vector<DrawRecord> m_records;
    std::vector<DrawExtent> m_extents;
    std::vector<SamplerUnitWrite> m_samplerWrites;
    PFNGLDRAWELEMENTSINSTANCEDPROC m_instanced = nullptr;
    PFNGLUSEPROGRAMPROC m_useProgram = nullptr;
    PFNGLUNIFORM1IPROC m_uniform1i = nullptr;
    PFNGLUNIFORM1IVPROC m_uniform1iv = nullptr;
    UnitsOnProgramUse m_units;
    static DrawStateRecorder* s_active;
};

/// Binds every texture unit of the context to textures of other formats and sizes than the
/// program's (2D, cube and array, several levels, nearest filtering, repeat) and leaves a sampler
/// object of its own on each: a context that earlier passes, scenes or programs left in any state.
/// The objects are made once and kept for the test executable's lifetime.
void DirtyTextureUnits();
/// Every unit back to the default textures without sampler objects (as a new context is).
void CleanTextureUnits();

} // namespace tav
