#pragma once

#include <memory>
#include <vector>

namespace tav
{

class LitPass;
class Shader;

/// While one lives, every program a pass fetches (FetchPassProgram) is noted in it, once, and every
/// pass that draws with the scene's lights (LitPass) notes itself: a scene learns which programs
/// its passes draw with, and which passes report their lit draws, while it sets them up. One made
/// inside another takes the notes until it goes.
class FetchedPrograms
{
public:
    FetchedPrograms();
    ~FetchedPrograms();
    FetchedPrograms(const FetchedPrograms&) = delete;
    FetchedPrograms& operator=(const FetchedPrograms&) = delete;

    /// The programs fetched so far, in the order first fetched.
    const std::vector<std::shared_ptr<Shader>>& GetPrograms() const { return m_programs; }

    /// The lit passes noted so far, in the order noted.
    const std::vector<const LitPass*>& GetLitPasses() const { return m_litPasses; }

    /// Notes a fetched program in the innermost record (no record: nothing).
    static void Note(const std::shared_ptr<Shader>& program);
    /// Notes a lit pass in the innermost record, once (no record: nothing).
    static void NoteLitPass(const LitPass& pass);

private:
    std::vector<std::shared_ptr<Shader>> m_programs;
    std::vector<const LitPass*> m_litPasses;
    FetchedPrograms* m_outer;
};

} // namespace tav
