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
# A GL test executable NAME_gl_tests with one CTest entry NAME_<scene> per scene, running the tests
# that FILTER names with @SCENE@ replaced by the scene, so that the five run side by side.
function(tav_add_per_scene_test name source filter)
  add_executable(${name}_gl_tests ${source})
  target_link_libraries(${name}_gl_tests PRIVATE tav tav_test_support tav_test_main tav_warnings)
  foreach(scene HelloWorldScene HelloDoorScene HelloImpossibROOMScene HelloTavScene HelloCreditsScene)
    string(REPLACE "@SCENE@" "${scene}" scene_filter "${filter}")
    add_test(NAME ${name}_${scene} COMMAND ${name}_gl_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name}_${scene} PROPERTIES LABELS gl SKIP_RETURN_CODE 77 TIMEOUT 900
      ENVIRONMENT "GTEST_FILTER=${scene_filter}")
  endforeach()
endfunction()
# Golden frames: every scene at the checkpoints of its table against tests/golden/<scene>/
# (scripts/golden writes new references).
tav_add_per_scene_test(golden_frames demo/GoldenFramesGLTest.cpp "GoldenFramesTest.@SCENE@")
# The render targets each scene makes, against the table of the scenes' targets.
tav_add_test(scene_targets_gl_tests GL SOURCES demo/SceneTargetsTableTest.cpp)
# Every scene over its whole timeline: no program or variant built in its frames, and its frames
# the same with and without its warm-up.
tav_add_per_scene_test(variants_ahead demo/VariantsAheadGLTest.cpp "Scenes/VariantsAheadTest.*/@SCENE@")
# Scenes drawn frame after frame with and without the passes' kept drawings: equal to the byte.
tav_add_test(long_run_gl_tests GL SOURCES demo/LongRunTest.cpp)
set_tests_properties(long_run_gl_tests PROPERTIES TIMEOUT 1500 COST 800)
# What each draw of every scene's frames is made in (the samplers' textures and parameters, the
# target, the switches): the same whatever the context held before, and foreseen by the warm-up.
# The draw calls are recorded through a link-time wrapper of glDrawElements.
tav_add_per_scene_test(draw_state demo/DrawStateGLTest.cpp "Scenes/DrawStateTest.*/@SCENE@")
target_sources(draw_state_gl_tests PRIVATE support/DrawStateRecorder.cpp support/TextureState.cpp)
target_link_options(draw_state_gl_tests PRIVATE -Wl,--wrap=glDrawElements)
# The sampling state of every kind of texture and render target the program makes, in one table.
tav_add_test(sampling_state_gl_tests GL SOURCES demo/SamplingStateTableTest.cpp assets/TestImages.cpp
  support/TextureState.cpp)
# Every program's sampler uniforms hold the units their class declares from the moment it is made,
# and no frame of a scene points one at a unit again (the uniform calls are recorded).
tav_add_per_scene_test(sampler_units demo/SamplerUnitsGLTest.cpp "Scenes/SamplerUnitsTest.*/@SCENE@")
target_sources(sampler_units_gl_tests PRIVATE support/DrawStateRecorder.cpp support/TextureState.cpp)
target_link_options(sampler_units_gl_tests PRIVATE -Wl,--wrap=glDrawElements)
