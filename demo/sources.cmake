# Sources of the demo/ subsystem.
target_sources(tav PRIVATE
  demo/AssetCatalogue.cpp
  demo/SceneList.cpp
)
