# Sources of the effects/ subsystem.
target_sources(tav PRIVATE
  effects/CrazyText.cpp
  effects/DebugTextureComponent.cpp
  effects/DustParticleSystem.cpp
  effects/EditorComponent.cpp
  effects/FPSDisplay.cpp
  effects/MuzzleFlash.cpp
  effects/ParticleBuffers.cpp
  effects/SmokeParticleSystem.cpp
  effects/Text.cpp
)
