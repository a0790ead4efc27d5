/*
 * Lists a linked program's active variables by asking OpenGL for their count and longest name,
 * then for each one by index. Attributes and Uniforms share Read and differ only in the two query
 * names and the entry point they pass. The queries need a current context with GLEW's entry points
 * loaded; BaseName and IsSamplerType work on the results without calling OpenGL.
 */
#include "assets/ProgramInterface.h"

#include <algorithm>

namespace tav
{

namespace
{
using ActiveQuery = void(GLAPIENTRY*)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);

std::vector<ProgramInterface::Variable> Read(GLuint program, GLenum countName, GLenum lengthName, ActiveQuery query)
{
    std::vector<ProgramInterface::Variable> variables;
    // Program 0 names no program object, and querying it would raise an OpenGL error.
    if (program == 0)
        return variables;
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, countName, &count);
    glGetProgramiv(program, lengthName, &longest);
    // The reported length includes the terminating zero. With no active variables it is 0, and the
    // minimum of 1 keeps the buffer nonempty.
    std::vector<GLchar> buffer(static_cast<size_t>(std::max(longest, 1)), '\0');
    for (GLint i = 0; i < count; ++i)
    {
        ProgramInterface::Variable variable;
        GLsizei length = 0;
        query(program, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), &length, &variable.size,
              &variable.type, buffer.data());
        // length leaves out the terminating zero, and the shared buffer may still hold the tail of
        // a longer earlier name, so the name is cut by length.
        variable.name.assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
        variables.push_back(std::move(variable));
    }
    return variables;
}
} // namespace

std::vector<ProgramInterface::Variable> ProgramInterface::Attributes(GLuint program)
{
    return Read(program, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib);
}

std::vector<ProgramInterface::Variable> ProgramInterface::Uniforms(GLuint program)
{
    return Read(program, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform);
}

std::string ProgramInterface::BaseName(const std::string& name)
{
    // Everything from the first bracket goes: "bones[0]" gives "bones", and "lights[1].color"
    // gives "lights".
    const std::string::size_type bracket = name.find('[');
    return bracket == std::string::npos ? name : name.substr(0, bracket);
}

bool ProgramInterface::IsSamplerType(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_1D_SHADOW:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_1D_ARRAY:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_1D_ARRAY_SHADOW:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_SAMPLER_2D_MULTISAMPLE_ARRAY:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_SAMPLER_BUFFER:
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_RECT_SHADOW:
    case GL_INT_SAMPLER_1D:
    case GL_INT_SAMPLER_2D:
    case GL_INT_SAMPLER_3D:
    case GL_INT_SAMPLER_CUBE:
    case GL_INT_SAMPLER_1D_ARRAY:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_INT_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D_MULTISAMPLE_ARRAY:
    case GL_INT_SAMPLER_BUFFER:
    case GL_INT_SAMPLER_2D_RECT:
    case GL_UNSIGNED_INT_SAMPLER_1D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_1D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE:
    case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_BUFFER:
    case GL_UNSIGNED_INT_SAMPLER_2D_RECT: return true;
    default: return false;
    }
}

} // namespace tav
