/*
 * Builds small scenes for the shading tests and reads back what was drawn. The writers put a quad
 * model, a skinned quad and single-colour bitmaps on disk, so tests load them through the normal
 * asset path. PlacedModel turns a loaded model into a game object with a material of its own.
 * ColorTarget is the square image drawn into: draw between Begin and End, then ask for pixels or
 * averages, each of which reads the whole image back from GL. Rows count from the bottom, as in
 * GL.
 */
#include "tests/shading/ShadingTestScene.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/Texture.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace tav
{
namespace shadingtest
{

namespace
{
// Binary mode keeps the bytes exactly as given, which the bitmap needs because a pixel byte may
// equal a newline. The path is returned so callers can pass it straight to a loader.
std::string Write(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return path;
}
} // namespace

// A quad from -1 to 1 in the plane z = 0, facing +Z, as two counter-clockwise triangles. OBJ
// indices start at 1, and each corner is position/texture/normal, so 3/3/1 is corner (1, 1) with
// texture coordinate (1, 1).
std::string WriteQuadObj(const std::string& dir)
{
    return Write(dir + "/quad.obj", "o quad\n"
                                    "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                    "vn 0 0 1\n"
                                    "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n");
}

// The same quad with one joint named "bone". All four vertices follow it with weight 1, and the
// bind matrices are the identity, so the quad keeps its shape until the bone moves and then
// follows it entirely. In the triangle list each corner takes three indices (position, normal,
// texture coordinate), the normal index staying 0 because there is only one.
std::string WriteSkinnedQuadCollada(const std::string& dir)
{
    const char* xyz = "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
                      "<param name=\"Z\" type=\"float\"/>";
    // Starts from an empty std::string because a literal and the xyz pointer cannot be joined with
    // +.
    std::string text =
        std::string() +
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
        "<library_geometries><geometry id=\"quad\" name=\"quad\"><mesh>\n"
        "<source id=\"quad-pos\"><float_array id=\"quad-pos-array\" count=\"12\">-1 -1 0 1 -1 0 1 1 0 -1 1 "
        "0</float_array>"
        "<technique_common><accessor source=\"#quad-pos-array\" count=\"4\" stride=\"3\">" +
        xyz +
        "</accessor></technique_common></source>\n"
        "<source id=\"quad-nrm\"><float_array id=\"quad-nrm-array\" count=\"3\">0 0 1</float_array>"
        "<technique_common><accessor source=\"#quad-nrm-array\" count=\"1\" stride=\"3\">" +
        xyz +
        "</accessor></technique_common></source>\n"
        "<source id=\"quad-uv\"><float_array id=\"quad-uv-array\" count=\"8\">0 0 1 0 1 1 0 1</float_array>"
        "<technique_common><accessor source=\"#quad-uv-array\" count=\"4\" stride=\"2\">"
        "<param name=\"S\" type=\"float\"/><param name=\"T\" type=\"float\"/></accessor></technique_common></source>\n"
        "<vertices id=\"quad-vtx\"><input semantic=\"POSITION\" source=\"#quad-pos\"/></vertices>\n"
        "<triangles count=\"2\"><input semantic=\"VERTEX\" source=\"#quad-vtx\" offset=\"0\"/>"
        "<input semantic=\"NORMAL\" source=\"#quad-nrm\" offset=\"1\"/>"
        "<input semantic=\"TEXCOORD\" source=\"#quad-uv\" offset=\"2\" set=\"0\"/>"
        "<p>0 0 0 1 0 1 2 0 2 0 0 0 2 0 2 3 0 3</p></triangles>\n"
        "</mesh></geometry></library_geometries>\n"
        "<library_controllers><controller id=\"skin\" name=\"skin\"><skin source=\"#quad\">\n"
        "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n"
        "<source id=\"skin-joints\"><Name_array id=\"skin-joints-array\" count=\"1\">bone</Name_array>"
        "<technique_common><accessor source=\"#skin-joints-array\" count=\"1\" stride=\"1\">"
        "<param name=\"JOINT\" type=\"name\"/></accessor></technique_common></source>\n"
        "<source id=\"skin-bind\"><float_array id=\"skin-bind-array\" count=\"16\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"
        "</float_array><technique_common><accessor source=\"#skin-bind-array\" count=\"1\" stride=\"16\">"
        "<param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>\n"
        "<source id=\"skin-weights\"><float_array id=\"skin-weights-array\" count=\"1\">1</float_array>"
        "<technique_common><accessor source=\"#skin-weights-array\" count=\"1\" stride=\"1\">"
        "<param name=\"WEIGHT\" type=\"float\"/></accessor></technique_common></source>\n"
        "<joints><input semantic=\"JOINT\" source=\"#skin-joints\"/>"
        "<input semantic=\"INV_BIND_MATRIX\" source=\"#skin-bind\"/></joints>\n"
        "<vertex_weights count=\"4\"><input semantic=\"JOINT\" source=\"#skin-joints\" offset=\"0\"/>"
        "<input semantic=\"WEIGHT\" source=\"#skin-weights\" offset=\"1\"/>"
        "<vcount>1 1 1 1</vcount><v>0 0 0 0 0 0 0 0</v></vertex_weights>\n"
        "</skin></controller></library_controllers>\n"
        "<library_visual_scenes><visual_scene id=\"scene\">\n"
        "<node id=\"bone\" name=\"bone\" sid=\"bone\" type=\"JOINT\"/>\n"
        "<node id=\"quadNode\" name=\"quadNode\"><instance_controller url=\"#skin\"><skeleton>#bone</skeleton>"
        "</instance_controller></node>\n"
        "</visual_scene></library_visual_scenes>\n"
        "<scene><instance_visual_scene url=\"#scene\"/></scene>\n"
        "</COLLADA>\n";
    return Write(dir + "/skinned_quad.dae", text);
}

// Writes an uncompressed 24-bit bitmap filled with one colour: a 14-byte file header, a 40-byte
// info header, then the rows. Bytes of the header that aren't set stay zero.
std::string WriteBmp(const std::string& dir, const std::string& name, int width, int height, uint8_t r, uint8_t g,
                     uint8_t b)
{
    // BMP rows are padded to a multiple of 4 bytes. A width of 4 needs 12 bytes and stays at 12; a
    // width of 5 needs 15 and becomes (15 + 3) & ~3 = 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
    const uint32_t fileSize = 54 + dataSize;
    std::string bytes(54, '\0');
    // Stores the number lowest byte first, as BMP requires, whatever the byte order of the
    // machine. For a 4 by 4 image the file size is 54 + 48 = 102, stored as 66 00 00 00 in hex.
    auto put32 = [&bytes](size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, fileSize);
    // The pixels start right after the two headers, at 14 + 40 = 54.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    // One colour plane, and below it 24 bits per pixel. Both are 16-bit fields whose upper byte is
    // already zero, so setting the lower byte is enough.
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y)
    {
        // Starts as zeros, so the padding at the end of the row needs no step of its own.
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x)
        {
            // BMP stores blue first, which is why SolidTexture passes GL_BGR as the source format.
            row[x * 3 + 0] = static_cast<char>(b);
            row[x * 3 + 1] = static_cast<char>(g);
            row[x * 3 + 2] = static_cast<char>(r);
        }
        bytes += row;
    }
    return Write(dir + "/" + name, bytes);
}

