# GPU resources: shaders, textures, render textures, fonts and the resource manager.
# Parsing and the maps need no context.
tav_add_test(assets_tests SOURCES
  assets/DataFileTest.cpp
  assets/FontMetrics.cpp
  assets/FontTest.cpp
  assets/MipChainTest.cpp
  assets/ShaderCompositionTest.cpp
  assets/ShaderSizeCheckTest.cpp
  assets/ResourceManagerTest.cpp
  assets/TestImages.cpp
  assets/UncompressedImageCheckTest.cpp
)

tav_add_test(assets_gl_tests GL SOURCES
  assets/DamagedAssetTableTest.cpp
  assets/FontCreateTest.cpp
  assets/FontMetrics.cpp
  assets/MipChainGLTest.cpp
  assets/RenderTextureTest.cpp
  assets/ResourceManagerGpuTest.cpp
  assets/ShaderTest.cpp
  assets/TestImages.cpp
  assets/TextureTest.cpp
)
