/*
 * Puts wrappers in front of a few OpenGL calls and notes the state that each indexed draw runs
 * with. The draw wrappers and the pointer replacements pass what they see to static Note
 * functions, which append to the recorder in s_active and do nothing without one. Sampler names,
 * units and textures are found by asking GL about the current program at that moment. On each
 * program switch the recorder can also fill the texture units with unlikely objects or empty them,
 * so that a draw relying on left-over bindings shows it in its record.
 */
#include "tests/support/DrawStateRecorder.h"

#include "assets/ProgramInterface.h"

#include <algorithm>
#include <cstdio>

// The executable links every reference to glDrawElements (ours and the library's) to the wrapper
// below; the instanced draw goes through GLEW's function pointer, which the recorder swaps.
extern "C"
{
    // The linker's wrap option sends calls of glDrawElements to the __wrap_ name and resolves the
    // __real_ name to the library's function. Both names must keep this exact spelling and C
    // linkage.
    void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
}

namespace tav
{

// Null while no recorder is alive. The link-time wrapper stays in place for the whole run, so
// NoteDraw has to check this on every draw.
DrawStateRecorder* DrawStateRecorder::s_active = nullptr;

namespace
{

// The replacements are plain functions without an object to ask, so the functions they forward to
// are kept here. They are set by the recorder's constructor and must not be called before it has
// run.
PFNGLDRAWELEMENTSINSTANCEDPROC g_realInstanced = nullptr;
PFNGLUSEPROGRAMPROC g_realUseProgram = nullptr;
PFNGLUNIFORM1IPROC g_realUniform1i = nullptr;
PFNGLUNIFORM1IVPROC g_realUniform1iv = nullptr;

void GLAPIENTRY RecordedUseProgram(GLuint program)
{
    // The switch comes first and the units are changed after it. Textures bound before
    // glUseProgram are therefore gone by the time of the draw when units are dirtied or cleaned,
    // and only those bound afterwards count.
    g_realUseProgram(program);
    DrawStateRecorder::NoteProgramUse(program);
}

void GLAPIENTRY RecordedInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)
{
    DrawStateRecorder::NoteDraw();
    g_realInstanced(mode, count, type, indices, instances);
}

void GLAPIENTRY RecordedUniform1i(GLint location, GLint value)
{
    // A single value is passed on as an array of one, so both uniform calls share one path.
    DrawStateRecorder::NoteUniformInts(location, 1, &value);
    g_realUniform1i(location, value);
}

void GLAPIENTRY RecordedUniform1iv(GLint location, GLsizei count, const GLint* values)
{
    DrawStateRecorder::NoteUniformInts(location, count, values);
    g_realUniform1iv(location, count, values);
}

/// The sampler uniform (or array element) at a location of a program; empty when none is there.
std::string SamplerAt(GLuint program, GLint location)
{
    for (const ProgramInterface::Variable& uniform : ProgramInterface::Uniforms(program))
    {
        if (!ProgramInterface::IsSamplerType(uniform.type))
            continue;
        const std::string base = ProgramInterface::BaseName(uniform.name);
        for (GLint i = 0; i < uniform.size; ++i)
        {
            // Each element of a sampler array has its own location, so the names are built one by
            // one: size 3 and base "maps" give "maps[0]", "maps[1]" and "maps[2]". A uniform of
            // size 1 keeps the name as reported.
            const std::string name = uniform.size > 1 ? base + "[" + std::to_string(i) + "]" : uniform.name;
            if (glGetUniformLocation(program, name.c_str()) == location)
                return name;
        }
    }
    return std::string();
}

/// The texture target a sampler of this type reads (0: not a sampler).
GLenum TargetOf(GLenum samplerType)
{
    switch (samplerType)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return GL_TEXTURE_2D;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
        return GL_TEXTURE_CUBE_MAP;
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
        return GL_TEXTURE_2D_ARRAY;
    case GL_SAMPLER_3D:
        return GL_TEXTURE_3D;
    case GL_SAMPLER_1D:
    case GL_SAMPLER_1D_SHADOW:
        return GL_TEXTURE_1D;
    default:
        // Samplers leaves out every uniform that gets 0 here. A further sampler kind needs a case
        // in this switch and one for its target in BindingOf.
        return 0;
    }
}

