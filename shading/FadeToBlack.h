#pragma once

#include "assets/Shader.h"

namespace tav
{

/// A black overlay of a given opacity ("fadeToBlack"). Nothing fetches it: it is built and
/// looks its uniforms up, and has no drawing operation.
class FadeToBlack : public Shader
{
public:
    explicit FadeToBlack(const BuiltProgram& program);

    void LoadUniformLocations() override;

private:
    GLint m_pMat = -1;
    GLint m_alpha = -1;
};

} // namespace tav
