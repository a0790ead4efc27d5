# The opening scene: its lines and time windows (no GL), and the scene on the simulated clock.
tav_add_test(world_scene_tests SOURCES demo/WorldSceneTest.cpp)
tav_add_test(world_scene_gl_tests GL SOURCES demo/WorldSceneGLTest.cpp)
set_tests_properties(world_scene_gl_tests PROPERTIES TIMEOUT 900)
# Its configured lists against the tables of its script.
tav_add_test(world_tables_gl_tests GL SOURCES demo/WorldSceneTablesTest.cpp
  support/EditorRows.cpp support/LightRows.cpp support/MotionRows.cpp)
