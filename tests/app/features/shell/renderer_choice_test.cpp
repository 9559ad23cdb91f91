// The app's choice of Qt Quick renderer from the graphics device's name and
// the environment.
#include <gtest/gtest.h>

#include "start/renderer_choice.h"

namespace {

struct Case {
  const char* device;
  RendererEnvironment env;
  QuickRenderer expected;
};

TEST(RendererChoice, SoftwareOnlyOnACpuRasteriserTheEnvironmentLeavesOpen) {
  const RendererEnvironment none;
  const Case cases[] = {
      // Mesa's CPU rasterisers, as their GL renderer strings read.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", none, QuickRenderer::Software},
      {"softpipe", none, QuickRenderer::Software},
      {"Mesa X11 SWRAST", none, QuickRenderer::Software},
      // WARP, as the Direct3D adapter describes itself.
      {"Microsoft Basic Render Driver", none, QuickRenderer::Software},
      {"microsoft basic render driver", none, QuickRenderer::Software},
      // Hardware, named much alike.
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", none, QuickRenderer::Default},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", none,
       QuickRenderer::Default},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", none, QuickRenderer::Default},
      {"Microsoft Remote Display Adapter", none, QuickRenderer::Default},
      // No device answered: the default renderer would have nothing to draw on.
      {"", none, QuickRenderer::Software},
      // What the environment names wins, either way.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {"rhi", ""}, QuickRenderer::Default},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {"", "opengl"}, QuickRenderer::Default},
      {"Microsoft Basic Render Driver", {"", "d3d11"}, QuickRenderer::Default},
      {"", {"software", ""}, QuickRenderer::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    SCOPED_TRACE(c.env.quickBackend.toStdString() + "|" + c.env.rhiBackend.toStdString());
    EXPECT_EQ(chooseRenderer(QString::fromUtf8(c.device), c.env), c.expected);
  }
}

TEST(RendererChoice, AnEnvironmentNamingABackendNeedsNoDevice) {
  EXPECT_FALSE(rendererChosenByEnvironment({}));
  EXPECT_TRUE(rendererChosenByEnvironment({"software", ""}));
  EXPECT_TRUE(rendererChosenByEnvironment({"", "vulkan"}));
}

}  // namespace
