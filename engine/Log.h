#pragma once

#include <functional>
#include <string>

namespace tav
{

/// Severity of a log line; each level writes its own nine-character prefix.
enum LogLevel
{
    LOG_INFO,
    LOG_WARNING,
    LOG_ERROR
};

/// The nine-character prefix of a level: "INFO:    ", "WARNING: " or "ERROR:   ".
const char* LogPrefix(LogLevel level);

/// Writes prefix, formatted message and "\n" to standard output (or to the
/// installed sink).
void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Receives each finished log line (prefix and message, without the "\n").
using LogSink = std::function<void(LogLevel, const std::string&)>;

/// Replaces the standard-output writer; an empty sink restores it. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

} // namespace tav
