# Sources of the scene/ subsystem.
target_sources(tav PRIVATE
)
