# The model generator: writes the 25 catalogue models into build/data/meshes.
# meshgen_core holds the authoring code (no GL), shared with the model tests.
add_library(meshgen_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/MeshData.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/MeshBuilder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/ColladaWriter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/DirectXWriter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/Sets.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/Characters.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/Models.cpp)
target_include_directories(meshgen_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(meshgen_core PUBLIC GLM_FORCE_CTOR_INIT)
target_link_libraries(meshgen_core PUBLIC glm::glm PRIVATE tav_warnings)

# The turntable view renders through a hidden context of the engine's window layer.
add_executable(meshgen
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meshgen/Turntable.cpp)
target_link_libraries(meshgen PRIVATE meshgen_core tav tav_warnings)

set(TAV_MESH_FILES
  dwarf.x dudeTest03.dae test01.dae MGAnimation90Deg.dae companion_cube.obj companion_cube.mtl
  kugelkackHalter.dae kugelkack.dae kugelkackShadowCaster.dae boxes.dae boxes2.dae nmTest01.dae
  landscape.obj landscape.mtl ssao01.dae tavG.dae tavJ.dae tavC.dae startRaum.dae godRayMaske.dae
  hallwayNoDoors.dae bigDoor.dae smallDoor.dae FensterScheiben.dae hangarNM.dae kugelKlein.dae
  skybox_cube.x)
list(TRANSFORM TAV_MESH_FILES PREPEND ${TAV_DATA_DIR}/meshes/ OUTPUT_VARIABLE TAV_MESH_OUTPUTS)
add_custom_command(
  OUTPUT ${TAV_MESH_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAV_DATA_DIR}/meshes
  COMMAND meshgen ${TAV_DATA_DIR}/meshes
  DEPENDS meshgen
  COMMENT "Generating the catalogue models in ${TAV_DATA_DIR}/meshes")
add_custom_target(tav_mesh_data ALL DEPENDS ${TAV_MESH_OUTPUTS})
