/*
 * Asks OpenGL for its renderer's name through a throwaway offscreen context and switches Qt Quick
 * to software when that name belongs to a processor rasterizer or no name could be had. The choice
 * must come before the first Qt Quick window, as the graphics API cannot change afterwards.
 */
#include "shell/software_compositing.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <array>

namespace kalvoro {
namespace {

// The renderer's name; empty when no OpenGL context can be made.
QByteArray OpenGlRenderer() {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) return {};
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  // The string belongs to OpenGL, so it is copied while the context is still current.
  QByteArray renderer(name ? name : "");
  context.doneCurrent();
  return renderer;
}

}  // namespace

bool IsProcessorRenderer(std::string_view renderer) {
  // Lowered once, so the names in the list below must be lower case to match.
  const QByteArray name = QByteArray(renderer.data(), static_cast<qsizetype>(renderer.size())).toLower();
  constexpr std::array kOnTheProcessor = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"};
  for (const char* rasterizer : kOnTheProcessor)
    if (name.contains(rasterizer)) return true;
  return false;
}

void ComposeInSoftwareWithoutGraphicsCard() {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
  const QByteArray renderer = OpenGlRenderer();
  if (renderer.isEmpty() || IsProcessorRenderer(renderer.toStdString()))
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace kalvoro
