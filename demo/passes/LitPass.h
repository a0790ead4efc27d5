#pragma once

namespace tav
{

class LightData;
class LitDraws;

/// A pass that draws with the lights its scene hands it. It tells, for a scene time and the
/// lights it is handed then, every program it draws with and the lights each of them draws with
/// (as the pass makes them of those handed, LitModelPass::LightsFor), whatever its models' time
/// windows (a warm-up frame draws them all). A scene builds its programs' variants and draws its
/// warm-up frames from these reports alone, so a new pass that draws lit models derives from
/// this, reports every lit draw of its Run here, and notes itself in its Initialize
/// (FetchedPrograms::NoteLitPass).
class LitPass
{
public:
    virtual void ReportLitDraws(double sceneTime, const LightData& handed, LitDraws& draws) const = 0;

protected:
    LitPass() = default;
    ~LitPass() = default;
    LitPass(const LitPass&) = default;
    LitPass& operator=(const LitPass&) = default;
};

} // namespace tav
