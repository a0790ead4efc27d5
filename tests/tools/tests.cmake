# The texture and font generator's output, checked against the catalogue that loads it.
tav_add_test(tools_texgen_tests SOURCES
  tools/TexgenOutputTest.cpp
  ../tools/texgen/TextureList.cpp
)
target_compile_definitions(tools_texgen_tests PRIVATE TEXGEN_PATH="$<TARGET_FILE:texgen>")
add_dependencies(tools_texgen_tests texgen tav_texture_data)

tav_add_test(tools_texture_catalogue_gl_tests GL SOURCES
  assets/TestImages.cpp
  tools/TextureCatalogueTest.cpp
  ../tools/texgen/TextureList.cpp
)
add_dependencies(tools_texture_catalogue_gl_tests tav_texture_data)
