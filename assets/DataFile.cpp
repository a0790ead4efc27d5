/*
 * Loads a whole file into a string, or gives a readable reason why it will not. Both forms of Read
 * end in ReadInto, which opens the path once and then asks the descriptor alone for type, real
 * location, size and bytes, so a path that is renamed or relinked meanwhile cannot change what was
 * judged. The cheap checks run first, and no buffer is set aside until all have passed. A refusal
 * travels as text in `why`; the form without that parameter logs it through ReportRefusal.
 */
#include "assets/DataFile.h"

#include "assets/DataFolder.h"
#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav
{

namespace
{

constexpr uint64_t kMiB = 1024 * 1024;
// Shared by OpenFailure, which gives it for ENOENT, and IsMissing, which compares against it: the
// wording may change, but only here.
const char* const kMissing = "it does not exist";

/// Closes a descriptor when it leaves scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        // A failed open leaves -1 here, which must not reach close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, the second time perhaps on a file opened since.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string OpenFailure(int error)
{
    switch (error)
    {
    case ENOENT: return kMissing;
    case ENOTDIR: return "a name on its path is a file, not a folder";
    case ELOOP: return "it is a link that leads back to itself (or through too many links)";
    case ENAMETOOLONG: return "its path is longer than the system allows";
    case ENXIO: return "it is a device or socket that cannot be opened";
    default: return std::string("it cannot be opened: ") + std::strerror(error);
    }
}

/// Empty for a regular file; otherwise what the file is.
std::string NotRegular(mode_t mode)
{
    if (S_ISREG(mode))
        return std::string();
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

/// The file that a descriptor has open, every link followed; empty when the system does not say.
std::string OpenedPath(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink neither adds a terminator nor reports truncation. A result that fills the buffer
    // may therefore be cut short, so the loop doubles the buffer until at least one byte stays
    // unused.
    std::string target(4096, '\0');
    for (;;)
    {
        const ssize_t length = ::readlink(link.c_str(), &target[0], target.size());
        if (length < 0)
            return std::string();
        if (static_cast<size_t>(length) < target.size())
        {
            target.resize(static_cast<size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Whole MiB only when nothing is lost: 1048576 gives "1 MiB", while 1572864 stays "1572864 bytes"
// and 0 gives "0 bytes".
std::string Describe(uint64_t bytes)
{
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool ReadInto(const std::string& path, DataFile::Kind kind, std::string& content, const DataFolder* within,
              std::string& why)
{
    // Non-blocking: opening a named pipe for reading with no writer would otherwise wait for one.
    // No controlling terminal from a terminal device either.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
    {
        // errno is taken before any other call can overwrite it.
        why = OpenFailure(errno);
        return false;
    }
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
    {
        why = std::string("it cannot be examined: ") + std::strerror(errno);
        return false;
    }
    // `why` doubles as the verdict: empty means a regular file, and it then stays empty through to
    // success.
    why = NotRegular(status.st_mode);
    if (!why.empty())
        return false;
    if (within != nullptr)
    {
        const std::string opened = OpenedPath(file.Get());
        if (opened.empty())
        {
            why = "the system does not say which file was opened, so it cannot be told to lie in its data folder";
            return false;
        }
        if (!within->HoldsResolved(opened))
        {
            why = "it lies outside its data folder (it is '" + opened + "')";
            return false;
        }
    }
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    const uint64_t limit = DataFile::Limit(kind);
    if (size > limit)
    {
        why = "it holds " + std::to_string(size) + " bytes, more than the " + Describe(limit) + " that " +
              DataFile::KindName(kind) + "s are allowed";
        return false;
    }
    // A 100-byte file gets 101 bytes of buffer: the first read typically fills 100, the next has
    // room for one more and returns 0, which ends the loop without another allocation.
    try
    {
        // One byte more than the size, to see a file that grew after fstat within the limit.
        content.resize(static_cast<size_t>(size) + 1);
    }
    catch (const std::bad_alloc&)
    {
        why = "there is no memory for its " + std::to_string(size) + " bytes";
        return false;
    }
    size_t filled = 0;
    for (;;)
    {
        // Must come before the read: with no room left, read would be asked for 0 bytes and its 0
        // would pass for the end of the file.
        if (filled == content.size())
        {
            // The buffer is larger than the limit only at limit + 1 bytes, so filling it proves
            // the file is too long.
            if (content.size() > limit)
            {
                why = "it grew past the " + Describe(limit) + " that " + DataFile::KindName(kind) +
                      "s are allowed while it was read";
                return false;
            }
            try
            {
                // A file that reports size 0 yet has content starts with 1 byte, then 1 * 2 + 4096
                // = 4098. The cap of limit + 1 keeps the one byte that reveals an excess.
                content.resize(std::min<uint64_t>(limit + 1, content.size() * 2 + 4096));
            }
            catch (const std::bad_alloc&)
            {
                why = "there is no memory for its " + std::to_string(filled) + " bytes";
                return false;
            }
        }
        const ssize_t got = ::read(file.Get(), &content[filled], content.size() - filled);
        if (got < 0)
        {
            // A signal interrupted the call before any byte arrived; nothing is lost by asking
            // again.
            if (errno == EINTR)
                continue;
            why = std::string("it cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    // Drops the unused tail, which also covers a file that shrank after fstat.
    content.resize(filled);
    return true;
}

} // namespace

bool DataFile::Read(const std::string& path, Kind kind, std::string& content, const DataFolder* within)
{
    std::string why;
    if (Read(path, kind, content, within, why))
        return true;
    ReportRefusal(path, kind, why);
    return false;
}

void DataFile::ReportRefusal(const std::string& path, Kind kind, const std::string& why)
{
    std::string kindName = KindName(kind);
    // Capitalises by ASCII arithmetic, so each KindName must begin with a lower-case letter: 's'
    // becomes 'S' in "Shader source".
    kindName[0] = static_cast<char>(kindName[0] - 'a' + 'A');
    LogWarning("%s '%s' is refused: %s", kindName.c_str(), path.c_str(), why.c_str());
}

bool DataFile::Read(const std::string& path, Kind kind, std::string& content, const DataFolder* within,
                    std::string& why)
{
    why.clear();
    content.clear();
    bool read = false;
    // ReadInto catches failures of the content buffer itself; this catches those of the smaller
    // strings it builds. The descriptor is closed as the exception unwinds.
    try
    {
        read = ReadInto(path, kind, content, within, why);
    }
    catch (const std::bad_alloc&)
    {
        why = "there is no memory to read it";
    }
    // Swapping with a temporary releases the memory as well, where clear() would usually keep a
    // buffer of up to the limit allocated.
    if (!read)
        std::string().swap(content);
    return read;
}

uint64_t DataFile::Limit(Kind kind)
{
    switch (kind)
    {
    case Kind::ShaderSource: return 1 * kMiB;
    case Kind::Image: return 64 * kMiB;
    case Kind::FontMetrics: return 1 * kMiB;
    case Kind::Model: return 32 * kMiB;
    case Kind::MaterialLibrary: return 1 * kMiB;
    }
    // Reached only by a value outside the enumeration; a limit of 0 then admits nothing but an
    // empty file.
    return 0;
}

const char* DataFile::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::ShaderSource: return "shader source";
    case Kind::Image: return "texture file";
    case Kind::FontMetrics: return "font metrics file";
    case Kind::Model: return "model file";
    case Kind::MaterialLibrary: return "material library";
    }
    return "data file";
}

bool DataFile::IsMissing(const std::string& why)
{
    // Compares the text, not the pointer. A path that runs through a file (ENOTDIR) has a reason
    // of its own and does not count as missing.
    return why == kMissing;
}

} // namespace tav
