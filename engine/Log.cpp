/*
 * Funnels the four variadic entry points into WriteV, which prints to standard output or formats
 * the line into a string for the installed sink.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tav
{

namespace
{
LogSink& Sink()
{
    // Being local to the function, the sink is constructed on first use, even when another static
    // object logs during start-up.
    static LogSink sink;
    return sink;
}

void WriteV(LogLevel level, const char* format, va_list args)
{
    LogSink& sink = Sink();
    if (!sink)
    {
        // Three writes, exactly as the console expects them: prefix, message, end of line.
        std::fputs(LogPrefix(level), stdout);
        std::vfprintf(stdout, format, args);
        std::fputs("\n", stdout);
        return;
    }
    // Measuring uses up a va_list, so the length pass runs on a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The extra byte holds the terminator: a 5-character message gets 6. An empty message or a
    // negative length leaves one zero, and the sink receives just the prefix.
    std::vector<char> buffer(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0)
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
    sink(level, std::string(LogPrefix(level)) + buffer.data());
}
} // namespace

const char* LogPrefix(LogLevel level)
{
    switch (level)
    {
    case LOG_INFO:
        return "INFO:    ";
    case LOG_WARNING:
        return "WARNING: ";
    case LOG_ERROR:
    default:
        return "ERROR:   ";
    }
}

void Log(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(level, format, args);
    va_end(args);
}

void LogInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(LOG_INFO, format, args);
    va_end(args);
}

void LogWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(LOG_WARNING, format, args);
    va_end(args);
}

void LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(LOG_ERROR, format, args);
    va_end(args);
}

LogSink SetLogSink(LogSink sink)
{
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

} // namespace tav
