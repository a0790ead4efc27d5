# Tests of the generated catalogue models: every file imported with Assimp as the loader does,
# and the sets checked against the places the scenes use.
tav_add_test(MeshImportTest SOURCES tools/MeshImportTest.cpp tools/MeshTestSupport.cpp LIBS meshgen_core)
tav_add_test(MeshSetGeometryTest SOURCES tools/MeshSetGeometryTest.cpp tools/MeshTestSupport.cpp LIBS meshgen_core)
add_dependencies(MeshImportTest tav_mesh_data)
add_dependencies(MeshSetGeometryTest tav_mesh_data)
tav_add_test(MeshCatalogueTest GL SOURCES tools/MeshCatalogueTest.cpp)
add_dependencies(MeshCatalogueTest tav_mesh_data)
tav_add_test(MeshGeneratorTest SOURCES tools/MeshGeneratorTest.cpp LIBS meshgen_core)
add_dependencies(MeshGeneratorTest tav_mesh_data)
tav_add_test(MeshDamageTest GL SOURCES tools/MeshDamageTest.cpp)
add_dependencies(MeshDamageTest tav_mesh_data tav_texture_data)
