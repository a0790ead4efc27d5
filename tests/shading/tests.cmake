# Lit model shaders: programs, uniforms and rendered pixels.
tav_add_test(shading_lit_tests GL SOURCES
  shading/ShadingTestScene.cpp
  shading/ShaderBaseProgramsTest.cpp
  shading/BlinnPhongUniformTest.cpp
  shading/BlinnPhongPixelTest.cpp
  shading/CubeMapCreatorTest.cpp
  shading/ShaderCatalogueTest.cpp
  shading/SharedShaderSourceTest.cpp
  shading/LightVariantTest.cpp
  shading/PreSkinnedVariantTest.cpp
  shading/MeshCullingTest.cpp
)
