#include "shading/ShadowMapFence.h"

#include <cstdint>

namespace tav
{

GLsync ShadowMapFence::s_fence = nullptr;

void ShadowMapFence::MarkDrawn()
{
    Release();
    // Making the fence hands the work before it to the raster threads; a later wait then needs
    // no flush of its own, so the draws issued in between stay in one batch.
    s_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void ShadowMapFence::WaitUntilFinished()
{
    if (!s_fence)
        return;
    // A fence of a context that is gone (a test's) is no longer a sync object.
    if (glIsSync(s_fence))
        glClientWaitSync(s_fence, 0, UINT64_MAX);
    Release();
}

void ShadowMapFence::Release()
{
    if (s_fence && glIsSync(s_fence))
        glDeleteSync(s_fence);
    s_fence = nullptr;
}

} // namespace tav
