/*
 * Checks the renderer name matching against sample names, without needing OpenGL.
 */
#include "shell/software_compositing.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(SoftwareCompositingTest, KnowsTheRasterizersOnTheProcessor) {
  struct Case {
    const char* renderer;  // GL_RENDERER as drivers give it
    bool on_processor;
  };
  // The names with capitals show that letter case is ignored, and the one containing "LLVM 15.0.6"
  // shows that "LLVM" alone is not enough: "llvmpipe" must match whole.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Intel(R) UHD Graphics)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsProcessorRenderer(c.renderer), c.on_processor) << c.renderer;
}

}  // namespace
}  // namespace kalvoro
