#pragma once

#include <string>
#include <vector>

namespace tav
{

/// Collects what the model importer reports (its warnings and errors; its information and
/// debugging chatter is dropped) while one file is read. The importer has one process-wide
/// logger: an object of this class installs its own while it lives and removes it when it goes
/// (or at Stop), so that each report can be logged with the file's name.
class ImportMessages
{
public:
    ImportMessages();
    ~ImportMessages();
    ImportMessages(const ImportMessages&) = delete;
    ImportMessages& operator=(const ImportMessages&) = delete;

    /// Removes the logger; later reports of the importer are not collected.
    void Stop();

    /// Drops the collected reports that mention `text` (what a line of ours has said already).
    void Forget(const std::string& text);

    const std::vector<std::string>& Warnings() const { return m_warnings; }
    const std::vector<std::string>& Errors() const { return m_errors; }

    /// Logs the collected reports, each naming the file: warnings as WARNING lines, errors as
    /// ERROR lines (unless `warningsOnly`). A report repeated is logged once; past a few lines
    /// of one level the rest are counted in one more line.
    void LogFor(const std::string& path, bool warningsOnly) const;

private:
    class Collector;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_errors;
    bool m_installed = false;
};

} // namespace tav
