# The credits scene: its text and overlay (no GL), and the whole program played to its end.
tav_add_test(credits_scene_tests SOURCES demo/CreditsSceneTest.cpp)
tav_add_test(credits_end_to_end_tests GL SOURCES demo/EndToEndTest.cpp)
add_dependencies(credits_end_to_end_tests morvane)
set_tests_properties(credits_end_to_end_tests PROPERTIES TIMEOUT 600)
tav_add_test(credits_scene_gl_tests GL SOURCES demo/CreditsSceneGLTest.cpp)
