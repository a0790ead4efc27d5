# Scene scheme and the shared render passes.
tav_add_test(demo_scheme_tests SOURCES
  demo/SceneSchemeTest.cpp
)
tav_add_test(demo_passes_tests GL SOURCES
  demo/PassSceneTest.cpp
  demo/PassTestScene.cpp
  demo/PassesTest.cpp
  demo/SceneEngineTest.cpp
)
# The door scene: its easing and time tests (no GL), and the scene on the harness.
tav_add_test(door_scene_tests SOURCES demo/DoorSceneTest.cpp)
tav_add_test(door_scene_gl_tests GL SOURCES demo/DoorSceneGLTest.cpp)
# The impossible-room scene: its timeline, keys, god rays and missing models on the harness.
tav_add_test(room_scene_gl_tests GL SOURCES demo/ImpossibROOMSceneGLTest.cpp)
# The hangar scene: its timeline rules (no GL) and the scene on the harness.
tav_add_test(tav_scene_tests SOURCES demo/TavSceneTest.cpp)
tav_add_test(tav_scene_gl_tests GL SOURCES demo/TavSceneGLTest.cpp)
# Captures drawn again only when what they show changes.
tav_add_test(capture_cache_gl_tests GL SOURCES
  demo/CaptureCacheTest.cpp
  demo/PassSceneTest.cpp
  demo/PassTestScene.cpp
  scene/SkinnedFixture.cpp
)
# Scenes drawn frame after frame with and without the passes' kept drawings: equal to the byte.
tav_add_test(long_run_gl_tests GL SOURCES demo/LongRunTest.cpp)
set_tests_properties(long_run_gl_tests PROPERTIES TIMEOUT 1500)
