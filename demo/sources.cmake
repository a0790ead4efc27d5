# Sources of the demo/ subsystem.
target_sources(tav PRIVATE
  demo/AssetCatalogue.cpp
  demo/ModelCatalogue.cpp
  demo/SceneList.cpp
  demo/ShaderCatalogue.cpp
  demo/TextureCatalogue.cpp
  # Scene scheme and the shared render passes.
  demo/BloodSplatterPass.cpp
  demo/CompositionPass.cpp
  demo/CubeMapPass.cpp
  demo/Easing.cpp
  demo/GlassPass.cpp
  demo/GodRayMaskPass.cpp
  demo/GodRayPass.cpp
  demo/HeatMaskPass.cpp
  demo/MirrorPass.cpp
  demo/ModelList.cpp
  demo/PassProgram.cpp
  demo/SceneBase.cpp
  demo/SceneTargets.cpp
  demo/ShadowMapPass.cpp
  demo/SsaoApplyPass.cpp
  demo/SsaoPass.cpp
  demo/TimeWindow.cpp
  # The credits scene.
  demo/HelloCreditsScene.cpp
)
