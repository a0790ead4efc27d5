#pragma once

namespace tav
{

/// GLFW_FULLSCREEN when the first argument is exactly "-f" or "-fullscreen", else GLFW_WINDOW.
int ChooseWindowMode(int argc, const char* const* argv);

/// Opens the one window with its context (3.2 core, then the two 3.0 fall-backs), records the
/// screen size in the GlobalRegistry, loads the GL entry points, prints the context report and
/// sets the initial GL state. Ends the process with status 1 on failure.
void InitWindowAndContext(int mode);

/// The GL state the program starts from, in the window's context and in every context made for
/// tests: depth test and back-face culling on, and cube maps filtered across the edges of their
/// faces (a core context filters each face on its own unless told otherwise, so a linear read near
/// an edge takes none of the face beyond it).
void SetInitialGLState();

/// Fetches the frame-buffer, render-buffer, mipmap and vertex-array entry points again by name.
void LoadFramebufferEntryPoints();

} // namespace tav
