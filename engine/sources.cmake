# Sources of the engine/ subsystem (main.cpp belongs to the executable).
target_sources(tav PRIVATE
  engine/DerEngine.cpp
  engine/Diagnostics.cpp
  engine/EngineGameComponent.cpp
  engine/FourCC.cpp
  engine/Glfw3Backend.cpp
  engine/GlobalRegistry.cpp
  engine/InputHelper.cpp
  engine/Log.cpp
  engine/PassProfiler.cpp
  engine/LogCapture.cpp
  engine/SettingsComponent.cpp
  engine/TextUtils.cpp
  engine/Window.cpp
  engine/WindowAndContext.cpp
)
