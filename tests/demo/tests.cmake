# Scene scheme and the shared render passes.
tav_add_test(demo_scheme_tests SOURCES
  demo/SceneSchemeTest.cpp
)
tav_add_test(demo_passes_tests GL SOURCES
  demo/PassTestScene.cpp
  demo/PassesTest.cpp
  demo/SceneEngineTest.cpp
)
