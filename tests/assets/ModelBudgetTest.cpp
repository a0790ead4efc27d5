// The model budget at its edges, in each check that reads a model file before the importer: a
// file at the budget passes, one past it is refused with the reason and the line.
#include "assets/ColladaAccessorCheck.h"
#include "assets/DirectXIndexCheck.h"
#include "assets/ModelBudget.h"
#include "assets/ObjFileCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tav
{
namespace
{

std::string Repeat(const std::string& text, uint64_t times)
{
    // The full size is reserved first, so the strings of over a million lines grow without
    // reallocation.
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (uint64_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

/// A COLLADA document whose scene holds `scene` and whose node library holds `library`.
std::string Collada(const std::string& library, const std::string& scene)
{
    return "<?xml version=\"1.0\"?>\n<COLLADA>\n<library_nodes>\n" + library +
           "</library_nodes>\n<library_visual_scenes><visual_scene id=\"s\">\n" + scene +
           "</visual_scene></library_visual_scenes>\n</COLLADA>\n";
}

/// Library nodes c0 .. c(n-1), each instancing the next twice, the last a leaf.
std::string Chain(int n)
{
    // The text grows by one line per node but the instanced tree doubles: c0 stands for 2^n - 1
    // nodes. Chain(16) gives 65535, which a root node brings to 65536, and Chain(17) gives 131071.
    std::string library;
    for (int i = 0; i + 1 < n; ++i)
        library += "<node id=\"c" + std::to_string(i) + "\"><instance_node url=\"#c" + std::to_string(i + 1) +
                   "\"/><instance_node url=\"#c" + std::to_string(i + 1) + "\"/></node>\n";
    return library + "<node id=\"c" + std::to_string(n - 1) + "\"/>\n";
}

/// A DirectX text file of `body`.
std::string DirectX(const std::string& body)
{
    return "xof 0303txt 0032\n" + body;
}

/// A DirectX mesh of `vertices` vertices at the origin and `faces` triangles of the first three.
std::string DirectXMesh(uint64_t vertices, uint64_t faces)
{
    return "Mesh m {\n" + std::to_string(vertices) + ";\n" + Repeat("0;0;0;,\n", vertices) + std::to_string(faces) +
           ";\n" + Repeat("3;0,1,2;,\n", faces) + "}\n";
}

// One file and its expected outcome. The check is a std::function so that the COLLADA, DirectX and
// OBJ checks, which share a signature, can stand in one table.
struct BudgetRow
{
    const char* name;
    std::function<bool(const std::string&, std::string&)> check;
    std::string content;
    std::string problem; ///< empty: the file passes
};

TEST(ModelBudget, AFileAtTheBudgetPassesAndOnePastItIsRefused)
{
    const auto collada = ColladaAccessorCheck::CheckContent;
    const auto directX = DirectXIndexCheck::CheckContent;
    const auto obj = ObjFileCheck::CheckContent;
    // Elements inside COLLADA, library_visual_scenes and visual_scene.
    const uint64_t nodes = ModelBudget::NESTING - 3;
    // The budget of 1048576 corners is no multiple of three: 349525 triangles use 1048575, and one
    // more makes 1048578, which is refused. The OBJ rows use faces of four corners, so 262144 of
    // them meet the budget exactly, and the two corners of the line element after them go past it.
    const uint64_t corners = ModelBudget::CORNERS;
    // The expected messages spell out limits and line numbers, so a changed budget or a changed
    // line break in the builders above has to be followed here. The two roots pass one by one at
    // 65536 nodes each, which shows that the scene's total is checked as well and that the root
    // that exceeds it is the one named.
    const BudgetRow rows[] = {
        {"COLLADA elements 256 deep", collada,
         Collada("", Repeat("<node>", nodes) + Repeat("</node>", nodes) + "\n"), ""},
        {"COLLADA elements 257 deep", collada,
         Collada("", Repeat("<node>", nodes + 1) + Repeat("</node>", nodes + 1) + "\n"),
         "elements nested more than 256 deep (line 6)"},
        {"an instancing chain of 65536 nodes with its root", collada,
         Collada(Chain(16), "<node id=\"top\"><instance_node url=\"#c0\"/></node>\n"), ""},
        {"an instancing chain of 131071 nodes", collada,
         Collada(Chain(17), "<node id=\"top\"><instance_node url=\"#c0\"/></node>\n"),
         "a node of more than 65536 nodes, each instance counted with its tree (line 4)"},
        {"two roots of 65536 nodes each", collada,
         Collada(Chain(16), "<node id=\"top\"><instance_node url=\"#c0\"/></node>\n"
                            "<node id=\"top2\"><instance_node url=\"#c0\"/></node>\n"),
         "a scene of more than 65536 nodes, each instance counted with its tree (line 23)"},
        {"a node instancing the node it lies in", collada,
         Collada("<node id=\"a\"><node id=\"b\"><instance_node url=\"#a\"/></node></node>\n",
                 "<node><instance_node url=\"#a\"/></node>\n"),
         "a node that holds or instances a node it lies in (line 4)"},
        {"an instancing chain 257 nodes deep", collada,
         [] {
             // Nodes d0 to d255 each instance the next just once and d256 is a leaf, so the chain
             // is 257 deep while its node count stays far below 65536. That leaves depth as the
             // reason for refusal.
             std::string library;
             for (int i = 0; i < 256; ++i)
                 library += "<node id=\"d" + std::to_string(i) + "\"><instance_node url=\"#d" +
                            std::to_string(i + 1) + "\"/></node>\n";
             return Collada(library + "<node id=\"d256\"/>\n", "<node><instance_node url=\"#d0\"/></node>\n");
         }(),
         "nodes nested more than 256 deep through their instances (line 4)"},
        {"DirectX blocks 256 deep", directX, DirectX(Repeat("Frame f {\n", 256) + Repeat("}\n", 256)), ""},
        {"DirectX blocks 257 deep", directX, DirectX(Repeat("Frame f {\n", 257) + Repeat("}\n", 257)),
         "blocks nested more than 256 deep (line 258)"},
        {"DirectX faces at the budget", directX, DirectX(DirectXMesh(3, corners / 3)), ""},
        // The header, the mesh's first line, its vertex count and its vertices, then the faces.
        {"DirectX faces past the budget", directX, DirectX(DirectXMesh(3, corners / 3 + 1)),
         "faces of more than 1048576 face corners in all (line " + std::to_string(8 + corners / 3) + ")"},
        {"DirectX vertices past the budget", directX, DirectX(DirectXMesh(ModelBudget::VERTICES + 1, 1)),
         "meshes of more than 1048576 vertices in all (line 3)"},
        {"OBJ face corners at the budget", obj, "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + Repeat("f 1 2 3 1\n", corners / 4), ""},
        {"OBJ face corners past the budget", obj,
         "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + Repeat("f 1 2 3 1\n", corners / 4) + "l 1 2\n",
         "more than 1048576 face corners (line " + std::to_string(4 + corners / 4) + ")"},
        {"OBJ positions past the budget", obj, Repeat("v 0 0 0\n", ModelBudget::VERTICES + 1),
         "more than 1048576 vertex positions (line 1048577)"},
        {"OBJ normals past the budget", obj, Repeat("vn 0 0 1\n", ModelBudget::VERTICES + 1),
         "more than 1048576 normals (line 1048577)"},
    };
    for (const BudgetRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string problem;
        // An empty expected problem means the check must return true and leave the text empty;
        // otherwise it must return false with exactly this message.
        EXPECT_EQ(row.check(row.content, problem), row.problem.empty());
        EXPECT_EQ(problem, row.problem);
    }
}

TEST(ModelBudget, MaterialLibrariesAreNamedAsTheImporterReadsThem)
{
    const std::vector<ObjFileCheck::Library> libraries =
        ObjFileCheck::MaterialLibraries("# a\nmtllib a.mtl\n  mtllib   b c.mtl  \r\nmtllibx d.mtl\nmtllib\nmtllib e.mtl");
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[0].name, "a.mtl");
    EXPECT_EQ(libraries[0].line, 2);
    EXPECT_EQ(libraries[1].name, "b c.mtl");
    EXPECT_EQ(libraries[1].line, 3);
    EXPECT_EQ(libraries[2].name, "e.mtl");
    EXPECT_EQ(libraries[2].line, 6);
}

} // namespace
} // namespace tav
