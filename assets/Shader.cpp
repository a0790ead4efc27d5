#include "assets/Shader.h"

#include "assets/VertexAttributes.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"

#include <fstream>
#include <iterator>

namespace tav
{

const char* const VERTEX_ATTRIB_NAMES[VERTEX_ATTRIB_COUNT] = {
    "vertexPosition",    "vertexTexCoord",    "vertexNormal", "vertexColor",  "vertexTexCoord2", "vertexTexCoord3",
    "vertexBoneWeights", "vertexBoneIndices", "vertexTangent", "vertexBitangent", "vertexParam0", "vertexParam1",
    "vertexParam2",      "vertexParam3",      "vertexParam4",  "vertexParam5",
};

const char* const FRAGMENT_OUTPUT_NAME = "fragColor";

namespace
{
bool IsSamplerType(GLenum type)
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
    case GL_UNSIGNED_INT_SAMPLER_2D_RECT:
        return true;
    default:
        return false;
    }
}
} // namespace

Shader::Shader(GLuint programHandle) : m_programHandle(programHandle)
{
    // Virtual dispatch does not reach the subclass yet; each concrete constructor repeats
    // the bind-lookup-unbind with its own LoadUniformLocations.
    Shader::Bind();
    Shader::LoadUniformLocations();
    Shader::Unbind();
}

Shader::~Shader()
{
    if (m_programHandle == 0)
        return;
    GLuint attached[8] = {};
    GLsizei count = 0;
    glGetAttachedShaders(m_programHandle, 8, &count, attached);
    glDeleteProgram(m_programHandle);
    for (GLsizei i = 0; i < count; ++i)
        glDeleteShader(attached[i]);
}

void Shader::LoadUniformLocations()
{
}

void Shader::Bind()
{
    if (m_programHandle == 0)
        LogError("m_programHandle == 0 in Shader::Bind");
    glUseProgram(m_programHandle);
}

void Shader::Unbind()
{
    glUseProgram(0);
}

GLuint Shader::CompileShader(const char* source, GLenum type)
{
    GLuint name = glCreateShader(type);
    if (name == 0)
        return 0;
    glShaderSource(name, 1, &source, nullptr);
    glCompileShader(name);

    GLint status = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return name;

    GLint length = 0;
    glGetShaderiv(name, GL_INFO_LOG_LENGTH, &length);
    if (length == 0)
        return name;
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(name, length, nullptr, &log[0]);
    LogError("Could not compile shader[%u] - Reason: %s\n", name, log.c_str());
    return name;
}

GLuint Shader::BuildProgramHandle(const char* vertexSource, const char* fragmentSource, const char* geometrySource)
{
    // A stage object that cannot be created ends the build; the stages made so far go with it.
    GLuint vertexShader = CompileShader(vertexSource, GL_VERTEX_SHADER);
    if (vertexShader == 0)
        return 0;
    GLuint fragmentShader = CompileShader(fragmentSource, GL_FRAGMENT_SHADER);
    if (fragmentShader == 0)
    {
        glDeleteShader(vertexShader);
        return 0;
    }
    GLuint geometryShader = 0;
    if (geometrySource != nullptr)
    {
        geometryShader = CompileShader(geometrySource, GL_GEOMETRY_SHADER);
        if (geometryShader == 0)
        {
            glDeleteShader(vertexShader);
            glDeleteShader(fragmentShader);
            return 0;
        }
    }

    GLuint program = glCreateProgram();
    if (program == 0)
    {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        if (geometryShader != 0)
            glDeleteShader(geometryShader);
        return 0;
    }

    glAttachShader(program, vertexShader);
    CheckGLError("Shader::BuildProgram at glAttachShader vertexShader");
    glAttachShader(program, fragmentShader);
    CheckGLError("Shader::BuildProgram at glAttachShader fragmentShader");
    if (geometryShader != 0)
    {
        glAttachShader(program, geometryShader);
        CheckGLError("Shader::BuildProgram at glAttachShader geometryShader");
    }

    // Not checked on its own: an error here is reported by the drain after location 0.
    glBindFragDataLocation(program, 0, FRAGMENT_OUTPUT_NAME);

    for (GLuint location = 0; location < VERTEX_ATTRIB_COUNT; ++location)
    {
        glBindAttribLocation(program, location, VERTEX_ATTRIB_NAMES[location]);
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        {
            Log(location == 0 ? LOG_ERROR : LOG_INFO, "Couldn't bind '%s' to vertex-attrib-location [%d]",
                VERTEX_ATTRIB_NAMES[location], static_cast<int>(location));
        }
    }

    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        if (length != 0)
        {
            std::string log(static_cast<size_t>(length), '\0');
            glGetProgramInfoLog(program, length, nullptr, &log[0]);
            LogError("Shader::BuildProgram - Could not link program %d: %s\n", static_cast<int>(program),
                     log.c_str());
        }
    }
    // The stages stay attached: the destructor finds and deletes them through the program.
    return program;
}

bool Shader::ReadSourceFile(const std::string& path, std::string& text)
{
    std::ifstream file(path);
    if (!file.is_open())
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

GLint Shader::GetUniformLocation(const char* name) const
{
    GLint location = glGetUniformLocation(m_programHandle, name);
    if (location == -1)
        LogWarning("Uniform '%s' not found in shader-program[%u]", name, m_programHandle);
    return location;
}

void Shader::AssignSamplerUnits(std::initializer_list<SamplerUnit> samplers) const
{
    if (m_programHandle == 0)
        return;
    for (const SamplerUnit& sampler : samplers)
    {
        GLint location = glGetUniformLocation(m_programHandle, sampler.name);
        if (location != -1)
            glUniform1i(location, sampler.unit);
    }
}

std::vector<std::pair<std::string, GLint>> Shader::ActiveSamplerUnits(GLuint program)
{
    std::vector<std::pair<std::string, GLint>> result;
    if (program == 0 || !glIsProgram(program))
        return result;
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
        return result;
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> nameBuffer(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');
    for (GLint i = 0; i < count; ++i)
    {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(nameBuffer.size()), &length, &size,
                           &type, nameBuffer.data());
        if (!IsSamplerType(type))
            continue;
        std::string name(nameBuffer.data(), static_cast<size_t>(length));
        // Arrays are reported as "name[0]"; every element gets its own entry.
        std::string base = name;
        if (size > 1 && base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        for (GLint element = 0; element < size; ++element)
        {
            std::string elementName = size > 1 ? base + "[" + std::to_string(element) + "]" : name;
            GLint location = glGetUniformLocation(program, elementName.c_str());
            GLint unit = 0;
            if (location != -1)
                glGetUniformiv(program, location, &unit);
            result.emplace_back(elementName, unit);
        }
    }
    return result;
}

} // namespace tav
