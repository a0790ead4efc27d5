#pragma once

#include "scene/ClipBox.h"

#include <GL/glew.h>

#include <memory>

namespace tav
{

class RenderTexture;

/// A depth drawing kept aside for a depth target: a depth texture of the target's size and
/// format behind a frame buffer of its own, drawn into once and copied back into the target,
/// within a rectangle, as often as the target needs it. The copy moves the texels from texture
/// to texture of the same format on the GPU, each depth to the bit as it is kept (never through
/// a shader's float). Owns its GL names.
class KeptDepthLayer
{
public:
    /// A layer of width x height. Null, with an ERROR, when its frame buffer is incomplete or the
    /// driver cannot copy between textures.
    static std::unique_ptr<KeptDepthLayer> Create(int width, int height);

    ~KeptDepthLayer();
    KeptDepthLayer(const KeptDepthLayer&) = delete;
    KeptDepthLayer& operator=(const KeptDepthLayer&) = delete;

    /// Whether the layer fits target (its size, and a depth texture to copy into).
    bool Fits(const RenderTexture& target) const;

    /// Binds the layer to draw into and clears it to the clear depth. The viewport and the
    /// drawing state are left to the caller.
    void BeginDrawing() const;

    /// Copies the layer's depths within pixels into target's depth texture, texel for texel
    /// (the stencil bits of the packed format with them; nothing reads a depth target's). The
    /// bindings and the drawing state are left as they are. False, with nothing copied, when the
    /// layer does not fit target.
    bool CopyInto(const ClipBox::PixelRect& pixels, const RenderTexture& target) const;

private:
    KeptDepthLayer(int width, int height);

    int m_width;
    int m_height;
    GLuint m_frameBuffer = 0;
    GLuint m_depth = 0;
};

} // namespace tav
