#include "assets/ImportMessages.h"

#include "engine/Log.h"

#include <assimp/DefaultLogger.hpp>
#include <assimp/Logger.hpp>

#include <algorithm>

namespace tav
{

namespace
{
/// Reports logged per level and file before the rest are only counted.
constexpr size_t MAX_LINES_PER_LEVEL = 4;

/// Reports that say nothing about the file. The COLLADA reader builds every material of the
/// library once more without the mesh's <bind_vertex_input> table and then cannot tell the
/// channel of a texcoord semantic without a digit in it ("UVMap"): it takes channel 0, which is
/// the one channel our meshes have, and the materials the meshes use are resolved through their
/// binding. Every sound file of ours gives it. And a <triangles> element may leave out its
/// material (it then gets the default one); the reader warns about that legal form, with an
/// empty symbol. A symbol that no <instance_material> binds is damage, and stays.
bool IsBenign(const std::string& report)
{
    return report == "Collada: unable to determine UV channel for texture" ||
           report.rfind("Collada: No material specified for subgroup <>", 0) == 0;
}

std::string Trimmed(const char* message)
{
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void LogLevelFor(LogLevel level, const std::string& path, const std::vector<std::string>& reports)
{
    std::vector<std::string> shown;
    size_t more = 0;
    for (const std::string& report : reports)
    {
        if (std::find(shown.begin(), shown.end(), report) != shown.end())
            continue;
        if (shown.size() == MAX_LINES_PER_LEVEL)
        {
            ++more;
            continue;
        }
        shown.push_back(report);
        Log(level, "Model file '%s': the importer reports: %s", path.c_str(), report.c_str());
    }
    if (more > 0)
        Log(level, "Model file '%s': the importer reports %zu more different %s", path.c_str(), more,
            level == LOG_ERROR ? "errors" : "warnings");
}
} // namespace

/// The importer's logger while an ImportMessages lives: keeps warnings and errors.
class ImportMessages::Collector : public Assimp::Logger
{
public:
    explicit Collector(ImportMessages& owner) : Assimp::Logger(Assimp::Logger::NORMAL), m_owner(owner) {}

    bool attachStream(Assimp::LogStream*, unsigned int) override { return false; }
    bool detachStream(Assimp::LogStream*, unsigned int) override { return false; }

protected:
    void OnDebug(const char*) override {}
    void OnVerboseDebug(const char*) override {}
    void OnInfo(const char*) override {}
    void OnWarn(const char* message) override
    {
        std::string report = Trimmed(message);
        if (!IsBenign(report))
            m_owner.m_warnings.push_back(std::move(report));
    }
    void OnError(const char* message) override { m_owner.m_errors.push_back(Trimmed(message)); }

private:
    ImportMessages& m_owner;
};

ImportMessages::ImportMessages()
{
    // The importer owns the logger it is given and deletes it when another is set.
    Assimp::DefaultLogger::set(new Collector(*this));
    m_installed = true;
}

ImportMessages::~ImportMessages()
{
    Stop();
}

void ImportMessages::Stop()
{
    if (!m_installed)
        return;
    Assimp::DefaultLogger::set(nullptr);
    m_installed = false;
}

void ImportMessages::Forget(const std::string& text)
{
    for (std::vector<std::string>* reports : {&m_warnings, &m_errors})
        reports->erase(std::remove_if(reports->begin(), reports->end(),
                                      [&text](const std::string& report)
                                      { return report.find(text) != std::string::npos; }),
                       reports->end());
}

void ImportMessages::LogFor(const std::string& path, bool warningsOnly) const
{
    LogLevelFor(LOG_WARNING, path, m_warnings);
    if (!warningsOnly)
        LogLevelFor(LOG_ERROR, path, m_errors);
}

} // namespace tav
