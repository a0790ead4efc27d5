#include "assets/Shader.h"

#include "assets/DataFile.h"
#include "assets/ProgramInterface.h"
#include "assets/ShaderComposition.h"
#include "assets/ShaderSizeCheck.h"
#include "assets/VertexAttributes.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tav
{

const char* const VERTEX_ATTRIB_NAMES[VERTEX_ATTRIB_COUNT] = {
    "vertexPosition",    "vertexTexCoord",    "vertexNormal",  "vertexColor",     "vertexTexCoord2", "vertexTexCoord3",
    "vertexBoneWeights", "vertexBoneIndices", "vertexTangent", "vertexBitangent", "vertexParam0",    "vertexParam1",
    "vertexParam2",      "vertexParam3",      "vertexParam4",  "vertexParam5",
};

const char* const FRAGMENT_OUTPUT_NAME = "fragColor";

namespace
{
bool g_variantsEnabled = true;
// Programs and variants linked so far, for the tests that count what a frame builds.
uint64_t g_buildCount = 0;

/// A driver's info log on one line: line breaks become spaces, the closing NUL and blanks go.
std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (char c : text)
    {
        if (c == '\0')
            break;
        const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank)
        {
            if (!line.empty() && line.back() != ' ')
                line.push_back(' ');
            continue;
        }
        line.push_back(c);
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

/// Made current in place of a program that failed: every vertex lands outside the clip volume
/// and every fragment is discarded, so draws with it change nothing and raise no error.
const char* const DRAW_NOTHING_VERTEX = "#version 150 core\nvoid main() { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); }\n";
const char* const DRAW_NOTHING_FRAGMENT = "#version 150 core\nout vec4 fragColor;\nvoid main() { discard; }\n";

/// The most elements an array of a stage may have: as many as the stage has uniform components.
/// No array of ours comes near it; a larger size is a damaged file.
long long LargestArrayFor(GLenum type)
{
    const GLenum limit = type == GL_VERTEX_SHADER     ? GL_MAX_VERTEX_UNIFORM_COMPONENTS
                         : type == GL_GEOMETRY_SHADER ? GL_MAX_GEOMETRY_UNIFORM_COMPONENTS
                                                      : GL_MAX_FRAGMENT_UNIFORM_COMPONENTS;
    GLint components = 0;
    glGetIntegerv(limit, &components);
    // The least every context gives, should the query fail.
    return components > 0 ? components : 1024;
}

GLuint MakeDrawNothingProgram()
{
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = glCreateProgram();
    if (vertex == 0 || fragment == 0 || program == 0)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glDeleteProgram(program);
        return 0;
    }
    glShaderSource(vertex, 1, &DRAW_NOTHING_VERTEX, nullptr);
    glCompileShader(vertex);
    glShaderSource(fragment, 1, &DRAW_NOTHING_FRAGMENT, nullptr);
    glCompileShader(fragment);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    // The program keeps its stages until it is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

const char* StageName(GLenum type)
{
    switch (type)
    {
    case GL_VERTEX_SHADER: return "vertex";
    case GL_FRAGMENT_SHADER: return "fragment";
    default: return "geometry";
    }
}

bool LinkStatus(GLuint program)
{
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

/// Gives a GL object a label the driver's debug messages name it by, where the context offers
/// labels (KHR_debug, core in 4.3); an empty label, or a context without them, sets nothing.
void LabelObject(GLenum identifier, GLuint object, const std::string& label)
{
    if (label.empty() || object == 0 || glObjectLabel == nullptr || !(GLEW_KHR_debug || GLEW_VERSION_4_3))
        return;
    static GLint longest = 0;
    if (longest == 0)
    {
        glGetIntegerv(GL_MAX_LABEL_LENGTH, &longest);
        // The least a context with labels allows.
        longest = std::max(longest, 256);
    }
    const GLsizei length = static_cast<GLsizei>(std::min(label.size(), static_cast<size_t>(longest - 1)));
    glObjectLabel(identifier, object, length, label.data());
}

/// The label of a variant: its program's name with the defines, on one line.
std::string VariantLabel(const std::string& name, std::string defines)
{
    while (!defines.empty() && defines.back() == ' ')
        defines.pop_back();
    return name.empty() ? std::string() : name + " [" + defines + "]";
}

/// Deletes a program and the stage objects attached to it.
void DeleteProgramAndStages(GLuint program)
{
    GLuint attached[8] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 8, &count, attached);
    glDeleteProgram(program);
    for (GLsizei i = 0; i < count; ++i)
        glDeleteShader(attached[i]);
}

} // namespace

Shader::Shader(const BuiltProgram& program)
    : m_programHandle(program.handle), m_files(program.files), m_quietLookups(program.variant),
      m_buildFailed(program.failed)
{
    // Virtual dispatch does not reach the subclass yet; each concrete constructor repeats
    // the bind-lookup-unbind with its own LoadUniformLocations.
    Shader::Bind();
    Shader::LoadUniformLocations();
    Shader::Unbind();
}

Shader::~Shader()
{
    // The variants go first; each deletes its own program.
    m_variants.clear();
    if (m_drawNothingProgram != 0 && m_drawNothingProgram != m_programHandle)
        glDeleteProgram(m_drawNothingProgram);
    if (m_programHandle == 0)
        return;
    DeleteProgramAndStages(m_programHandle);
}

void Shader::LoadUniformLocations() {}

void Shader::Bind()
{
    if (m_programHandle == 0)
        LogError("m_programHandle == 0 in Shader::Bind");
    glUseProgram(ProgramToUse());
}

void Shader::Unbind()
{
    glUseProgram(0);
}

GLuint Shader::CompileShader(const char* source, GLenum type, std::string* failure)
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
    if (failure != nullptr)
        *failure = OneLine(log);
    else
        LogError("Could not compile shader[%u] - Reason: %s\n", name, log.c_str());
    return name;
}

