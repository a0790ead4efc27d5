#pragma once

#include <GL/glew.h>

#include <optional>

namespace tav
{

/// The state a frame's passes are entered with and leave behind, kept here instead of read back
/// from GL: the box the frame's draws stay inside (none: the whole target), and the switches of
/// the fixed state every pass puts back when it is done (with the settings of the stages that are
/// on). A pass that scissors its own draws narrows the box (ScissorBox) and puts the frame's back;
/// a capture names this record in its key (CaptureKey::AddFrameState). The scene owns one and
/// hands it to its passes; whoever changes the frame's box says so here (FrameBox), so that the
/// record and GL agree at every pass boundary.
class FrameState
{
public:
    /// A scissor rectangle in pixels of the bound target.
    struct Box
    {
        GLint x = 0;
        GLint y = 0;
        GLsizei width = 0;
        GLsizei height = 0;

        bool IsEmpty() const { return width <= 0 || height <= 0; }
        bool operator==(const Box& other) const
        {
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
        bool operator!=(const Box& other) const { return !(*this == other); }
    };

    /// The switches the driver compiles a draw for, and what a capture's drawing reads of them,
    /// as every pass finds and leaves them (the context's defaults, with the depth test and back
    /// face culling on).
    struct Switches
    {
        bool stencilTest = false;
        bool depthClamp = false;
        bool clipDistance0 = false;
        bool multisample = true;
        bool dither = true;
        bool colorLogicOp = false;
        bool rasterizerDiscard = false;
        bool sampleAlphaToCoverage = false;
        bool depthTest = true;
        GLenum depthFunc = GL_LESS;
        bool depthWrites = true;
        GLfloat depthClearValue = 1.0f;
        GLfloat depthRange[2] = {0.0f, 1.0f};
        bool cullFace = true;
        GLenum cullFaceMode = GL_BACK;
        GLenum frontFace = GL_CCW;
        bool blend = false;
        bool polygonOffsetFill = false;
        GLenum polygonMode = GL_FILL;
        bool colorWrites[4] = {true, true, true, true};
        GLenum provokingVertex = GL_LAST_VERTEX_CONVENTION;

        bool operator==(const Switches& other) const;
        bool operator!=(const Switches& other) const { return !(*this == other); }
    };

    FrameState() = default;
    /// A record of these values (a reader of GL's own state compares one with the frame's).
    FrameState(const std::optional<Box>& box, const Switches& switches) : m_box(box), m_switches(switches) {}

    /// The box the frame's draws stay inside; none while they reach the whole target.
    const std::optional<Box>& GetBox() const { return m_box; }
    /// Sets the frame's box (none: the whole target) and the scissor test and box to match.
    void SetBox(const std::optional<Box>& box);
    /// The rectangle as far as it lies inside the frame's box (all of it when there is none). A
    /// rectangle beside the box gives an empty one at the box's corner: its draws reach nothing.
    Box Narrowed(const Box& rectangle) const;
    /// Sets the scissor test and box to the frame's (after a pass scissored its own draws); with
    /// none, only switches the test off.
    void ApplyBox() const;

    const Switches& GetSwitches() const { return m_switches; }
    /// Sets the switches the frame's passes are entered with and leave behind, and GL's to match
    /// (a frame that is drawn in another fixed state than the default one).
    void SetSwitches(const Switches& switches);

    bool operator==(const FrameState& other) const { return m_box == other.m_box && m_switches == other.m_switches; }
    bool operator!=(const FrameState& other) const { return !(*this == other); }

private:
    std::optional<Box> m_box;
    Switches m_switches;
};

} // namespace tav
