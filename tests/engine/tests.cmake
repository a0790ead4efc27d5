tav_add_test(engine_tests SOURCES
  engine/TextUtilsTest.cpp
)
