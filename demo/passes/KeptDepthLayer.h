#pragma once

#include "scene/ClipBox.h"

#include <GL/glew.h>

#include <memory>

namespace tav
{

class RenderTexture;
class SimpleColorShader;

/// A depth drawing kept aside for a depth target: a depth texture of the target's size and
/// format behind a frame buffer of its own, drawn into once and copied back into the target,
/// within a rectangle, as often as the target needs it. The copy writes each depth value as it
/// is kept, on the GPU. Owns its GL names.
class KeptDepthLayer
{
public:
    /// A layer of width x height. Null, with an ERROR, when its frame buffer is incomplete.
    static std::unique_ptr<KeptDepthLayer> Create(int width, int height);

    ~KeptDepthLayer();
    KeptDepthLayer(const KeptDepthLayer&) = delete;
    KeptDepthLayer& operator=(const KeptDepthLayer&) = delete;

    /// Whether the layer fits target (its size).
    bool Fits(const RenderTexture& target) const;

    /// Binds the layer to draw into and clears it to the clear depth. The viewport and the
    /// drawing state are left to the caller.
    void BeginDrawing() const;

    /// Copies the layer's depths within pixels into the bound target through the program's
    /// depth-copy form. Leaves the target bound and the state as it was. False, with nothing
    /// drawn, when that form could not be built.
    bool CopyInto(const ClipBox::PixelRect& pixels, SimpleColorShader& program) const;

private:
    KeptDepthLayer(int width, int height);

    int m_width;
    int m_height;
    GLuint m_frameBuffer = 0;
    GLuint m_depth = 0;
    /// The copy reads no vertex attributes, but a core context draws only with a vertex array.
    GLuint m_vertexArray = 0;
};

} // namespace tav
