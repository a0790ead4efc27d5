#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

class GameMesh;
class GameModel;
class Model;
class RenderTexture;
class Texture;

namespace shadingtest
{

/// OBJ: a 2 x 2 quad in the z = 0 plane facing +Z (u along +x, v along +y), two triangles.
std::string WriteQuadObj(const std::string& dir);
/// COLLADA: the same quad skinned to one joint "bone" with weight 1 on every vertex.
std::string WriteSkinnedQuadCollada(const std::string& dir);
/// A width x height 24-bit BMP of one colour.
std::string WriteBmp(const std::string& dir, const std::string& name, int width, int height, uint8_t r, uint8_t g,
                     uint8_t b);
/// A 4 x 4 texture of one colour (linear RGB8).
std::shared_ptr<Texture> SolidTexture(const std::string& dir, const std::string& name, uint8_t r, uint8_t g, uint8_t b);

/// Builds a program of the class T from shader/ of the source tree, as the catalogue joins its files.
template <class T>
std::shared_ptr<T> LoadProgram(const std::string& vertex, const std::string& fragment,
                               const std::string& geometry = "");

/// A placed quad: its GameModel (deleted with the object) and the mesh list for the shaders.
class PlacedModel
{
public:
    PlacedModel(const std::shared_ptr<Model>& model);
    ~PlacedModel();
    PlacedModel(const PlacedModel&) = delete;
    PlacedModel& operator=(const PlacedModel&) = delete;

    GameModel& Object() { return *m_gameModel; }
    GameMesh& Mesh(size_t index = 0);
    std::vector<GameMesh*> Meshes() const;
    /// Sets every mesh's (private) material: white diffuse colour times `diffuse`, a texture.
    void SetMaterial(const glm::vec3& diffuse, const std::shared_ptr<Texture>& texture);

private:
    GameModel* m_gameModel = nullptr;
};

/// A small linear RGBA8 colour target with depth; Begin binds, sets the viewport and clears.
class ColorTarget
{
public:
    explicit ColorTarget(int size = 64);
    ~ColorTarget();
    ColorTarget(const ColorTarget&) = delete;
    ColorTarget& operator=(const ColorTarget&) = delete;

    void Begin(const glm::vec4& clearColor = glm::vec4(0, 0, 0, 1));
    void End();
    /// RGBA of pixel (x, y), y = 0 the bottom row.
    glm::u8vec4 Pixel(int x, int y) const;
    /// Average red over the whole target, and the red-weighted mean column.
    float MeanRed() const;
    float RedCentroidX() const;
    /// Writes the target to a PNG (for looking at it).
    void SavePng(const std::string& path) const;
    int Size() const { return m_size; }
    RenderTexture* Target() { return m_target; }
    /// Every pixel, RGBA, bottom row first.
    std::vector<uint8_t> ReadAll() const;

private:
    int m_size;
    RenderTexture* m_target = nullptr;
};

} // namespace shadingtest
} // namespace tav

#include "assets/Shader.h"
#include "demo/ShaderCatalogue.h"
#include "tests/support/TestPaths.h"

namespace tav
{
namespace shadingtest
{
template <class T>
std::shared_ptr<T> LoadProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry)
{
    return LoadCatalogueStages<T>(std::string(), SourceDir() + "/shader/", vertex, fragment,
                                  geometry.empty() ? nullptr : &geometry);
}
} // namespace shadingtest
} // namespace tav
