/*
 * Saves a ModelData as a text .x file or as a Wavefront OBJ with its material file. WriteDirectX
 * nests joints and meshes in one root frame and mirrors z throughout, in positions, normals and
 * matrices, with the winding swapped to match; these changes belong together, and dropping one
 * would break the model. WriteObj writes the geometry as it is and leaves out skeleton and
 * animation. Both build their text in memory and open files last.
 */
#include "tools/meshgen/Writers.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tav
{
namespace meshgen
{

namespace
{

// Writes six fixed decimals and never an exponent.
std::string Num(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.6f", static_cast<double>(value));
    std::string s = buffer;
    // Negating a z of 0 gives negative zero, and a value such as -0.0000001 rounds to it; both
    // lose their sign here.
    return s == "-0.000000" ? "0.000000" : s;
}

// The importer reads .x files as left-handed and mirrors z on import; everything is written
// mirrored so that the imported model is the authored one.
glm::mat4 Mirror(const glm::mat4& m)
{
    // Negates the elements that have z as either row or column, but not both: a translation of (1,
    // 2, 3) becomes (1, 2, -3). As flip is its own inverse, mirrored matrices multiply to the
    // mirrored product, so local matrices can be mirrored one by one and the joint chain still
    // holds.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * m * flip;
}

// .x matrices are row-vector matrices; their element order is GLM's column-major order.
void PutMatrix(std::ostream& out, const glm::mat4& m)
{
    // Walks the 16 floats as GLM stores them, which puts the translation at p[12] to p[14]. The
    // double semicolon closes first the array and then the matrix.
    const float* p = &m[0][0];
    for (int i = 0; i < 16; ++i)
        out << Num(p[i]) << (i < 15 ? "," : ";;");
}

// Child frames are nested inside their parent's frame, which makes bindLocal, a transform relative
// to the parent, the right matrix to write. Root joints start at depth 1 because they already sit
// inside the Root frame.
void PutFrame(std::ostream& out, const ModelData& model, int joint, int depth)
{
    std::string indent(static_cast<size_t>(2 + 2 * depth), ' ');
    const Joint& j = model.joints[static_cast<size_t>(joint)];
    out << indent << "Frame " << j.name << " {\n" << indent << "  FrameTransformMatrix { ";
    PutMatrix(out, Mirror(j.bindLocal));
    out << " }\n";
    for (size_t c = 0; c < model.joints.size(); ++c)
        if (model.joints[c].parent == joint)
            PutFrame(out, model, static_cast<int>(c), depth + 1);
    out << indent << "}\n";
}

} // namespace

// ticksPerSecond should be a whole number: the header casts it to int, while the key times are
// scaled by the value as given.
bool WriteDirectX(const ModelData& model, const std::string& path, float ticksPerSecond)
{
    std::ostringstream out;
    out << "xof 0303txt 0032\n\n";
    if (!model.animation.times.empty())
        out << "AnimTicksPerSecond {\n  " << static_cast<int>(ticksPerSecond) << ";\n}\n\n";
    out << "Frame Root {\n  FrameTransformMatrix { ";
    PutMatrix(out, glm::mat4(1.0f));
    out << " }\n";
    for (size_t j = 0; j < model.joints.size(); ++j)
        if (model.joints[j].parent < 0)
            PutFrame(out, model, static_cast<int>(j), 1);
    std::vector<glm::mat4> bind = GlobalBindPose(model);
    for (const MeshData& mesh : model.meshes)
    {
        size_t n = mesh.vertices.size(), faces = mesh.TriangleCount();
        out << "  Mesh " << mesh.name << " {\n    " << n << ";\n";
        for (size_t k = 0; k < n; ++k)
        {
            const glm::vec3& p = mesh.vertices[k].position;
            out << "    " << Num(p.x) << ";" << Num(p.y) << ";" << Num(-p.z) << ";" << (k + 1 < n ? "," : ";") << "\n";
        }
        // Mirroring turns the winding; the importer turns it back.
        auto putFaces = [&]()
        {
            // Swaps the last two corners, so triangle 1 is written as 3, 5, 4.
            out << "    " << faces << ";\n";
            for (size_t f = 0; f < faces; ++f)
                out << "    3;" << 3 * f << "," << 3 * f + 2 << "," << 3 * f + 1 << ";" << (f + 1 < faces ? "," : ";")
                    << "\n";
        };
        putFaces();
        out << "    MeshNormals {\n    " << n << ";\n";
        for (size_t k = 0; k < n; ++k)
        {
            const glm::vec3& v = mesh.vertices[k].normal;
            out << "    " << Num(v.x) << ";" << Num(v.y) << ";" << Num(-v.z) << ";" << (k + 1 < n ? "," : ";") << "\n";
        }
        // MeshNormals needs a face list of its own. There is one normal per vertex, so the same
        // indices fit.
        putFaces();
        out << "    }\n    MeshTextureCoords {\n    " << n << ";\n";
        for (size_t k = 0; k < n; ++k)
        {
            const glm::vec2& t = mesh.vertices[k].uv;
            out << "    " << Num(t.x) << ";" << Num(t.y) << ";" << (k + 1 < n ? "," : ";") << "\n";
        }
        const MaterialData& m = mesh.material;
        // The mesh has one material, so each face gets index 0.
        out << "    }\n    MeshMaterialList {\n    1;\n    " << faces << ";\n    ";
        for (size_t f = 0; f < faces; ++f)
            out << "0" << (f + 1 < faces ? "," : ";");
        out << "\n    Material " << mesh.name << "_material {\n      " << Num(m.diffuse.r) << ";" << Num(m.diffuse.g)
            << ";" << Num(m.diffuse.b) << ";1.000000;;\n      " << Num(m.shininess) << ";\n      " << Num(m.specular.r)
            << ";" << Num(m.specular.g) << ";" << Num(m.specular.b) << ";;\n      " << Num(m.emissive.r) << ";"
            << Num(m.emissive.g) << ";" << Num(m.emissive.b) << ";;\n";
        if (!m.texture.empty())
            out << "      TextureFilename { \"" << m.texture << "\"; }\n";
        out << "    }\n    }\n";
        if (model.IsSkinned())
        {
            // The .x format lists weights by bone, not by vertex, so the influences are regrouped
            // here as pairs of vertex index and weight.
            std::vector<std::vector<std::pair<size_t, float>>> perJoint(model.joints.size());
            int maxPerVertex = 1;
            for (size_t k = 0; k < n; ++k)
            {
                const Vertex& v = mesh.vertices[k];
                maxPerVertex = std::max(maxPerVertex, v.influences);
                for (int w = 0; w < v.influences; ++w)
                    perJoint[static_cast<size_t>(v.bones[w])].push_back({k, v.weights[w]});
            }
            int used = 0;
            for (const auto& list : perJoint)
                used += list.empty() ? 0 : 1;
            // The second number is an upper bound for a face whose three corners share no bone: 4
            // per vertex gives 12. The third must equal the number of SkinWeights blocks, so
            // joints without weights are left out of both.
            out << "    XSkinMeshHeader { " << maxPerVertex << "; " << 3 * maxPerVertex << "; " << used << "; }\n";
            for (size_t j = 0; j < model.joints.size(); ++j)
            {
                const auto& list = perJoint[j];
                if (list.empty())
                    continue;
                out << "    SkinWeights {\n      \"" << model.joints[j].name << "\";\n      " << list.size()
                    << ";\n      ";
                // Indices and weights form two separate lists that are matched by position, so
                // both loops must keep the same order.
                for (size_t i = 0; i < list.size(); ++i)
                    out << list[i].first << (i + 1 < list.size() ? "," : ";");
                out << "\n      ";
                for (size_t i = 0; i < list.size(); ++i)
                    out << Num(list[i].second) << (i + 1 < list.size() ? "," : ";");
                out << "\n      ";
                // The inverse bind matrix is mirrored as well, since it is applied to mirrored
                // vertices.
                PutMatrix(out, Mirror(glm::inverse(bind[j])));
                out << "\n    }\n";
            }
        }
        out << "  }\n";
    }
    out << "}\n";

    const AnimationData& anim = model.animation;
    if (!anim.times.empty())
    {
        out << "\nAnimationSet " << anim.name << " {\n";
        for (size_t j = 0; j < model.joints.size(); ++j)
        {
            out << "  Animation {\n    {" << model.joints[j].name << "}\n    AnimationKey {\n      4;\n      "
                << anim.times.size() << ";\n";
            for (size_t k = 0; k < anim.times.size(); ++k)
            {
                // Adding 0.5 rounds to the nearest tick: 0.0333 s at 30 ticks is 0.999 and becomes
                // 1, where a bare cast would give 0. This holds for times that are not negative.
                out << "      " << static_cast<int>(anim.times[k] * ticksPerSecond + 0.5f) << ";16;";
                PutMatrix(out, Mirror(anim.locals[j][k]));
                out << (k + 1 < anim.times.size() ? "," : ";") << "\n";
            }
            out << "    }\n  }\n";
        }
        out << "}\n";
    }

    std::ofstream file(path, std::ios::binary);
    if (!file)
        return false;
    file << out.str();
    return static_cast<bool>(file);
}

bool WriteObj(const ModelData& model, const std::string& path)
{
    std::string base = path;
    // Splits the path so that the material file lands beside the OBJ: "out/tree.obj" gives the
    // stem "tree" and "out/tree.mtl". A name without a dot is used whole. The mtllib line holds
    // only the file name, which is relative to the OBJ.
    size_t slash = base.find_last_of('/');
    std::string fileName = slash == std::string::npos ? base : base.substr(slash + 1);
    std::string stem = fileName.substr(0, fileName.find_last_of('.'));
    std::string mtlPath = base.substr(0, base.size() - fileName.size()) + stem + ".mtl";

    std::ostringstream obj, mtl;
    obj << "# meshgen\nmtllib " << stem << ".mtl\n";
    // OBJ indices start at 1 and run on through the whole file, not per mesh.
    size_t offset = 1;
    for (size_t i = 0; i < model.meshes.size(); ++i)
    {
        const MeshData& mesh = model.meshes[i];
        const MaterialData& m = mesh.material;
        mtl << "newmtl " << mesh.name << "_material\nKa " << Num(m.ambient.r) << " " << Num(m.ambient.g) << " "
            << Num(m.ambient.b) << "\nKd " << Num(m.diffuse.r) << " " << Num(m.diffuse.g) << " " << Num(m.diffuse.b)
            << "\nKs " << Num(m.specular.r) << " " << Num(m.specular.g) << " " << Num(m.specular.b) << "\nNs "
            << Num(m.shininess) << "\n";
        if (!m.texture.empty())
            mtl << "map_Kd " << m.texture << "\n";
        mtl << "\n";
        obj << "o " << mesh.name << "\n";
        for (const Vertex& v : mesh.vertices)
            obj << "v " << Num(v.position.x) << " " << Num(v.position.y) << " " << Num(v.position.z) << "\n";
        for (const Vertex& v : mesh.vertices)
            obj << "vt " << Num(v.uv.x) << " " << Num(v.uv.y) << "\n";
        for (const Vertex& v : mesh.vertices)
            obj << "vn " << Num(v.normal.x) << " " << Num(v.normal.y) << " " << Num(v.normal.z) << "\n";
        obj << "usemtl " << mesh.name << "_material\n";
        for (size_t f = 0; f < mesh.TriangleCount(); ++f)
        {
            obj << "f";
            for (size_t c = 0; c < 3; ++c)
            {
                // Each vertex wrote one v, one vt and one vn line, so a single number serves for
                // all three. With offset 7, the last corner of triangle 1 is 7 + 3 + 2 = 12.
                size_t idx = offset + 3 * f + c;
                obj << " " << idx << "/" << idx << "/" << idx;
            }
            obj << "\n";
        }
        // Must follow the face loop: after a first mesh of 6 vertices, the next one starts at 7.
        offset += mesh.vertices.size();
    }
    // Both files are opened before either is written. If one fails to open, the result is false,
    // though the other may already have been created or emptied.
    std::ofstream objFile(path, std::ios::binary), mtlFile(mtlPath, std::ios::binary);
    if (!objFile || !mtlFile)
        return false;
    objFile << obj.str();
    mtlFile << mtl.str();
    return static_cast<bool>(objFile) && static_cast<bool>(mtlFile);
}

} // namespace meshgen
} // namespace tav
