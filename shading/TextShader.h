#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

class Text;

/// Bitmap text ("text"): draws a Text's quads with its font's atlas and colour. Bind turns on
/// alpha blending and turns off culling and depth writes for a group of texts; Unbind restores
/// the default state. Missing uniforms are not reported.
class TextShader : public Shader
{
public:
    explicit TextShader(const BuiltProgram& program);
    /// Logs "Destructor of TextShader" before the program is deleted.
    ~TextShader() override;

    void Bind() override;
    void Unbind() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    /// Builds the text's geometry on its first draw. With aspectCorrection the x axis is scaled by
    /// the screen's inverse aspect ratio.
    void Render(const glm::mat4& matrix, Text& text, bool aspectCorrection);

    /// The identity with x scaled by the registry's height / width (0.5625 at 1280x720).
    static glm::mat4 AspectCorrectionMatrix();

private:
    GLint m_perspectiveViewModel = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler;
    GLint m_fontColor = -1;
};

} // namespace tav
