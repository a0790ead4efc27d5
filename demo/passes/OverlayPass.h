#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tav
{

class ScreenPlaneShader;
class Texture;

/// A texture laid over the whole picture with "screen plane", tinted by a colour whose alpha
/// fades it in and out: logos, fades to and from black (the texture "white" tinted black).
/// While it draws, depth test and depth writes are off and blending is (source alpha, one minus
/// source alpha); after it, depth test and depth writes are on and blending off.
class OverlayPass
{
public:
    explicit OverlayPass(std::string texture);

    /// Fetches "screen plane" and the texture (a missing texture draws with texture 0).
    void Initialize();
    /// Draws over the bound frame buffer at its current viewport.
    void Run(const glm::vec4& color);

    const std::string& GetTextureName() const { return m_textureName; }

    /// How many times Run was called, and the colour the last call was handed.
    uint64_t GetReceivedRuns() const { return m_receivedRuns; }
    const glm::vec4& GetReceivedColor() const { return m_receivedColor; }

private:
    std::string m_textureName;
    std::shared_ptr<ScreenPlaneShader> m_screenPlane;
    std::shared_ptr<Texture> m_texture;
    uint64_t m_receivedRuns = 0;
    glm::vec4 m_receivedColor{0.0f};
};

} // namespace tav
