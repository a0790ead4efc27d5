#include "shading/BlurH.h"

namespace tav
{

BlurH::BlurH(GLuint programHandle) : BlurShader(programHandle) {}

} // namespace tav
