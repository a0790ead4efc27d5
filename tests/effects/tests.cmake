# Tests of the effects/ subsystem: layout, scrambling, particles and tools without a context in
# effects_tests, drawing in effects_gl_tests.
tav_add_test(effects_tests SOURCES
  effects/CrazyTextTest.cpp
  effects/DebugTextureComponentTest.cpp
  effects/DustParticleSystemTest.cpp
  effects/EditorComponentTest.cpp
  effects/FPSDisplayTest.cpp
  effects/MuzzleFlashTest.cpp
  effects/SmokeParticleSystemTest.cpp
  effects/TextLayoutTest.cpp
)
tav_add_test(effects_gl_tests GL SOURCES
  effects/EffectsGLTest.cpp
  effects/TestFontAtlas.cpp
  LIBS Freetype::Freetype
)
