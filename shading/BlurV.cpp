/*
 * Differs from BlurH only in the program it receives.
 */
#include "shading/BlurV.h"

namespace tav
{

BlurV::BlurV(const BuiltProgram& program) : BlurShader(program) {}

} // namespace tav
