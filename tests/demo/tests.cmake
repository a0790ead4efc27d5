# Scene scheme and the shared render passes.
tav_add_test(demo_scheme_tests SOURCES
  demo/SceneSchemeTest.cpp
)
tav_add_test(demo_passes_tests GL SOURCES
  demo/PassTestScene.cpp
  demo/PassesTest.cpp
  demo/SceneEngineTest.cpp
)
# The hangar scene: its timeline rules (no GL) and the scene on the harness.
tav_add_test(tav_scene_tests SOURCES demo/TavSceneTest.cpp)
tav_add_test(tav_scene_gl_tests GL SOURCES demo/TavSceneGLTest.cpp)
