# Sources of the demo/ subsystem: the asset catalogue, the scene scheme and the scenes.
target_sources(tav PRIVATE
  demo/AssetCatalogue.cpp
  demo/ModelCatalogue.cpp
  demo/SceneList.cpp
  demo/ShaderCatalogue.cpp
  demo/TextureCatalogue.cpp
  # The scene scheme and the helpers the scenes share.
  demo/DroneRig.cpp
  demo/Easing.cpp
  demo/HallwaySet.cpp
  demo/HangarSet.cpp
  demo/SceneBase.cpp
  demo/SceneObjects.cpp
  # The scenes.
  demo/HelloWorldScene.cpp
  demo/HelloDoorScene.cpp
  demo/HelloImpossibROOMScene.cpp
  demo/HelloTavScene.cpp
  demo/HelloCreditsScene.cpp
)
include(demo/passes/sources.cmake)
