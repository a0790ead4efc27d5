tav_add_test(engine_tests SOURCES
  engine/TextUtilsTest.cpp
  engine/WindowTest.cpp
  engine/ComponentTest.cpp
  engine/InputTest.cpp
  engine/GlobalRegistryTest.cpp
)
tav_add_test(engine_gl_tests GL SOURCES
  engine/DerEngineTest.cpp
  engine/DiagnosticsTest.cpp
  engine/ProgramRunTest.cpp
)
