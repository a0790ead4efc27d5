# Post passes, particles, utility shaders, screen quads, mirrors and sky.
target_sources(tav PRIVATE
)
