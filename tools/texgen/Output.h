#pragma once

#include "tools/texgen/Image.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace texgen
{

/// Writes the generated files below the data folder, refusing any file that is not in the list
/// of generated files or does not have the size the list gives it.
class Output
{
public:
    explicit Output(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

    /// Writes a picture with the bit depth of its list entry. Normal maps keep full chroma.
    bool WriteImage(const std::string& path, const Image& image, bool normalMap = false);
    bool WriteText(const std::string& path, const std::string& text);

    /// Records a failure of a job; the generator then ends with an error.
    void Fail(const std::string& message);
    /// Listed files not written (yet).
    std::vector<std::string> Missing() const;
    bool Failed() const;

private:
    bool Prepare(const std::string& path, std::string& full);

    std::string m_dataDir;
    mutable std::mutex m_mutex;
    std::set<std::string> m_written;
    bool m_failed = false;
};

/// One unit of work of the generator: writes one or a few related files.
struct Job
{
    std::string name;
    int cost = 1; ///< rough relative cost; the costliest jobs start first
    std::function<void(Output&)> run;
};

void AddHallwayJobs(std::vector<Job>& jobs);
void AddHangarJobs(std::vector<Job>& jobs);
void AddPropJobs(std::vector<Job>& jobs);
void AddEffectJobs(std::vector<Job>& jobs);
void AddSkyJobs(std::vector<Job>& jobs);
void AddFontJobs(std::vector<Job>& jobs);

/// Every job of the generator.
std::vector<Job> AllJobs();

} // namespace texgen
