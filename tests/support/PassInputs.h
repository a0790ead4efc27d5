#pragma once

#include "demo/passes/PassInput.h"
#include "demo/passes/SsaoPass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

class Camera;
class SceneBase;
class SceneHarness;
class SceneTargets;
class Shader;

/// The program the ResourceManager holds under that name (null when it holds none).
const Shader* CatalogueProgram(const std::string& name);

/// Runs the harness up to scene time t, first swapping the cameras with Enter (pressed 0.2 s
/// before t) when the scene's active camera is not the one asked for (true: the free-fly one).
void AdvanceThroughCamera(SceneHarness& harness, SceneBase& scene, double t, bool quakeCamera);

/// Expects the SSAO pass to have been given the noise texture "rnm" and the scenes' starting
/// strength 1, area 0.15, falloff 0.0001 and radius 0.01.
void ExpectStartSsaoGiven(const SsaoPass::Parameters& given, const std::string& what);

/// Expects the SSAO pass's blur chain to have ended in the scene's SSAO target and the SSAO apply
/// to have sampled that end (not the blur target the horizontal step leaves halfway).
void ExpectSsaoChainEndApplied(const PassInput& ssao, const PassInput& apply, const SceneTargets& targets,
                               const std::string& what);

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
