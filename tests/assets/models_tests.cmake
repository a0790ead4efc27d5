tav_add_test(models_tests SOURCES
  assets/ModelFixtures.cpp
  assets/ModelLayoutTest.cpp
  assets/ModelImportTest.cpp
  assets/DirectXIndexCheckTest.cpp
  assets/ColladaAccessorCheckTest.cpp
  assets/MaterialLibraryCheckTest.cpp
  assets/ModelBudgetTest.cpp
  assets/ModelDamageTest.cpp
  assets/SkeletalAnimatorTest.cpp
  assets/AnimationClipTest.cpp
  assets/MaterialTest.cpp
  assets/SkinnedVerticesTest.cpp
  assets/VertexWeldTest.cpp
)
tav_add_test(models_gl_tests GL SOURCES
  assets/ModelFixtures.cpp
  assets/ModelGLTest.cpp
  assets/ModelMaterialTest.cpp
  assets/VertexInputGLTest.cpp
)