void Shader::MarkBuildFailed()
{
    // The constructor bound the unlinked program, which GL refuses; nothing else may read that.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    m_drawNothingProgram = MakeDrawNothingProgram();
    if (m_drawNothingProgram == 0)
        m_drawNothingProgram = m_programHandle; // still marked failed; binding it is refused by GL
    glUseProgram(0);
}

std::string Shader::DescribeProgram(const ProgramFiles& files)
{
    std::string program = files.name.empty() ? std::string("program") : "program '" + files.name + "'";
    if (!files.vertex.empty())
    {
        program += " (" + files.vertex + ", " + files.fragment;
        if (!files.geometry.empty())
            program += ", " + files.geometry;
        program += ")";
    }
    return program;
}

std::string Shader::NameProgram(const ProgramFiles& files, GLuint handle)
{
    if (files.name.empty() && files.vertex.empty())
        return "shader-program[" + std::to_string(handle) + "]";
    return "shader " + DescribeProgram(files);
}

void Shader::ReportStrayAttributes(GLuint program, const ProgramFiles& files, std::set<std::string>& reported)
{
    for (const ProgramInterface::Variable& input : ProgramInterface::Attributes(program))
    {
        const std::string& name = input.name;
        // The driver's own inputs (gl_VertexID, gl_InstanceID) read no stream.
        if (name.empty() || name.compare(0, 3, "gl_") == 0 || reported.count(name) != 0)
            continue;
        const GLint location = glGetAttribLocation(program, name.c_str());
        GLint fixedLocation = -1;
        for (GLuint row = 0; row < VERTEX_ATTRIB_COUNT; ++row)
            if (name == VERTEX_ATTRIB_NAMES[row])
                fixedLocation = static_cast<GLint>(row);
        if (fixedLocation != -1 && location == fixedLocation)
            continue;
        reported.insert(name);
        // An input of another name is placed by the linker, on a location whose stream is meant
        // for another input: it reads that stream, or nothing.
        const std::string stream = location >= 0 && location < static_cast<GLint>(VERTEX_ATTRIB_COUNT)
                                       ? std::string("the '") + VERTEX_ATTRIB_NAMES[location] + "' stream"
                                       : std::string("no stream");
        if (fixedLocation == -1)
            LogWarning("Vertex input '%s' of %s is none of the fixed attribute names; the linker placed it at "
                       "location %d, where it reads %s",
                       name.c_str(), NameProgram(files, program).c_str(), static_cast<int>(location), stream.c_str());
        else
            LogWarning("Vertex input '%s' of %s is at location %d, not at its fixed location %d; it reads %s",
                       name.c_str(), NameProgram(files, program).c_str(), static_cast<int>(location),
                       static_cast<int>(fixedLocation), stream.c_str());
    }
}

