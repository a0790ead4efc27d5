# texgen: writes every texture and font of the demo into ${TAV_DATA_DIR}/textures and /fonts.
# The build runs it whenever the program (or a font it reads) changes; the stamp file keeps it
# from running again while its outputs are up to date.
find_package(Threads REQUIRED)

add_executable(texgen
  texgen/main.cpp
  texgen/ContactSheet.cpp
  texgen/EffectTextures.cpp
  texgen/FontAtlas.cpp
  texgen/HallwayTextures.cpp
  texgen/HangarTextures.cpp
  texgen/Image.cpp
  texgen/Noise.cpp
  texgen/Output.cpp
  texgen/Patterns.cpp
  texgen/PropTextures.cpp
  texgen/SkyTextures.cpp
  texgen/Surface.cpp
  texgen/TextRaster.cpp
  texgen/TextureList.cpp
)
target_include_directories(texgen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(texgen PRIVATE FreeImage::FreeImage Freetype::Freetype Threads::Threads tav_warnings)

set(TAV_TEXGEN_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf)
set(TAV_TEXGEN_STAMP ${TAV_DATA_DIR}/textures/.texgen.stamp)
add_custom_command(
  OUTPUT ${TAV_TEXGEN_STAMP}
  COMMAND texgen ${TAV_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${TAV_TEXGEN_STAMP}
  DEPENDS texgen ${TAV_TEXGEN_FONTS}
  COMMENT "Generating textures and fonts in ${TAV_DATA_DIR}"
  VERBATIM)
add_custom_target(tav_texture_data ALL DEPENDS ${TAV_TEXGEN_STAMP})