GLenum BindingOf(GLenum target)
{
    switch (target)
    {
    case GL_TEXTURE_2D:
        return GL_TEXTURE_BINDING_2D;
    case GL_TEXTURE_CUBE_MAP:
        return GL_TEXTURE_BINDING_CUBE_MAP;
    case GL_TEXTURE_2D_ARRAY:
        return GL_TEXTURE_BINDING_2D_ARRAY;
    case GL_TEXTURE_3D:
        return GL_TEXTURE_BINDING_3D;
    default:
        // Stands for GL_TEXTURE_1D, the one target from TargetOf without a case above. A new
        // target without its own case would be answered with the 1D binding.
        return GL_TEXTURE_BINDING_1D;
    }
}

/// Fills in the bound texture's format, size, levels and (without a sampler object) parameters.
void ReadTexture(SamplerRead& read)
{
    // Bindings can only be queried for the active unit, so the unit is switched and put back at
    // the end. The draw being recorded has not run yet, and the code around it may count on its
    // active unit.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(read.unit));
    GLint texture = 0;
    glGetIntegerv(BindingOf(read.target), &texture);
    read.textureBound = texture != 0;
    read.texture = ReadBoundTexture(read.target);
    GLint sampler = 0;
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    read.samplerObject = sampler != 0;
    // A sampler object on the unit overrides the texture's own wrap, filter and compare settings.
    // Its values therefore replace those just read, and the record holds what the draw really
    // samples with.
    if (sampler != 0)
    {
        const GLuint object = static_cast<GLuint>(sampler);
        ReadSamplingParameters([object](GLenum name, GLint* value) { glGetSamplerParameteriv(object, name, value); },
                               read.texture);
    }
    glActiveTexture(static_cast<GLenum>(active));
}

/// The active samplers of the program, each with the unit it reads.
std::vector<SamplerRead> Samplers(GLuint program)
{
    std::vector<SamplerRead> samplers;
    for (const ProgramInterface::Variable& uniform : ProgramInterface::Uniforms(program))
    {
        const GLenum target = TargetOf(uniform.type);
        if (target == 0)
            continue;
        SamplerRead read;
        read.name = uniform.name;
        read.samplerType = uniform.type;
        read.target = target;
        // An integer query on a sampler uniform gives the texture unit it was set to, which
        // ReadTexture needs to find the bound texture.
        glGetUniformiv(program, glGetUniformLocation(program, uniform.name.c_str()), &read.unit);
        ReadTexture(read);
        samplers.push_back(read);
    }
    // GL lists uniforms in an order of its own, so sorting makes the records of two programs with
    // the same samplers comparable.
    std::sort(samplers.begin(), samplers.end());
    return samplers;
}

bool IsEnabled(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

/// The internal format of a frame-buffer attachment's image (0 when there is none).
GLint AttachmentFormat(GLenum attachment)
{
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    // An empty attachment has to be left here, because the size and type queries further down
    // raise a GL error for it.
    if (type == GL_NONE)
        return 0;
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &name);
    GLint format = 0;
    if (type == GL_RENDERBUFFER)
    {
        GLint previous = 0;
        // A renderbuffer's format can only be read while it is bound, so the caller's binding is
        // saved and put back.
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(name));
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
        return format;
    }
    // A texture: its format read through the attachment's own sizes (no binding needed).
    GLint red = 0, depth = 0, componentType = 0, encoding = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depth);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &componentType);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    // For a texture the answer is a packed key and not a GL format enum, so it should only be
    // compared with keys made here. A linear RGBA16F image has 16 red bits and GL_FLOAT (0x1406),
    // which gives 0x10000600. Green, blue and alpha do not enter, so RG16F gives the same key.
    format = (red << 24) | (depth << 16) | ((componentType & 0xff) << 8) | (encoding == GL_SRGB ? 1 : 0);
    return format;
}

const char* Hex(GLint value)
{
    static char text[4][16];
    static int next = 0;
    // The four buffers are used in turn, so a returned pointer keeps its text for the next three
    // calls and the fourth overwrites it. Sixteen characters are ample for the longest result,
    // "0xffffffff".
    char* out = text[next++ % 4];
    std::snprintf(out, sizeof(text[0]), "0x%x", static_cast<unsigned>(value));
    return out;
}

} // namespace

