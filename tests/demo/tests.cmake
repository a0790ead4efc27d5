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
# The impossible-room and hangar scenes' configured lists (windows, pass models, editor, motions,
# lights) against tables typed from their descriptions; one executable, one catalogue load.
tav_add_test(room_tav_tables_gl_tests GL SOURCES
  demo/ImpossibROOMSceneTablesTest.cpp
  demo/TavSceneTablesTest.cpp
  support/EditorRows.cpp
  support/MotionRows.cpp
)
# Captures drawn again only when what they show changes.
tav_add_test(capture_cache_gl_tests GL SOURCES
  demo/CaptureCacheTest.cpp
  demo/PassSceneTest.cpp
  demo/PassTestScene.cpp
  scene/SkinnedFixture.cpp
)
