# The render-pass kit the scenes configure, with its model lists, time windows and targets.
target_sources(tav PRIVATE
  demo/passes/BloodSplatterPass.cpp
  demo/passes/CaptureKey.cpp
  demo/passes/CompositionPass.cpp
  demo/passes/CubeFaceLayers.cpp
  demo/passes/CubeMapPass.cpp
  demo/passes/FetchedPrograms.cpp
  demo/passes/GlassPass.cpp
  demo/passes/GodRayMaskPass.cpp
  demo/passes/GodRayPass.cpp
  demo/passes/HeatMaskPass.cpp
  demo/passes/KeptDepthLayer.cpp
  demo/passes/LitModelPass.cpp
  demo/passes/MirrorPass.cpp
  demo/passes/ModelList.cpp
  demo/passes/OverlayPass.cpp
  demo/passes/ParticlePass.cpp
  demo/passes/PassProgram.cpp
  demo/passes/SceneTargets.cpp
  demo/passes/ShadowMapPass.cpp
  demo/passes/SolidColorPass.cpp
  demo/passes/SsaoApplyPass.cpp
  demo/passes/SsaoPass.cpp
  demo/passes/TextPass.cpp
  demo/passes/TimeWindow.cpp
  demo/passes/WindowPanePass.cpp
)
