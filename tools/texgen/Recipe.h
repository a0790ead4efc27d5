#pragma once

#include "tools/texgen/Output.h"
#include "tools/texgen/Surface.h"

#include <functional>
#include <string>

namespace texgen
{

using Recipe = std::function<Sample(float u, float v)>;

/// Renders a recipe and writes its colour map and, if a path is given, the normal map derived
/// from its relief (`depth` as in Surface::NormalMap).
inline Surface WriteColourAndNormal(Output& out, const std::string& colourPath, const std::string& normalPath,
                                    int size, const Recipe& recipe, float depth)
{
    Surface s = Surface::Render(size, size, recipe);
    out.WriteImage(colourPath, s.Colour());
    if (!normalPath.empty())
        out.WriteImage(normalPath, s.NormalMap(depth), true);
    return s;
}

} // namespace texgen
