#pragma once

#include <memory>
#include <vector>

namespace tav
{

class Shader;

/// While one lives, every program a pass fetches (FetchPassProgram) is noted in it, once: a scene
/// learns which programs its passes draw with while it sets them up. One made inside another
/// takes the notes until it goes.
class FetchedPrograms
{
public:
    FetchedPrograms();
    ~FetchedPrograms();
    FetchedPrograms(const FetchedPrograms&) = delete;
    FetchedPrograms& operator=(const FetchedPrograms&) = delete;

    /// The programs fetched so far, in the order first fetched.
    const std::vector<std::shared_ptr<Shader>>& GetPrograms() const { return m_programs; }

    /// Notes a fetched program in the innermost record (no record: nothing).
    static void Note(const std::shared_ptr<Shader>& program);

private:
    std::vector<std::shared_ptr<Shader>> m_programs;
    FetchedPrograms* m_outer;
};

} // namespace tav
