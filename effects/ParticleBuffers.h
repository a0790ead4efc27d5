#pragma once

#include <GL/glew.h>

namespace tav
{

/// Deletes a particle system's vertex array and its vertex and index buffers (names that are 0
/// are skipped) and sets each name back to 0.
void DeleteParticleBuffers(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer);

} // namespace tav
