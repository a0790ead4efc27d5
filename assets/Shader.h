#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tav
{

/// Owns one GPU program. Concrete shader classes derive from it, look their uniform
/// locations up in their constructor and are only ever made by Shader::BuildProgram<T>.
class Shader
{
public:
    /// Does nothing here; each concrete class looks its uniform locations up in its own.
    virtual void LoadUniformLocations();
    /// Deletes the program and the shader objects attached to it.
    virtual ~Shader();
    /// Makes the program current (logs an ERROR first when the handle is 0).
    virtual void Bind();
    virtual void Unbind();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    Shader(Shader&&) = delete;
    Shader& operator=(Shader&&) = delete;

    GLuint GetProgramHandle() const { return m_programHandle; }

    /// Compiles one stage; a stage that fails to compile is returned too. Its info log is written
    /// as an ERROR, or handed to `failure` (flattened to one line) when that is given. Answers 0
    /// only when the stage object cannot be created.
    static GLuint CompileShader(const char* source, GLenum type, std::string* failure = nullptr);

    /// Where a program's stages come from, for its build report.
    struct ProgramFiles
    {
        std::string name;     ///< the catalogue's program name (may be empty)
        std::string vertex;   ///< file of each stage (empty when built from sources)
        std::string fragment;
        std::string geometry;
    };

    /// Compiles, attaches, binds the fixed attribute locations and "fragColor", links and wraps
    /// the program in a new T. A program that fails to compile or link is reported in one ERROR
    /// line (naming the program and its files) and still gives a T, which draws nothing: its Bind
    /// makes a program current that produces no fragment, its uniforms are absent and it has no
    /// variants. An empty pointer comes back only when a stage object could not be created.
    /// The geometry source may be null.
    template <class T>
    static std::shared_ptr<T> BuildProgram(const char* vertexSource, const char* fragmentSource,
                                           const char* geometrySource = nullptr,
                                           const ProgramFiles& files = ProgramFiles());

    /// Reads the vertex and fragment files and builds the program from them; an empty pointer,
    /// without a message, when a file cannot be opened.
    template <class T>
    static std::shared_ptr<T> LoadFromFiles(const std::string& vertexPath, const std::string& fragmentPath);
    /// The same with a geometry stage (an empty geometry file still gives a geometry stage).
    template <class T>
    static std::shared_ptr<T> LoadFromFiles(const std::string& vertexPath, const std::string& fragmentPath,
                                            const std::string& geometryPath);
    /// The same for a program of the catalogue, whose name its build report gives; the geometry
    /// path may be null.
    template <class T>
    static std::shared_ptr<T> LoadNamedFromFiles(const std::string& programName, const std::string& vertexPath,
                                                 const std::string& fragmentPath, const std::string* geometryPath);

    /// True when the program failed to compile or link: it draws nothing.
    bool BuildFailed() const { return m_drawNothingProgram != 0; }

    /// Every active sampler uniform of a linked program with the texture unit it points at
    /// (array elements as "name[i]"). Lets tests check that no two samplers share a unit.
    static std::vector<std::pair<std::string, GLint>> ActiveSamplerUnits(GLuint program);

    /// The program built from this one's sources with defines (lines such as "#define NUM_POS_LIGHTS 3")
    /// inserted after each stage's #version line, as an object of this one's class. Built at the first
    /// request for those defines and kept for the program's lifetime; uniform lookups of the variant
    /// stay silent (a specialised program drops what it no longer reads). Null when this program was not
    /// built from sources or when the variant does not link; the latter is logged once as an ERROR
    /// ("... drawing with the generic program") and the empty answer kept.
    Shader* GetVariant(const std::string& defines);
    /// The same, built from the vertex and fragment sources alone: for programs whose geometry
    /// stage a form does the work of in the vertex stage. Kept apart from the variants with it.
    Shader* GetVariantWithoutGeometry(const std::string& defines);
    /// How many variants (built or failed) this program holds.
    size_t GetVariantCount() const { return m_variants.size() + m_variantsWithoutGeometry.size(); }
    /// The GL names of the variants this program built (tests: which of them a scene draws with).
    std::vector<GLuint> GetVariantHandles() const
    {
        std::vector<GLuint> handles;
        for (const Variants* variants : {&m_variants, &m_variantsWithoutGeometry})
            for (const auto& entry : *variants)
                if (entry.second)
                    handles.push_back(entry.second->GetProgramHandle());
        return handles;
    }
    /// The programs that keep variants draw with them while this is set (the default); off, they draw
    /// with their generic program (which tests of the uploads read back).
    static void SetVariantsEnabled(bool enabled);
    static bool VariantsEnabled();
    /// How many programs and variants have been built so far, those that failed included: the
    /// tests count what a frame builds.
    static uint64_t GetBuildCount();

    /// The source with defines inserted right after its #version line (at the front without one).
    static std::string InsertDefines(const std::string& source, const std::string& defines);

    /// The linked (or failed-to-link) program; set once by the constructor.
    const GLuint m_programHandle;

protected:
    /// The program Bind makes current: this one's, or for a program that failed one that draws nothing.
    GLuint ProgramToUse() const { return m_drawNothingProgram != 0 ? m_drawNothingProgram : m_programHandle; }

    /// Stores the handle and binds, runs the base LoadUniformLocations and unbinds once.
    explicit Shader(GLuint programHandle);

    /// Location of a uniform; logs "Uniform '%s' not found in shader program 'name' (its files)"
    /// as a WARNING, once per name, when the program has none of that name ("shader-program[%u]"
    /// for a program built without a name or files). Silent, answering -1, for a program that failed.
    GLint GetUniformLocation(const char* name) const;

    /// A sampler uniform and the texture unit it reads from.
    struct SamplerUnit
    {
        const char* name;
        GLint unit;
    };
    /// Points each named sampler at its own unit. Mesa fails a draw with GL_INVALID_OPERATION
    /// when samplers of two types read one unit, and every sampler starts at unit 0, so each
    /// class calls this once from LoadUniformLocations (program bound). Names the program does
    /// not have are skipped silently.
    void AssignSamplerUnits(std::initializer_list<SamplerUnit> samplers) const;

private:
    /// What a variant is built from: the stages' sources and the factory of this program's class.
    struct Sources
    {
        std::string vertex;
        std::string fragment;
        std::string geometry;
        bool hasGeometry = false;
        ProgramFiles files; ///< the generic program's name and files, for a variant's failure line
        /// Vertex inputs named as placed by the linker, for the generic program and its variants.
        mutable std::set<std::string> strayAttributes;
        std::function<std::unique_ptr<Shader>(GLuint)> make;
    };

    using Variants = std::map<std::string, std::unique_ptr<Shader>>;

    std::shared_ptr<const Sources> m_sources;
    Variants m_variants;
    Variants m_variantsWithoutGeometry;
    /// Made current in place of a program that failed: it writes no fragment, reads no uniform.
    GLuint m_drawNothingProgram = 0;

    /// The name and files of the program built now, for the constructor to keep: the uniform
    /// lookups of the concrete class's constructor name the program by them.
    class NamedConstruction
    {
    public:
        explicit NamedConstruction(const ProgramFiles& files);
        ~NamedConstruction();
        NamedConstruction(const NamedConstruction&) = delete;
        NamedConstruction& operator=(const NamedConstruction&) = delete;

    private:
        const ProgramFiles* m_previous;
    };
    /// This program's name and files (empty when built from sources without them).
    ProgramFiles m_files;
    /// The uniforms whose absence has been logged already.
    mutable std::set<std::string> m_missingUniforms;

    /// Keeps the construction of a failed program quiet (its uniform lookups find nothing).
    class FailedConstruction
    {
    public:
        explicit FailedConstruction(bool failed);
        ~FailedConstruction();
        FailedConstruction(const FailedConstruction&) = delete;
        FailedConstruction& operator=(const FailedConstruction&) = delete;

    private:
        bool m_failed;
    };
    /// Marks a constructed program as failed: the GL errors its construction raised are read
    /// off, and the program that draws nothing is made.
    void MarkBuildFailed();

    /// The variant for the defines in variants, built at the first request.
    Shader* FindOrBuildVariant(const std::string& defines, bool withGeometry, Variants& variants);

    /// The non-template part of BuildProgram: the program name, or 0 for an empty result.
    /// `failure` receives what failed (the stage and its info log, or the link log), in one line.
    static GLuint BuildProgramHandle(const char* vertexSource, const char* fragmentSource, const char* geometrySource,
                                     const ProgramFiles& files, std::string& failure);
    /// "program 'name' (vertex file, fragment file[, geometry file])", leaving out what is not known.
    static std::string DescribeProgram(const ProgramFiles& files);
    /// "shader program ..." as DescribeProgram gives it, or "shader-program[handle]" when neither
    /// a name nor files are known.
    static std::string NameProgram(const ProgramFiles& files, GLuint handle);
    /// Logs a WARNING for each active vertex input of a linked program that is not at its fixed
    /// location (a name outside the binding table is placed by the linker), once per input name
    /// in `reported`.
    static void ReportStrayAttributes(GLuint program, const ProgramFiles& files, std::set<std::string>& reported);
    /// Logs the one ERROR line of a program that failed to build.
    static void ReportBuildFailure(const ProgramFiles& files, const std::string& failure);
    /// Reads a whole file; false when it cannot be opened.
    static bool ReadSourceFile(const std::string& path, std::string& text);
};

template <class T>
std::shared_ptr<T> Shader::BuildProgram(const char* vertexSource, const char* fragmentSource,
                                        const char* geometrySource, const ProgramFiles& files)
{
    static_assert(std::is_base_of<Shader, T>::value, "BuildProgram builds classes derived from Shader");
    std::string failure;
    GLuint program = BuildProgramHandle(vertexSource, fragmentSource, geometrySource, files, failure);
    if (program == 0)
        return {};
    std::shared_ptr<T> shader;
    const NamedConstruction named(files);
    std::set<std::string> strayAttributes;
    if (failure.empty())
    {
        ReportStrayAttributes(program, files, strayAttributes);
        shader = std::make_shared<T>(program);
    }
    else
    {
        ReportBuildFailure(files, failure);
        {
            const FailedConstruction quiet(true);
            shader = std::make_shared<T>(program);
        }
        shader->MarkBuildFailed();
        // A failed program has no variants: its sources are not kept.
        return shader;
    }
    auto sources = std::make_shared<Sources>();
    sources->strayAttributes = std::move(strayAttributes);
    sources->vertex = vertexSource;
    sources->fragment = fragmentSource;
    sources->hasGeometry = geometrySource != nullptr;
    if (geometrySource != nullptr)
        sources->geometry = geometrySource;
    sources->files = files;
    sources->make = [](GLuint handle) -> std::unique_ptr<Shader> { return std::make_unique<T>(handle); };
    shader->m_sources = std::move(sources);
    return shader;
}

template <class T>
std::shared_ptr<T> Shader::LoadFromFiles(const std::string& vertexPath, const std::string& fragmentPath)
{
    return LoadNamedFromFiles<T>(std::string(), vertexPath, fragmentPath, nullptr);
}

template <class T>
std::shared_ptr<T> Shader::LoadFromFiles(const std::string& vertexPath, const std::string& fragmentPath,
                                         const std::string& geometryPath)
{
    return LoadNamedFromFiles<T>(std::string(), vertexPath, fragmentPath, &geometryPath);
}

template <class T>
std::shared_ptr<T> Shader::LoadNamedFromFiles(const std::string& programName, const std::string& vertexPath,
                                              const std::string& fragmentPath, const std::string* geometryPath)
{
    std::string vertexText;
    if (!ReadSourceFile(vertexPath, vertexText))
        return {};
    std::string fragmentText;
    if (!ReadSourceFile(fragmentPath, fragmentText))
        return {};
    std::string geometryText;
    if (geometryPath != nullptr && !ReadSourceFile(*geometryPath, geometryText))
        return {};
    const ProgramFiles files{programName, vertexPath, fragmentPath, geometryPath ? *geometryPath : std::string()};
    return BuildProgram<T>(vertexText.c_str(), fragmentText.c_str(), geometryPath ? geometryText.c_str() : nullptr,
                           files);
}

} // namespace tav
