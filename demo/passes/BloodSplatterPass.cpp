/*
 * Blends one image of a list over the bound frame buffer and steps through the list as scene time
 * passes. SetSplatters hands in both lists and starts again at the first image, Initialize fetches
 * the program, and Run records its input, advances and draws. Without a program or images Run
 * still records and advances, but leaves the GL state alone.
 */
#include "demo/passes/BloodSplatterPass.h"

#include "demo/passes/PassProgram.h"
#include "engine/Diagnostics.h"
#include "engine/PassProfiler.h"
#include "scene/WarmUpFrame.h"
#include "shading/BloodSplatterShader.h"

#include <algorithm>

namespace tav
{

void BloodSplatterPass::SetSplatters(std::vector<GLuint> textures, std::vector<double> durations,
                                     double firstSwitchTime)
{
    m_splatterTextures = std::move(textures);
    m_splatterDurations = std::move(durations);
    m_splatterIndex = 0;
    m_nextSplatterTime = firstSwitchTime;
}

void BloodSplatterPass::Initialize()
{
    m_shader = FetchPassProgramAs<BloodSplatterShader>("bloodSplatter");
}

void BloodSplatterPass::Advance(double sceneTime)
{
    // The last image stays: the index never passes the end of either list.
    const size_t count = std::min(m_splatterTextures.size(), m_splatterDurations.size() + 1);
    // Three images with one duration give a count of 2 and a last index of 1, so the third image
    // is not reached.
    const int32_t last = count == 0 ? 0 : static_cast<int32_t>(count) - 1;
    if (sceneTime > m_nextSplatterTime && m_splatterIndex < last)
    {
        // Counts on from the planned switch time, not from sceneTime, so a late frame does not
        // push back later switches. One call moves on by one image at most; a long gap is caught
        // up over the next calls.
        m_nextSplatterTime += m_splatterDurations[static_cast<size_t>(m_splatterIndex)];
        ++m_splatterIndex;
    }
}

void BloodSplatterPass::Run(double sceneTime)
{
    PassProfiler::Scope profile("blood splatter");
    ++m_received.runs;
    m_received.sceneTime = sceneTime;
    // A warm-up frame shows the splatter of the moment and moves on to none.
    if (!WarmUpFrame::Active())
        Advance(sceneTime);
    if (!m_shader || m_splatterTextures.empty())
        return;
    // Depth already in the buffer must not hide the image. Afterwards blending is switched off and
    // the depth test on, whatever they were before, and the blend function stays as set here.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_shader->Bind();
    m_shader->Render(m_splatterTextures[static_cast<size_t>(m_splatterIndex)], IDENTITY_MATRIX);
    m_shader->Unbind();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace tav