std::shared_ptr<Texture> SolidTexture(const std::string& dir, const std::string& name, uint8_t r, uint8_t g, uint8_t b)
{
    // Four pixels make a row of 12 bytes, so no padding is involved. GL_RGB8 stores no alpha, so
    // the shader reads it as 1.
    return Texture::LoadTexture2D(WriteBmp(dir, name, 4, 4, r, g, b), 0, GL_BGR, GL_RGB8);
}

PlacedModel::PlacedModel(const std::shared_ptr<Model>& model) : m_gameModel(GameModel::Create(model, true)) {}

PlacedModel::~PlacedModel()
{
    // The object came from GameModel::Create, so it goes back through the matching Delete and not
    // through a plain delete.
    GameModel::Delete(m_gameModel);
}

GameMesh& PlacedModel::Mesh(size_t index)
{
    return *m_gameModel->GetGameMesh(index);
}

std::vector<GameMesh*> PlacedModel::Meshes() const
{
    return m_gameModel->GetGameMeshes();
}

// Gives each mesh a new Material instead of editing the present one. Two PlacedModels made from
// the same Model can therefore look different.
void PlacedModel::SetMaterial(const glm::vec3& diffuse, const std::shared_ptr<Texture>& texture)
{
    for (GameMesh* mesh : m_gameModel->GetGameMeshes())
    {
        auto material = std::make_shared<Material>();
        material->m_diffuseColor = glm::vec4(diffuse, 1.0f);
        material->m_diffuseTexture = texture;
        mesh->m_material = material;
    }
}

