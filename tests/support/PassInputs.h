#pragma once

#include "demo/passes/PassInput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

class Camera;
class Shader;

/// The program the ResourceManager holds under that name (null when it holds none).
const Shader* CatalogueProgram(const std::string& name);

/// One pass record of a frame table, with the name the failures give it.
struct NamedInput
{
    std::string pass;
    const PassInput* input;
};

/// The records of a frame's passes with their run counts as they were when it was made: made just
/// before a frame is drawn, it tells afterwards which passes that frame ran and with what.
class RecordedRuns
{
public:
    explicit RecordedRuns(std::vector<NamedInput> inputs);

    /// Expects every record to have been written by `runs` Runs since it was made.
    void ExpectRunsSince(uint64_t runs, const std::string& what) const;
    /// Expects every record to name this camera and this scene time.
    void ExpectGiven(const Camera* camera, double sceneTime, const std::string& what) const;

    const std::vector<NamedInput>& Inputs() const { return m_inputs; }

private:
    std::vector<NamedInput> m_inputs;
    std::vector<uint64_t> m_runsBefore;
};

} // namespace tav