void Shader::ReportBuildFailure(const ProgramFiles& files, const std::string& failure)
{
    LogError("Shader %s could not be built and draws nothing: %s", DescribeProgram(files).c_str(), failure.c_str());
}

GLuint Shader::BuildProgramHandle(const char* vertexSource, const char* fragmentSource, const char* geometrySource,
                                  const ProgramFiles& files, const std::string& label, std::string& failure)
{
    ++g_buildCount;
    failure.clear();
    // Each stage that does not compile is named by its file (or its kind) with the driver's log.
    auto compile = [&](const char* source, GLenum type, const std::string& file) -> GLuint
    {
        const std::string stage = file.empty() ? std::string("the ") + StageName(type) + " stage" : file;
        std::string refusal;
        if (!ShaderSizeCheck::Check(source, LargestArrayFor(type), refusal) ||
            !ShaderSizeCheck::CheckNesting(source, ShaderSizeCheck::DEEPEST_NESTING, refusal) ||
            !ShaderSizeCheck::CheckPreprocessed(source, refusal))
        {
            // The stage object stays uncompiled, so the program fails to link as with any
            // source that does not compile.
            if (!failure.empty())
                failure += "; ";
            failure += stage + " is not compiled: " + refusal;
            return glCreateShader(type);
        }
        std::string log;
        GLuint name = CompileShader(source, type, &log);
        LabelObject(GL_SHADER, name, file);
        GLint status = 0;
        if (name != 0)
            glGetShaderiv(name, GL_COMPILE_STATUS, &status);
        if (name != 0 && status == 0)
        {
            if (!failure.empty())
                failure += "; ";
            failure += stage + " does not compile";
            if (!log.empty())
                failure += ": " + log;
            // The driver counts lines in source strings; say which file each joined one is.
            const std::string legend = ShaderComposition::SourceLegend(source);
            if (!legend.empty())
                failure += " (" + legend + ")";
        }
        return name;
    };
    // A stage object that cannot be created ends the build; the stages made so far go with it.
    GLuint vertexShader = compile(vertexSource, GL_VERTEX_SHADER, files.vertex);
    if (vertexShader == 0)
        return 0;
    GLuint fragmentShader = compile(fragmentSource, GL_FRAGMENT_SHADER, files.fragment);
    if (fragmentShader == 0)
    {
        glDeleteShader(vertexShader);
        return 0;
    }
    GLuint geometryShader = 0;
    if (geometrySource != nullptr)
    {
        geometryShader = compile(geometrySource, GL_GEOMETRY_SHADER, files.geometry);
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

    LabelObject(GL_PROGRAM, program, label.empty() ? files.vertex : label);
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
    // A stage that did not compile already says why the link fails.
    if (status == 0 && failure.empty())
    {
        failure = "it does not link";
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        if (length != 0)
        {
            std::string log(static_cast<size_t>(length), '\0');
            glGetProgramInfoLog(program, length, nullptr, &log[0]);
            const std::string line = OneLine(log);
            if (!line.empty())
                failure += ": " + line;
        }
    }
    else if (status == 0)
    {
        failure += "; so it does not link";
    }
    // The stages stay attached: the destructor finds and deletes them through the program.
    return program;
}

bool Shader::ReadSourceFile(const std::string& path, std::string& text)
{
    std::string why;
    if (DataFile::Read(path, DataFile::Kind::ShaderSource, text, nullptr, why))
        return true;
    // A missing file is the catalogue's to name, with its program.
    if (!DataFile::IsMissing(why))
        DataFile::ReportRefusal(path, DataFile::Kind::ShaderSource, why);
    return false;
}

GLint Shader::GetUniformLocation(const char* name) const
{
    if (m_buildFailed)
        return -1;
    GLint location = glGetUniformLocation(m_programHandle, name);
    // Named once per program: a class may look a name up more than once.
    if (location == -1 && !m_quietLookups && m_missingUniforms.insert(name).second)
        LogWarning("Uniform '%s' not found in %s", name, NameProgram(m_files, m_programHandle).c_str());
    return location;
}

GLint Shader::GetOptionalUniformLocation(const char* name) const
{
    if (m_buildFailed)
        return -1;
    return glGetUniformLocation(m_programHandle, name);
}

std::function<GLint(const char*)> Shader::LookUp() const
{
    return [this](const char* name) { return GetUniformLocation(name); };
}

std::function<GLint(const char*)> Shader::OptionalLookUp() const
{
    return [this](const char* name) { return GetOptionalUniformLocation(name); };
}

std::string Shader::InsertDefines(const std::string& source, const std::string& defines)
{
    size_t version = source.find("#version");
    if (version == std::string::npos)
        return defines + source;
    size_t lineEnd = source.find('\n', version);
    if (lineEnd == std::string::npos)
        return source + "\n" + defines;
    return source.substr(0, lineEnd + 1) + defines + source.substr(lineEnd + 1);
}

Shader* Shader::GetVariant(const std::string& defines)
{
    return FindOrBuildVariant(defines, true, m_variants);
}

Shader* Shader::GetVariantWithoutGeometry(const std::string& defines)
{
    return FindOrBuildVariant(defines, false, m_variantsWithoutGeometry);
}

Shader* Shader::FindOrBuildVariant(const std::string& defines, bool withGeometry, Variants& variants)
{
    if (!m_sources)
        return nullptr;
    auto found = variants.find(defines);
    if (found != variants.end())
        return found->second.get();

    const Sources& sources = *m_sources;
    const bool geometryStage = withGeometry && sources.hasGeometry;
    const std::string vertex = InsertDefines(sources.vertex, defines);
    const std::string fragment = InsertDefines(sources.fragment, defines);
    const std::string geometry = geometryStage ? InsertDefines(sources.geometry, defines) : std::string();
    std::string shown = defines;
    for (char& c : shown)
        if (c == '\n')
            c = ' ';
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    std::string failure;
    GLuint handle = BuildProgramHandle(vertex.c_str(), fragment.c_str(), geometryStage ? geometry.c_str() : nullptr,
                                       sources.files, VariantLabel(sources.files.name, shown), failure);
    std::unique_ptr<Shader> variant;
    if (handle != 0 && LinkStatus(handle))
    {
        // The defines may make an input active that the generic program left out.
        ReportStrayAttributes(handle, sources.files, sources.strayAttributes);
        variant = sources.make(BuiltProgram{handle, sources.files, true, false});
        variant->m_sources = m_sources;
    }
    else
    {
        if (handle != 0)
            DeleteProgramAndStages(handle);
        // Named as the generic program's own failure would be; by its GL name when it has no other.
        LogError("Variant [%s] of %s could not be built; drawing with the generic program%s%s", shown.c_str(),
                 NameProgram(sources.files, m_programHandle).c_str(), failure.empty() ? "" : ": ", failure.c_str());
    }
    // The construction binds and unbinds; the caller's program stays current.
    glUseProgram(static_cast<GLuint>(previous));
    Shader* result = variant.get();
    variants.emplace(defines, std::move(variant));
    return result;
}

std::vector<const Shader*> Shader::GetBuiltVariants() const
{
    std::vector<const Shader*> built;
    for (const Variants* variants : {&m_variants, &m_variantsWithoutGeometry})
        for (const auto& entry : *variants)
            if (entry.second)
                built.push_back(entry.second.get());
    return built;
}

std::vector<GLuint> Shader::GetVariantHandles() const
{
    std::vector<GLuint> handles;
    for (const Shader* variant : GetBuiltVariants())
        handles.push_back(variant->GetProgramHandle());
    return handles;
}

void Shader::SetVariantsEnabled(bool enabled)
{
    g_variantsEnabled = enabled;
}

bool Shader::VariantsEnabled()
{
    return g_variantsEnabled;
}

uint64_t Shader::GetBuildCount()
{
    return g_buildCount;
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
    for (const ProgramInterface::Variable& uniform : ProgramInterface::Uniforms(program))
    {
        if (!ProgramInterface::IsSamplerType(uniform.type))
            continue;
        const std::string& name = uniform.name;
        const GLint size = uniform.size;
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
