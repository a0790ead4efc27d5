# Models, materials and skeletal animation.
target_sources(tav PRIVATE
  assets/ColladaAccessorCheck.cpp
  assets/DataFolder.cpp
  assets/DirectXIndexCheck.cpp
  assets/ImportCheckText.cpp
  assets/ImportMessages.cpp
  assets/Material.cpp
  assets/MaterialLibraryCheck.cpp
  assets/Model.cpp
  assets/ModelBudget.cpp
  assets/ModelFileSystem.cpp
  assets/ObjFileCheck.cpp
  assets/ModelFlags.cpp
  assets/SkeletalAnimator.cpp
  assets/SkinnedVertices.cpp
  assets/VertexWeld.cpp
)
