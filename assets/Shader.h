#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tav
{

class SamplerTable;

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

    /// The samplers the class declares (each on its own unit, pointed there when the program was
    /// made); null for a class that samples nothing.
    virtual const SamplerTable* GetSamplerTable() const { return nullptr; }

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

    /// What BuildProgram hands the constructor of the class it makes: the program and where it
    /// came from, for the class's uniform lookups and their messages.
    struct BuiltProgram
    {
        GLuint handle = 0;
        ProgramFiles files;
        /// A variant: lookups of names the specialised program dropped stay silent.
        bool variant = false;
        /// The program failed to compile or link: lookups ask GL nothing and find nothing.
        bool failed = false;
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
    bool BuildFailed() const { return m_buildFailed; }

    /// Every active sampler uniform of a linked program with the texture unit it points at
    /// (array elements as "name[i]"). Lets tests check that no two samplers share a unit and that
    /// each holds the unit its class declares.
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
    /// The variants built so far (those that failed left out).
    std::vector<const Shader*> GetBuiltVariants() const;
    /// The GL names of the variants this program built (tests: which of them a scene draws with).
    std::vector<GLuint> GetVariantHandles() const;
    /// The programs that keep variants draw with them while this is set (the default); off, they draw
    /// with their generic program (which tests of the uploads read back).
    static void SetVariantsEnabled(bool enabled);
    static bool VariantsEnabled();
    /// How many programs and variants have been built so far, those that failed included: the
    /// tests count what a frame builds.
    static uint64_t GetBuildCount();

    /// The source with defines inserted right after its #version line (at the front without one).
    static std::string InsertDefines(const std::string& source, const std::string& defines);
    /// Reads a whole file through DataFile; false when it cannot be read. A file that is there
    /// but refused (a folder, a device, a pipe, past the size of a source) is named in a WARNING;
    /// a missing one is left to the caller. Every shader source is read by it, the shared chunks
    /// the catalogue joins into a stage too.
    static bool ReadSourceFile(const std::string& path, std::string& text);

    /// The linked (or failed-to-link) program; set once by the constructor.
    const GLuint m_programHandle;

protected:
    /// The program Bind makes current: this one's, or for a program that failed one that draws nothing.
    GLuint ProgramToUse() const { return m_drawNothingProgram != 0 ? m_drawNothingProgram : m_programHandle; }

    /// Stores the program and what it was built from, binds, runs the base LoadUniformLocations
    /// and unbinds once.
    explicit Shader(const BuiltProgram& program);

    /// Location of a uniform; logs "Uniform '%s' not found in shader program 'name' (its files)"
    /// as a WARNING, once per name, when the program has none of that name ("shader-program[%u]"
    /// for a program built without a name or files). Silent, answering -1, for a program that failed.
    GLint GetUniformLocation(const char* name) const;

    /// Location of a uniform that only some forms of the program read: -1 without a message when
    /// it is absent (and for a program that failed).
    GLint GetOptionalUniformLocation(const char* name) const;
    /// The two lookups as functions, for the tables that declare uniforms of the class.
    std::function<GLint(const char*)> LookUp() const;
    std::function<GLint(const char*)> OptionalLookUp() const;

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
        std::function<std::unique_ptr<Shader>(const BuiltProgram&)> make;
    };

    using Variants = std::map<std::string, std::unique_ptr<Shader>>;

    std::shared_ptr<const Sources> m_sources;
    Variants m_variants;
    Variants m_variantsWithoutGeometry;
    /// Made current in place of a program that failed: it writes no fragment, reads no uniform.
    GLuint m_drawNothingProgram = 0;

    /// This program's name and files (empty when built from sources without them).
    const ProgramFiles m_files;
    /// A variant's lookups name nothing the specialised program dropped.
    const bool m_quietLookups;
    /// The program failed to compile or link; its lookups find nothing.
    const bool m_buildFailed;
    /// The uniforms whose absence has been logged already.
    mutable std::set<std::string> m_missingUniforms;

    /// Finishes a constructed program that failed: the GL errors its construction raised are
    /// read off, and the program that draws nothing is made.
    void MarkBuildFailed();

    /// The variant for the defines in variants, built at the first request.
    Shader* FindOrBuildVariant(const std::string& defines, bool withGeometry, Variants& variants);

    /// The non-template part of BuildProgram: the program name, or 0 for an empty result.
    /// `failure` receives what failed (the stage and its info log, or the link log), in one line.
    /// The program and its stages carry label and their files as object labels where the
    /// context offers them, so the driver's own messages name them.
    static GLuint BuildProgramHandle(const char* vertexSource, const char* fragmentSource, const char* geometrySource,
                                     const ProgramFiles& files, const std::string& label, std::string& failure);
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
};

template <class T>
std::shared_ptr<T> Shader::BuildProgram(const char* vertexSource, const char* fragmentSource,
                                        const char* geometrySource, const ProgramFiles& files)
{
    static_assert(std::is_base_of<Shader, T>::value, "BuildProgram builds classes derived from Shader");
    std::string failure;
    GLuint program = BuildProgramHandle(vertexSource, fragmentSource, geometrySource, files, files.name, failure);
    if (program == 0)
        return {};
    std::shared_ptr<T> shader;
    std::set<std::string> strayAttributes;
    if (failure.empty())
    {
        ReportStrayAttributes(program, files, strayAttributes);
        shader = std::make_shared<T>(BuiltProgram{program, files, false, false});
    }
    else
    {
        ReportBuildFailure(files, failure);
        shader = std::make_shared<T>(BuiltProgram{program, files, false, true});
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
    sources->make = [](const BuiltProgram& built) -> std::unique_ptr<Shader> { return std::make_unique<T>(built); };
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