// RGBA8 matches the four bytes per pixel that ReadAll fetches. The target is owned through a raw
// pointer and freed in the destructor.
ColorTarget::ColorTarget(int size) : m_size(size), m_target(RenderTexture::GenerateColorOnly(GL_RGBA8, size, size)) {}

ColorTarget::~ColorTarget()
{
    delete m_target;
}

// Binding comes before clearing, since a clear acts on the framebuffer that is bound. The viewport
// is state of the context and not of the framebuffer, so it must be set to this target's size each
// time.
void ColorTarget::Begin(const glm::vec4& clearColor)
{
    m_target->SetClearColor(clearColor);
    m_target->Bind();
    glViewport(0, 0, m_size, m_size);
    m_target->Clear();
}

void ColorTarget::End()
{
    m_target->Unbind();
}

// Returns m_size * m_size * 4 bytes, bottom row first. Only the read binding is changed, and it
// ends at 0, so the framebuffer used for drawing stays as it was. glReadPixels into memory waits
// for earlier draws, so no extra finish is needed.
std::vector<uint8_t> ColorTarget::ReadAll() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(m_size * m_size * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target->GetFrameBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_size, m_size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

// Coordinates must lie in 0 to m_size - 1; they are not checked. With a size of 64, pixel (1, 2)
// starts at byte (2 * 64 + 1) * 4 = 516. Each call fetches the whole image, so many samples are
// cheaper through ReadAll.
glm::u8vec4 ColorTarget::Pixel(int x, int y) const
{
    const std::vector<uint8_t> pixels = ReadAll();
    const size_t at = static_cast<size_t>((y * m_size + x) * 4);
    return glm::u8vec4(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]);
}

// Averages the red channel on the 0 to 255 scale over the whole image, background included. Steps
// of 4 land on the red byte of each pixel.
float ColorTarget::MeanRed() const
{
    const std::vector<uint8_t> pixels = ReadAll();
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        sum += pixels[i];
    return static_cast<float>(sum / (m_size * m_size));
}

// The average column, weighted by red. Red 200 in column 10 and 100 in column 40 give (2000 +
// 4000) / 300 = 20. An image without red gives -1, which no real column can produce and which
// avoids a division by zero.
float ColorTarget::RedCentroidX() const
{
    const std::vector<uint8_t> pixels = ReadAll();
    double sum = 0;
    double weighted = 0;
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
        {
            const double red = pixels[static_cast<size_t>((y * m_size + x) * 4)];
            sum += red;
            weighted += red * x;
        }
    return sum > 0 ? static_cast<float>(weighted / sum) : -1.0f;
}

// Writes a PPM next to the target path and has the convert tool turn it into a PNG. This is only
// an aid for looking at results: if the file can't be opened or the conversion fails, the function
// just returns and no test fails.
void ColorTarget::SavePng(const std::string& path) const
{
    const std::vector<uint8_t> pixels = ReadAll();
    const std::string ppm = path + ".ppm";
    FILE* file = std::fopen(ppm.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", m_size, m_size);
    // PPM stores the top row first while the pixels start at the bottom, so the rows run
    // backwards. Three of the four bytes are written because P6 has no alpha.
    for (int y = m_size - 1; y >= 0; --y)
        for (int x = 0; x < m_size; ++x)
            std::fwrite(&pixels[static_cast<size_t>((y * m_size + x) * 4)], 1, 3, file);
    std::fclose(file);
    // The semicolon makes the removal run whether or not the conversion worked, so the PPM doesn't
    // stay behind.
    const std::string command = "convert '" + ppm + "' '" + path + "' 2>/dev/null; rm -f '" + ppm + "'";
    if (std::system(command.c_str()) != 0)
        return;
}

} // namespace shadingtest
} // namespace tav
