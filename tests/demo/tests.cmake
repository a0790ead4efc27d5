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
# Its configured lists against the tables of its script.
tav_add_test(door_tables_gl_tests GL SOURCES demo/DoorSceneTablesTest.cpp
  support/EditorRows.cpp support/LightRows.cpp support/MotionRows.cpp)
# The impossible-room scene: its timeline, keys, god rays and missing models on the harness.
tav_add_test(room_scene_gl_tests GL SOURCES demo/ImpossibROOMSceneGLTest.cpp
  support/HangarChecks.cpp)
# The hangar scene: its timeline rules (no GL) and the scene on the harness.
tav_add_test(tav_scene_tests SOURCES demo/TavSceneTest.cpp)
tav_add_test(tav_scene_gl_tests GL SOURCES demo/TavSceneGLTest.cpp)
# The impossible-room and hangar scenes' configured lists (windows, pass models, editor, motions,
# lights) against tables typed from their descriptions; one executable, one catalogue load.
tav_add_test(room_tav_tables_gl_tests GL SOURCES
  demo/DroneRigGLTest.cpp
  demo/ImpossibROOMSceneTablesTest.cpp
  demo/TavSceneTablesTest.cpp
  support/EditorRows.cpp
  support/HangarChecks.cpp
  support/MotionRows.cpp
)
# What the five scenes give their dust, smoke, spheres, muzzle flash and splatters at set-up,
# against tables typed from their descriptions.
tav_add_test(setup_tables_gl_tests GL SOURCES demo/SetUpValuesTablesTest.cpp)
# Captures drawn again only when what they show changes.
tav_add_test(capture_cache_gl_tests GL SOURCES
  demo/CaptureCacheTest.cpp
  demo/PassSceneTest.cpp
  demo/PassTestScene.cpp
  scene/SkinnedFixture.cpp
)
# Golden frames: every scene at the checkpoints of its table against tests/golden/<scene>/, one
# CTest entry per scene so that the five run side by side (scripts/golden writes new references).
add_executable(golden_frames_gl_tests demo/GoldenFramesGLTest.cpp)
target_link_libraries(golden_frames_gl_tests PRIVATE tav tav_test_support tav_test_main tav_warnings)
foreach(scene HelloWorldScene HelloDoorScene HelloImpossibROOMScene HelloTavScene HelloCreditsScene)
  add_test(NAME golden_frames_${scene} COMMAND golden_frames_gl_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(golden_frames_${scene} PROPERTIES LABELS gl SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "GTEST_FILTER=GoldenFramesTest.${scene}")
endforeach()
# The render targets each scene makes, against the table of the scenes' targets.
tav_add_test(scene_targets_gl_tests GL SOURCES demo/SceneTargetsTableTest.cpp)
# Scenes drawn frame after frame with and without the passes' kept drawings: equal to the byte.
tav_add_test(long_run_gl_tests GL SOURCES demo/LongRunTest.cpp)
set_tests_properties(long_run_gl_tests PROPERTIES TIMEOUT 1500 COST 800)
