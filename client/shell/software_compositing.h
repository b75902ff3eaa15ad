// Qt Quick, which the article view runs on, composes the main window through
// OpenGL. Where OpenGL is only a rasterizer on the processor (no graphics
// card: a virtual machine, a remote or virtual screen), every repaint of the
// window goes through it, the window falls behind the keys typed into it, and
// Qt Quick's own software renderer does the same work several times cheaper.
#pragma once

#include <string_view>

namespace kalvoro {

// Whether an OpenGL renderer's name (GL_RENDERER) is a rasterizer on the
// processor.
bool IsProcessorRenderer(std::string_view renderer);

// Chooses Qt Quick's software renderer where OpenGL runs on the processor or
// is missing, unless the user chose a renderer (QT_QUICK_BACKEND). Call after
// the application is made, before its first window.
void ComposeInSoftwareWithoutGraphicsCard();

}  // namespace kalvoro
