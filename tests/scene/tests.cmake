# Scene graph, cameras, lights and motions. The unit executable needs no GL context.
tav_add_test(scene_tests SOURCES
  scene/CameraTest.cpp
  scene/ClipBoxTest.cpp
  scene/GameObjectTest.cpp
  scene/LightsTest.cpp
  scene/MotionTest.cpp
)

# Models, meshes and skinned vertices on generated COLLADA files, and the shadow maps of lights.
tav_add_test(scene_gl_tests GL SOURCES
  scene/GameModelTest.cpp
  scene/LightsGLTest.cpp
  scene/SkinnedFixture.cpp
)
