# Sources of the assets/ subsystem: GPU resources here, models in models.cmake.
target_sources(tav PRIVATE
  assets/ResourceManager.cpp
)
include(assets/models.cmake)
