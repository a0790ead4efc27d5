/*
 * Frees a particle system's GL objects through the caller's own variables, so a repeated call
 * finds zeros and does nothing.
 */
#include "effects/ParticleBuffers.h"

namespace tav
{

void DeleteParticleBuffers(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& indexBuffer)
{
    if (indexBuffer != 0)
    {
        glDeleteBuffers(1, &indexBuffer);
        indexBuffer = 0;
    }
    if (vertexBuffer != 0)
    {
        glDeleteBuffers(1, &vertexBuffer);
        // SmokeParticleSystem::UploadVertices reads 0 as "no buffer" and returns early.
        vertexBuffer = 0;
    }
    if (vertexArray != 0)
    {
        glDeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
    }
}

} // namespace tav
