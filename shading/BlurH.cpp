/*
 * Hands its program to BlurShader, which does the work.
 */
#include "shading/BlurH.h"

namespace tav
{

BlurH::BlurH(const BuiltProgram& program) : BlurShader(program) {}

} // namespace tav