// Needs GLEW to be initialised, since its pointers are saved here. Only one recorder may be alive
// at a time: a second one would save the replacements as the real functions, and these would then
// call themselves without end.
DrawStateRecorder::DrawStateRecorder(UnitsOnProgramUse units) : m_units(units)
{
    s_active = this;
    g_realInstanced = glDrawElementsInstanced;
    m_instanced = glDrawElementsInstanced;
    glDrawElementsInstanced = RecordedInstanced;
    g_realUseProgram = glUseProgram;
    m_useProgram = glUseProgram;
    glUseProgram = RecordedUseProgram;
    g_realUniform1i = glUniform1i;
    m_uniform1i = glUniform1i;
    glUniform1i = RecordedUniform1i;
    g_realUniform1iv = glUniform1iv;
    m_uniform1iv = glUniform1iv;
    glUniform1iv = RecordedUniform1iv;
}

DrawStateRecorder::~DrawStateRecorder()
{
    // The pointers go back to the values saved in this object, and after that the link-time
    // wrapper finds no recorder and only forwards.
    glDrawElementsInstanced = m_instanced;
    glUseProgram = m_useProgram;
    glUniform1i = m_uniform1i;
    glUniform1iv = m_uniform1iv;
    s_active = nullptr;
}

void DrawStateRecorder::NoteUniformInts(GLint location, GLsizei count, const GLint* values)
{
    // GL silently ignores location -1, so such a call sets nothing and is not noted.
    if (!s_active || location < 0)
        return;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0)
        return;
    for (GLsizei k = 0; k < count; ++k)
    {
        // An array upload fills consecutive locations: location 7 with count 3 is looked up as 7,
        // 8 and 9. Plain integer uniforms give an empty name and are dropped.
        const std::string name = SamplerAt(static_cast<GLuint>(program), location + k);
        if (!name.empty())
            s_active->m_samplerWrites.push_back(SamplerUnitWrite{static_cast<GLuint>(program), name, values[k]});
    }
}

void DrawStateRecorder::NoteProgramUse(GLuint program)
{
    // Program 0 only unbinds, and no draw follows from it, so the units are left as they are.
    if (!s_active || program == 0)
        return;
    // CleanTextureUnits ends on unit 0, so the active unit is saved here and put back. The
    // caller's glUseProgram then does not appear to move it.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    if (s_active->m_units == UnitsOnProgramUse::Dirtied)
        DirtyTextureUnits();
    else if (s_active->m_units == UnitsOnProgramUse::Cleaned)
        CleanTextureUnits();
    glActiveTexture(static_cast<GLenum>(active));
}

DrawRecord DrawStateRecorder::ReadDrawState()
{
    DrawRecord record;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    record.program = static_cast<GLuint>(program);
    if (program != 0)
        record.samplers = Samplers(record.program);
    GLint frameBuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameBuffer);
    // The default frame buffer has no attachments under these names, so both formats keep their
    // initial values for it.
    if (frameBuffer != 0)
    {
        record.colorFormat = AttachmentFormat(GL_COLOR_ATTACHMENT0);
        record.depthFormat = AttachmentFormat(GL_DEPTH_ATTACHMENT);
    }
    record.srgbWrites = IsEnabled(GL_FRAMEBUFFER_SRGB);
    record.blend = IsEnabled(GL_BLEND);
    // Blend factors are read only while blending is on, and the depth function only while the
    // depth test is on. Settings that have no effect on the draw thus make no difference between
    // two records.
    if (record.blend)
    {
        glGetIntegerv(GL_BLEND_SRC_RGB, &record.blendFunc[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &record.blendFunc[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &record.blendFunc[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &record.blendFunc[3]);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &record.blendEquation[0]);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &record.blendEquation[1]);
    }
    record.depthTest = IsEnabled(GL_DEPTH_TEST);
    if (record.depthTest)
        glGetIntegerv(GL_DEPTH_FUNC, &record.depthFunc);
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // This is the mask alone. GL writes no depth while the depth test is off, so it has to be read
    // together with depthTest.
    record.depthWrites = depthMask == GL_TRUE;
    record.stencilTest = IsEnabled(GL_STENCIL_TEST);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // One bit for each channel, from red = 1 to alpha = 8: all four give 15, red and alpha alone
    // give 9.
    record.colorMask = (mask[0] ? 1 : 0) | (mask[1] ? 2 : 0) | (mask[2] ? 4 : 0) | (mask[3] ? 8 : 0);
    return record;
}

void DrawStateRecorder::NoteDraw()
{
    if (!s_active)
        return;
    // A record and an extent are added for each draw, so the same index in both lists means the
    // same draw.
    s_active->m_records.push_back(ReadDrawState());
    DrawExtent extent;
    extent.scissorTest = IsEnabled(GL_SCISSOR_TEST);
    // The box is stored even when the scissor test is off, so it limits the draw only if
    // scissorTest is set.
    glGetIntegerv(GL_SCISSOR_BOX, extent.box);
    s_active->m_extents.push_back(extent);
}

