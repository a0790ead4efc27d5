# The credits scene: its text and overlay (no GL), and the scene on the harness.
tav_add_test(credits_scene_tests SOURCES demo/CreditsSceneTest.cpp)
tav_add_test(credits_scene_gl_tests GL SOURCES demo/CreditsSceneGLTest.cpp)

# The real program played whole (about 5 minutes) and skipped through with N and Escape, each a
# CTest entry of its own so the two runs overlap; label whole-demo.
tav_add_test(whole_demo_tests GL SOURCES demo/WholeDemoTest.cpp)
add_dependencies(whole_demo_tests morvane)
# The program plays in real time whatever the load, so these runs overlap the rest of the suite
# rather than wait for processors of their own (on two cores that would add their five minutes),
# and they start first (the highest cost), the longest run of the suite.
set_tests_properties(whole_demo_tests PROPERTIES TIMEOUT 1500 LABELS "gl;whole-demo" COST 1000
  ENVIRONMENT "GTEST_FILTER=WholeDemoTest.PlaysEveryScenePastItsDurationInOrderThenEnds")
add_test(NAME whole_demo_keys_tests COMMAND whole_demo_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(whole_demo_keys_tests PROPERTIES TIMEOUT 900 LABELS "gl;whole-demo" COST 900
  ENVIRONMENT "GTEST_FILTER=WholeDemoTest.NextSceneKeySkipsAtOnceAndEscapeEndsInTheMiddle")
# Its captures drawn only while what they show changes.
tav_add_test(capture_scene_gl_tests GL SOURCES demo/CaptureSceneGLTest.cpp)
# Its configured lists against the tables of its script.
tav_add_test(credits_tables_gl_tests GL SOURCES demo/CreditsSceneTablesTest.cpp
  support/EditorRows.cpp support/LightRows.cpp support/MotionRows.cpp)
