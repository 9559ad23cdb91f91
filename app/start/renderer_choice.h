#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Which Qt Quick renderer the app draws with.
//
// The default renderer (Direct3D 11 on Windows, OpenGL elsewhere) redraws
// the whole window every frame. On a graphics device that rasterises on the
// CPU (WARP's Basic Render Driver, Mesa's llvmpipe, softpipe or swrast: a
// virtual machine, a remote session, a blocked driver) that costs a core
// for a pulsing dot, while Qt Quick's software renderer redraws only the
// changed region. What the environment asks for always wins.
enum class QuickRenderer { Default, Software };

struct RendererEnvironment {
  QByteArray quickBackend;  // QT_QUICK_BACKEND
  QByteArray rhiBackend;    // QSG_RHI_BACKEND
  static RendererEnvironment current();
};

// Whether the environment names a backend itself; the device then need not
// be asked.
bool rendererChosenByEnvironment(const RendererEnvironment& env);
// Whether `device` (a GL renderer string or a Direct3D adapter's
// description) is one that rasterises on the CPU.
bool rasterisesOnCpu(QStringView device);
// `device` empty: no device answered, and the default renderer would have
// none to draw on.
QuickRenderer chooseRenderer(QStringView device, const RendererEnvironment& env);

// The graphics device the default renderer would draw on: the default
// Direct3D adapter's description on Windows, else the GL renderer string
// of a context made for the asking; empty when none answers. Needs the
// QGuiApplication.
QString defaultGraphicsDevice();

// Asks the device when the environment leaves it open and turns to the
// software renderer on a CPU rasteriser, saying so on stderr. Call before
// the first QQuickWindow exists.
QuickRenderer applyRendererChoice();
