/*
 * Installs a sink that appends each log line and its level to two vectors in step, and puts the
 * earlier sink back at the end.
 */
#include "engine/LogCapture.h"

#include <algorithm>

namespace tav
{

LogCapture::LogCapture()
{
    // The sink keeps this object's address, so the capture must stay where it is. Nested captures
    // have to end in reverse order.
    m_previous = SetLogSink([this](LogLevel level, const std::string& line) {
        m_levels.push_back(level);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture()
{
    SetLogSink(std::move(m_previous));
}

size_t LogCapture::Count(LogLevel level) const
{
    return static_cast<size_t>(std::count(m_levels.begin(), m_levels.end(), level));
}

bool LogCapture::Contains(const std::string& text) const
{
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string LogCapture::Text() const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return text;
}

void LogCapture::Clear()
{
    m_lines.clear();
    m_levels.clear();
}

} // namespace tav
