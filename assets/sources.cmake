# Sources of the assets/ subsystem: GPU resources here, models in models.cmake.
target_sources(tav PRIVATE
  assets/DataFile.cpp
  assets/Font.cpp
  assets/MipChain.cpp
  assets/ProgramInterface.cpp
  assets/RenderTexture.cpp
  assets/ResourceManager.cpp
  assets/Shader.cpp
  assets/ShaderComposition.cpp
  assets/ShaderSizeCheck.cpp
  assets/Texture.cpp
  assets/UncompressedImageCheck.cpp
)
include(assets/models.cmake)
