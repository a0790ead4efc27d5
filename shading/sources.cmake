# Sources of the shading/ subsystem: lit model shaders here, the other passes in passes.cmake.
target_sources(tav PRIVATE
  shading/BlinnPhongAnimationShader.cpp
  shading/BlinnPhongNormalMapAnimationShader.cpp
  shading/BlinnPhongNormalMapShader.cpp
  shading/BlinnPhongShader.cpp
  shading/CubeFaces.cpp
  shading/CubeMapBlinnPhong.cpp
  shading/CubeMapCreatorAniShader.cpp
  shading/CubeMapCreatorShader.cpp
  shading/GlasBlinnPhongShader.cpp
  shading/LightLimits.cpp
  shading/LightUniforms.cpp
  shading/LightVariant.cpp
  shading/SamplerTable.cpp
  shading/MaterialUniforms.cpp
  shading/MeshShader.cpp
  shading/OmniShadowShader.cpp
  shading/ReflectionShader.cpp
)
include(shading/passes.cmake)
