#pragma once

#include "assets/Shader.h"
#include "demo/ShaderCatalogue.h"
#include "engine/LogCapture.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tav
{

class GameMesh;
class GameModel;
class Model;
class RenderTexture;

namespace passtest
{

/// Builds a program of class T from the source tree's shader/ folder (as the catalogue joins its
/// files) and expects its build and
/// uniform lookup to log no WARNING and no ERROR.
template <class T>
std::shared_ptr<T> BuildProgram(const std::string& vertex, const std::string& fragment,
                                const std::string& geometry = "")
{
    LogCapture log;
    std::shared_ptr<T> program = LoadCatalogueStages<T>(std::string(), SourceDir() + "/shader/", vertex, fragment,
                                                        geometry.empty() ? nullptr : &geometry);
    EXPECT_TRUE(program) << vertex << " / " << fragment;
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << vertex;
    return program;
}

/// A float RGBA colour target with a depth-stencil texture, for reading exact results.
class FloatTarget
{
public:
    FloatTarget(int width, int height);
    ~FloatTarget();
    FloatTarget(const FloatTarget&) = delete;
    FloatTarget& operator=(const FloatTarget&) = delete;

    /// Binds, sets the viewport to the target and clears colour and depth.
    void Begin(const glm::vec4& clearColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    /// Back to frame buffer 0.
    void End();
    /// RGBA of pixel (x, y), y = 0 the bottom row.
    glm::vec4 Pixel(int x, int y) const;
    /// Depth-buffer value of pixel (x, y).
    float Depth(int x, int y) const;
    std::vector<glm::vec4> ReadAll() const;
    /// Writes the target (clamped to 0..1) as a PNG to look at.
    void SavePng(const std::string& path) const;
    /// Saves the target as <name>.png in $TAV_SHADING_PNG_DIR when that is set; nothing otherwise.
    void Keep(const std::string& name) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    GLuint ColorTexture() const;
    GLuint DepthTexture() const;
    RenderTexture& Target() { return *m_target; }

private:
    int m_width;
    int m_height;
    RenderTexture* m_target;
};

/// An owned 2D texture made from float texels (row 0 at the bottom), clamped unless repeat is asked
/// for, with nearest filtering unless linear is.
class TestTexture
{
public:
    TestTexture(int width, int height, const std::vector<glm::vec4>& texels, GLenum internalFormat = GL_RGBA32F,
                bool repeat = false, bool linear = false);
    ~TestTexture();
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;
    GLuint Handle() const { return m_handle; }

private:
    GLuint m_handle = 0;
};

/// A 24-bit BMP of one colour, written for the texture loaders.
std::string WriteBmp(const std::string& path, int width, int height, const glm::u8vec3& color);
/// Writes a text file and answers its path.
std::string WriteText(const std::string& path, const std::string& text);

/// A model imported from an OBJ text, placed once; vertex arrays made for the extra
/// configurations asked for.
class TestModel
{
public:
    TestModel(const std::string& objText, const std::vector<uint32_t>& extraConfigs = {});
    ~TestModel();
    TestModel(const TestModel&) = delete;
    TestModel& operator=(const TestModel&) = delete;

    const std::shared_ptr<Model>& GetModel() const { return m_model; }
    GameModel& Object() { return *m_object; }
    std::vector<GameMesh*> Meshes() const;

private:
    std::shared_ptr<Model> m_model;
    GameModel* m_object = nullptr;
};

/// OBJ text of a 2 x 2 quad in the z = 0 plane facing +Z, centred on the origin.
std::string QuadObj();

/// Expects the fixed default state every draw leaves: frame buffer 0, colour and depth writes on,
/// depth test on, back faces culled with counter-clockwise fronts, no blending, no stencil test.
void ExpectDefaultState();

} // namespace passtest
} // namespace tav
