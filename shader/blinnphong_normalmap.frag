#version 150 core

// Blinn-Phong with a tangent-space normal map, lit in world space. The surface itself is the
// normal-mapped one every such program shares; the catalogue builds it with this program's light
// arrays.
