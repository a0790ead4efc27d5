#pragma once

#include "engine/Log.h"

#include <string>
#include <vector>

namespace tav
{

/// Collects every log line while it lives (for tests); restores the previous sink when destroyed.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every captured line with its prefix, e.g. "ERROR:   Shader 'x' not found ...".
    const std::vector<std::string>& Lines() const { return m_lines; }
    /// Number of captured lines of one level.
    size_t Count(LogLevel level) const;
    /// True when some captured line contains the text.
    bool Contains(const std::string& text) const;
    /// The captured lines joined with "\n", for failure messages.
    std::string Text() const;
    void Clear();

private:
    std::vector<std::string> m_lines;
    std::vector<LogLevel> m_levels;
    LogSink m_previous;
};

} // namespace tav
