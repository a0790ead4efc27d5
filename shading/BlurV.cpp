#include "shading/BlurV.h"

namespace tav
{

BlurV::BlurV(GLuint programHandle) : BlurShader(programHandle) {}

} // namespace tav
