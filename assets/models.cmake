# Models, materials and skeletal animation.
target_sources(tav PRIVATE
  assets/DirectXIndexCheck.cpp
  assets/ImportMessages.cpp
  assets/Material.cpp
  assets/Model.cpp
  assets/ModelFlags.cpp
  assets/SkeletalAnimator.cpp
  assets/SkinnedVertices.cpp
  assets/VertexWeld.cpp
)
