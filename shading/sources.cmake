# Sources of the shading/ subsystem: lit model shaders here, the other passes in passes.cmake.
target_sources(tav PRIVATE
)
include(shading/passes.cmake)
