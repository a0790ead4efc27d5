#pragma once

#include <cstdint>
#include <string>

namespace tav
{

class DataFolder;

/// The one way in to a data file (shader source, texture file, font metrics, model, material library):
/// the file is opened once, and everything is judged on that handle and read from it.
///
/// The open never blocks (a named pipe or a device opens at once, and is refused); the handle
/// must be a regular file, no larger than the limit of its kind; when a data folder is given, the
/// file that was opened (not a name checked before) must lie in it. A folder, a device, a pipe, a
/// socket, a file past its limit, one outside its folder and an allocation that fails are each
/// refused with one line that names the file and says why.
class DataFile
{
public:
    enum class Kind
    {
        ShaderSource,
        Image,
        FontMetrics,
        Model,
        MaterialLibrary
    };

    /// Reads the whole of `path` into `content`. On refusal (a file that does not exist
    /// included): false, `content` empty, and one WARNING naming the kind, the file and the
    /// reason. The second form logs nothing: `why` receives the reason (empty on success), for
    /// a caller that names the file in a line of its own.
    static bool Read(const std::string& path, Kind kind, std::string& content, const DataFolder* within = nullptr);
    static bool Read(const std::string& path, Kind kind, std::string& content, const DataFolder* within,
                     std::string& why);

    /// Logs the one line of a refusal as the first form of Read does: a WARNING naming the kind,
    /// the file and the reason.
    static void ReportRefusal(const std::string& path, Kind kind, const std::string& why);

    /// The size limit of a kind in bytes.
    static uint64_t Limit(Kind kind);

    /// What the log lines call a file of this kind ("shader source", "texture file", ...), lower case.
    static const char* KindName(Kind kind);

    /// True when `why` (a reason Read gave) says the file is not there (or a name on its path is
    /// not), as opposed to being there and refused.
    static bool IsMissing(const std::string& why);
};

} // namespace tav