std::ostream& operator<<(std::ostream& out, const SamplerRead& read)
{
    out << read.name << " (type " << Hex(static_cast<GLint>(read.samplerType)) << ") on unit " << read.unit << ": ";
    if (!read.textureBound)
        out << "no texture, ";
    const TextureState& t = read.texture;
    out << "target " << Hex(static_cast<GLint>(read.target)) << " format " << Hex(t.internalFormat) << " " << t.width
        << "x" << t.height << " levels " << t.levels << (read.samplerObject ? ", sampler object" : "") << ", wrap "
        << Hex(t.wrapS) << "/" << Hex(t.wrapT) << "/" << Hex(t.wrapR) << ", min " << Hex(t.minFilter) << " mag "
        << Hex(t.magFilter) << ", compare " << Hex(t.compareMode) << " " << Hex(t.compareFunc);
    return out;
}

std::ostream& operator<<(std::ostream& out, const SamplerUnitWrite& write)
{
    return out << "program " << write.program << " " << write.name << " to unit " << write.unit;
}

std::ostream& operator<<(std::ostream& out, const DrawRecord& record)
{
    out << "program " << record.program << ", target " << Hex(record.colorFormat) << "/" << Hex(record.depthFormat)
        << (record.srgbWrites ? " sRGB" : "") << ", blend " << record.blend;
    if (record.blend)
        out << " (" << Hex(record.blendFunc[0]) << " " << Hex(record.blendFunc[1]) << " " << Hex(record.blendFunc[2])
            << " " << Hex(record.blendFunc[3]) << ", " << Hex(record.blendEquation[0]) << ")";
    out << ", depth " << record.depthTest << " " << Hex(record.depthFunc) << " writes " << record.depthWrites
        << ", stencil " << record.stencilTest << ", colour mask " << record.colorMask;
    for (const SamplerRead& read : record.samplers)
        out << "\n    " << read;
    return out;
}

namespace
{

/// Textures of other kinds and sizes than the program's, with sampler objects, made once.
struct DirtyObjects
{
    GLuint texture2D = 0;
    GLuint textureCube = 0;
    GLuint textureArray = 0;
    GLuint sampler = 0;

    DirtyObjects()
    {
        // 2D: 6 x 10 RGBA32F with a second level, nearest, repeat, compare on.
        glGenTextures(1, &texture2D);
        glBindTexture(GL_TEXTURE_2D, texture2D);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 6, 10, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA32F, 3, 5, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Cube: 3 x 3 R8 faces.
        glGenTextures(1, &textureCube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, textureCube);
        for (GLenum face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_R8, 3, 3, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        // Array: 5 x 7 x 2 RG16F.
        glGenTextures(1, &textureArray);
        glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RG16F, 5, 7, 2, 0, GL_RG, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
        // A sampler object that samples otherwise than any texture of ours.
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_GREATER);
    }
};

GLint TextureUnits()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // At most 96 units are handled: with 192 reported, units 96 and up keep their bindings.
    return std::min(units, 96);
}

void BindEveryUnit(GLuint texture2D, GLuint cube, GLuint array, GLuint sampler)
{
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (GLint unit = 0; unit < TextureUnits(); ++unit)
    {
        // Texture bindings go to the active unit, while glBindSampler takes the unit's number
        // directly. Name 0 unbinds, which is how CleanTextureUnits uses this loop. 1D and 3D
        // bindings are not touched.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture2D);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array);
        glBindSampler(static_cast<GLuint>(unit), sampler);
    }
    glActiveTexture(static_cast<GLenum>(active));
}

} // namespace

void DirtyTextureUnits()
{
    // Made on the first call, which therefore needs a current GL context. The objects are never
    // deleted and serve every later call. Making them clears bindings on the active unit, which
    // the loop that follows sets again.
    static const DirtyObjects objects;
    BindEveryUnit(objects.texture2D, objects.textureCube, objects.textureArray, objects.sampler);
}

void CleanTextureUnits()
{
    BindEveryUnit(0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace tav

extern "C" void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // The state is read before the draw is passed on with its arguments unchanged. Without a live
    // recorder this is a plain pass-through.
    tav::DrawStateRecorder::NoteDraw();
    __real_glDrawElements(mode, count, type, indices);
}
