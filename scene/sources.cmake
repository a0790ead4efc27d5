# Sources of the scene/ subsystem.
target_sources(tav PRIVATE
  scene/AlignUpVectorTowards.cpp
  scene/AnimateNTimesMotion.cpp
  scene/Camera.cpp
  scene/CubicBezierMotion.cpp
  scene/DirectionalLight.cpp
  scene/EllipticalXZMotion.cpp
  scene/GameMesh.cpp
  scene/GameModel.cpp
  scene/GameObject.cpp
  scene/GameVertex.cpp
  scene/LightData.cpp
  scene/Lightsource.cpp
  scene/LookAlongMoveDirectionMotion.cpp
  scene/LookAtMotion.cpp
  scene/PositionalLight.cpp
  scene/QuadraticBezierMotion.cpp
  scene/QuakeCamera.cpp
  scene/ShadowCamera.cpp
  scene/SinusYMotion.cpp
  scene/Spotlight.cpp
  scene/StraightMotion.cpp
  scene/TimedLookAtMotion.cpp
  scene/TimedMotion.cpp
  scene/UserDefinedMotion.cpp
  scene/WildShakeMotion.cpp
)
