/*
 * Logs OpenGL errors and defines shared constants.
 */
#include "engine/Diagnostics.h"

#include "engine/Log.h"

#include <GL/glew.h>

namespace tav
{

const glm::mat4 IDENTITY_MATRIX(1.0f);
const float ONE_FLOAT = 1.0f;
const float ONE_FLOAT_2 = 1.0f;

void CheckGLError(const char* label)
{
    // One call returns one recorded error, so several need several calls.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        LogError("GL-Error in %s glError(0x%x)", label, error);
}

} // namespace tav
