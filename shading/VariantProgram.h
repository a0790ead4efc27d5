#pragma once

#include <vector>

namespace tav
{

class LightData;

/// A program that draws through variants chosen at each draw (for the light counts and shadow
/// slots of the draw's LightData, for posed vertices, for the cube faces' form). Each is built the
/// first time it is asked for, and a build takes the driver's compiler long enough to be seen in
/// a frame: a scene has its programs build, while it is set up, every variant its draws will ask
/// for.
class VariantProgram
{
public:
    /// Builds the variants that draws with each of these light lists ask for, and those a draw
    /// asks for whatever its lights (posed vertices, the cube faces' form). Builds nothing while
    /// variants are off.
    virtual void PrepareVariants(const std::vector<LightData>& lightLists) = 0;

protected:
    VariantProgram() = default;
    ~VariantProgram() = default;
    VariantProgram(const VariantProgram&) = default;
    VariantProgram& operator=(const VariantProgram&) = default;
};

} // namespace tav
