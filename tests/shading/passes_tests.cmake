# Post passes, particles, utility shaders, screen quads, mirrors and sky.
tav_add_test(shading_planar_mirror_tests SOURCES
  shading/PlanarMirrorTest.cpp
)
tav_add_test(shading_pass_programs_tests GL SOURCES
  shading/PassTestSupport.cpp
  shading/PassProgramsTest.cpp
)
tav_add_test(shading_composition_tests GL SOURCES
  shading/PassTestSupport.cpp
  shading/ScreenQuadTest.cpp
  shading/ScreenPlaneShaderTest.cpp
  shading/HeatDistortionShaderTest.cpp
  shading/DOFandHeatShaderTest.cpp
)
tav_add_test(shading_ssao_tests GL SOURCES
  shading/PassTestSupport.cpp
  shading/SsaoShaderTest.cpp
  shading/BlurShaderTest.cpp
  shading/GodRayShaderTest.cpp
)
tav_add_test(shading_skybox_tests GL SOURCES
  shading/PassTestSupport.cpp
  shading/SkyboxTest.cpp
)
tav_add_test(shading_particle_tests GL SOURCES
  shading/PassTestSupport.cpp
  shading/ParticleShadersTest.cpp
)
tav_add_test(shading_utility_tests GL SOURCES
  shading/PassTestSupport.cpp
  shading/DebugTextureShaderTest.cpp
  shading/SamplerTableTest.cpp
  shading/UtilityShadersTest.cpp
)
