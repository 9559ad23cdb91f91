/*
 * Picks between Qt Quick's default renderer and its software one. A backend named in the
 * environment ends the decision before the graphics device is touched. Otherwise the device's name
 * is fetched, from the default adapter or else from a short-lived OpenGL context, and matched
 * against a list of CPU rasterisers. Only a software verdict changes Qt's state and prints to
 * stderr.
 */
#include "start/renderer_choice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

#include <array>
#include <cstdio>

#if QT_CONFIG(opengl)
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#endif

#include "start/graphics_adapter.h"

RendererEnvironment RendererEnvironment::current() {
  // Trimmed, so a variable that holds only spaces counts as not set.
  return {qgetenv("QT_QUICK_BACKEND").trimmed(), qgetenv("QSG_RHI_BACKEND").trimmed()};
}

bool rendererChosenByEnvironment(const RendererEnvironment& env) {
  return !env.quickBackend.isEmpty() || !env.rhiBackend.isEmpty();
}

bool rasterisesOnCpu(QStringView device) {
  static constexpr std::array<QStringView, 4> kCpuRasterisers = {
      u"llvmpipe", u"softpipe", u"swrast", u"Microsoft Basic Render Driver"};
  // A substring match, as drivers put more text around the name: "llvmpipe (LLVM, 256 bits)"
  // matches "llvmpipe".
  for (QStringView name : kCpuRasterisers)
    if (device.contains(name, Qt::CaseInsensitive)) return true;
  return false;
}

QuickRenderer chooseRenderer(QStringView device, const RendererEnvironment& env) {
  if (rendererChosenByEnvironment(env)) return QuickRenderer::Default;
  // No device answering means the default renderer has nothing to draw on.
  return device.isEmpty() || rasterisesOnCpu(device) ? QuickRenderer::Software
                                                     : QuickRenderer::Default;
}

namespace {

QString glRenderer() {
#if QT_CONFIG(opengl)
  QOpenGLContext context;
  if (!context.create()) return {};
  QOffscreenSurface surface;
  // The surface takes the format the context really got, since makeCurrent needs the two to be
  // compatible.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  // Copied while the context is still current, because the string belongs to the driver.
  const QString renderer = name ? QString::fromUtf8(name) : QString();
  context.doneCurrent();
  return renderer;
#else
  return {};
#endif
}

}  // namespace

QString defaultGraphicsDevice() {
  // An adapter with an empty description still ends the search here, and chooseRenderer then
  // treats it as no device.
  if (const auto adapter = mw::graphics::defaultAdapterDescription())
    return QString::fromStdString(*adapter);
  return glRenderer();
}

QuickRenderer applyRendererChoice() {
  const RendererEnvironment env = RendererEnvironment::current();
  if (rendererChosenByEnvironment(env)) return QuickRenderer::Default;
  const QString device = defaultGraphicsDevice();
  const QuickRenderer choice = chooseRenderer(device, env);
  if (choice == QuickRenderer::Software) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (device.isEmpty())
      std::fprintf(stderr, "marrowin: no graphics device answered: ");
    else
      std::fprintf(stderr,
                   "marrowin: the graphics device \"%s\" draws on the CPU: ", qPrintable(device));
    std::fprintf(stderr,
                 "using Qt Quick's software renderer (QT_QUICK_BACKEND or QSG_RHI_BACKEND "
                 "chooses another)\n");
  }
  return choice;
}
