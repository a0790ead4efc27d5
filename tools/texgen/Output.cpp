/*
 * Writes generated files after checking them against the file list, and keeps count of what was
 * written and whether anything failed. A write looks up its entry, creates the folder, saves, and
 * only then records the path, so Missing reports the listed files that never got through. The
 * mutex guards the written set, the failure flag and the error output, but not the saving itself,
 * so jobs on several threads can encode at once.
 */
#include "tools/texgen/Output.h"

#include "tools/texgen/TextureList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace texgen
{

void Output::Fail(const std::string& message)
{
    // The mutex is not recursive, so Fail must not be called by code that already holds it; the
    // write methods lock only after their last possible Fail.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fprintf(stderr, "texgen: %s\n", message.c_str());
    m_failed = true;
}

bool Output::Prepare(const std::string& path, std::string& full)
{
    full = m_dataDir + "/" + path;
    std::error_code error;
    // An existing folder is no error here, and the error_code overload reports file system
    // failures without throwing.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), error);
    if (error)
    {
        Fail("cannot create the folder of " + full);
        return false;
    }
    return true;
}

bool Output::WriteImage(const std::string& path, const Image& image, bool normalMap)
{
    const GeneratedFile* entry = FindGeneratedFile(path);
    if (!entry || entry->kind != FileKind::Image)
    {
        Fail("not a listed picture: " + path);
        return false;
    }
    if (entry->width != image.Width() || entry->height != image.Height())
    {
        Fail("wrong size for " + path);
        return false;
    }
    std::string full;
    if (!Prepare(path, full))
        return false;
    if (!image.Save(full, entry->bitsPerPixel, normalMap ? 95 : 92, normalMap))
    {
        Fail("cannot write " + full);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.insert(path);
    return true;
}

bool Output::WriteText(const std::string& path, const std::string& text)
{
    const GeneratedFile* entry = FindGeneratedFile(path);
    if (!entry || entry->kind != FileKind::Metrics)
    {
        Fail("not a listed text file: " + path);
        return false;
    }
    std::string full;
    if (!Prepare(path, full))
        return false;
    std::ofstream file(full, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer first, so the test below also catches an error that shows up only
    // when the last bytes reach the disk.
    file.close();
    if (!file)
    {
        Fail("cannot write " + full);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.insert(path);
    return true;
}

std::vector<std::string> Output::Missing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> missing;
    for (const GeneratedFile& f : GeneratedFiles())
        if (!m_written.count(f.path))
            missing.push_back(f.path);
    return missing;
}

bool Output::Failed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

std::vector<Job> AllJobs()
{
    std::vector<Job> jobs;
    AddHallwayJobs(jobs);
    AddHangarJobs(jobs);
    AddPropJobs(jobs);
    AddEffectJobs(jobs);
    AddSkyJobs(jobs);
    AddFontJobs(jobs);
    return jobs;
}

} // namespace texgen
