# Sources of the effects/ subsystem.
target_sources(tav PRIVATE
)
