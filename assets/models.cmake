# Models, materials and skeletal animation.
target_sources(tav PRIVATE
)
