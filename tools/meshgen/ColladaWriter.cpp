/*
 * Turns a ModelData into one COLLADA XML document and saves it. WriteCollada appends the sections
 * to a string stream in a fixed order: images, effects, materials and geometries, then controllers
 * and animations if the model is skinned, and last the visual scene that puts them to use. The
 * sections find one another by id strings alone, built from the mesh index or the joint name, so
 * an id changed in one place must change wherever it is referred to. The output file is opened
 * after the whole text has been built.
 */
#include "tools/meshgen/Writers.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tav
{
namespace meshgen
{

namespace
{

// Six significant digits keep the text short, and large or tiny values switch to an exponent:
// 1234567 becomes 1.23457e+06. Even then the text stays far below the 32 characters of the buffer.
std::string Num(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.6g", static_cast<double>(value));
    std::string s = buffer;
    // Negative zero prints as "-0" and is folded into "0", so that equal values give equal text.
    return s == "-0" ? "0" : s;
}

// COLLADA stores matrices row by row (translation in the fourth column of the first rows);
// GLM keeps columns, so the element order is transposed here.
void PutMatrix(std::ostream& out, const glm::mat4& m)
{
    // A translation of (5, 6, 7) sits in m[3] and so comes out as the 4th, 8th and 12th number.
    // The test for the last element avoids a trailing space.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out << Num(m[col][row]) << ((row == 3 && col == 3) ? "" : " ");
}

// The tag serves both as the element name and as the sid. The colour has three channels, so alpha
// is fixed at 1.
void PutColor(std::ostream& out, const char* tag, const glm::vec3& c)
{
    out << "          <" << tag << "><color sid=\"" << tag << "\">" << Num(c.r) << ' ' << Num(c.g) << ' ' << Num(c.b)
        << " 1</color></" << tag << ">\n";
}

// Writes a float array and the accessor that tells a reader how to cut it into elements. params
// must end with a null pointer, because the loop over it has no count. stride must be above zero,
// and values should hold whole elements: 12 floats with stride 3 give an accessor count of 4. The
// number of names may differ from the stride; a matrix source has stride 16 and a single name of
// type float4x4.
void PutSource(std::ostream& out, const std::string& id, const std::vector<float>& values, int stride,
               const char* const* params, const char* type = "float")
{
    out << "        <source id=\"" << id << "\">\n          <float_array id=\"" << id << "-array\" count=\""
        << values.size() << "\">";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? " " : "") << Num(values[i]);
    out << "</float_array>\n          <technique_common>\n            <accessor source=\"#" << id << "-array\" count=\""
        << values.size() / stride << "\" stride=\"" << stride << "\">\n";
    for (int i = 0; params[i]; ++i)
        out << "              <param name=\"" << params[i] << "\" type=\"" << type << "\"/>\n";
    out << "            </accessor>\n          </technique_common>\n        </source>\n";
}

// Built from the index, so ids stay distinct when two meshes share a name. Callers add a suffix,
// as in mesh0-geometry or mesh0-skin.
std::string MeshId(size_t i)
{
    return "mesh" + std::to_string(i);
}

// Writes one joint and, by recursion, everything below it. Children are found by scanning the
// whole joint list for a matching parent, so this walk does not need parents to come before
// children, and siblings keep their list order. The joint name becomes both the id, which skeleton
// and animation references point to, and the sid, which the names in the skin's joint list are
// matched against.
void PutJointNode(std::ostream& out, const ModelData& model, int joint, int depth)
{
    std::string indent(static_cast<size_t>(6 + 2 * depth), ' ');
    const Joint& j = model.joints[static_cast<size_t>(joint)];
    out << indent << "<node id=\"" << j.name << "\" name=\"" << j.name << "\" sid=\"" << j.name
        << "\" type=\"JOINT\">\n";
    // The sid "transform" is the second half of each animation channel target; the two must change
    // together.
    out << indent << "  <matrix sid=\"transform\">";
    PutMatrix(out, j.bindLocal);
    out << "</matrix>\n";
    for (size_t c = 0; c < model.joints.size(); ++c)
        if (model.joints[c].parent == joint)
            PutJointNode(out, model, static_cast<int>(c), depth + 1);
    out << indent << "</node>\n";
}

// The symbol pairs with the material attribute of the mesh's triangles, and the target picks the
// library material. UVMap is the texcoord name used in the effect; here it is tied to the TEXCOORD
// input with set 0, which tells a loader which coordinates the texture uses.
void PutBindMaterial(std::ostream& out, size_t i)
{
    out << "          <bind_material><technique_common><instance_material symbol=\"material" << i
        << "\" target=\"#material" << i
        << "\"><bind_vertex_input semantic=\"UVMap\" input_semantic=\"TEXCOORD\" input_set=\"0\"/>"
           "</instance_material></technique_common></bind_material>\n";
}

} // namespace

// Returns false if the file cannot be opened or its stream has failed after the write. A model
// without meshes still gives a complete document with empty libraries.
bool WriteCollada(const ModelData& model, const std::string& path)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
           "  <asset>\n    <contributor><authoring_tool>meshgen</authoring_tool></contributor>\n"
           "    <unit name=\"meter\" meter=\"1\"/>\n    <up_axis>Y_UP</up_axis>\n  </asset>\n";

    out << "  <library_images>\n";
    // Ids follow the mesh index, so a mesh without a texture leaves a gap in the numbers, and a
    // texture used by two meshes is listed twice.
    for (size_t i = 0; i < model.meshes.size(); ++i)
        if (!model.meshes[i].material.texture.empty())
            out << "    <image id=\"image" << i << "\" name=\"image" << i << "\"><init_from>"
                << model.meshes[i].material.texture << "</init_from></image>\n";
    out << "  </library_images>\n";

    out << "  <library_effects>\n";
    for (size_t i = 0; i < model.meshes.size(); ++i)
    {
        const MaterialData& m = model.meshes[i].material;
        out << "    <effect id=\"effect" << i << "\">\n      <profile_COMMON>\n";
        // The texture is reached in steps: the sampler names the surface, and the surface names
        // the image with the same index. This test must stay the same as the one in the image
        // library, or the effect would refer to an image that was not written.
        if (!m.texture.empty())
            out << "        <newparam sid=\"image" << i << "-surface\"><surface type=\"2D\"><init_from>image" << i
                << "</init_from></surface></newparam>\n        <newparam sid=\"image" << i
                << "-sampler\"><sampler2D><source>image" << i << "-surface</source></sampler2D></newparam>\n";
        out << "        <technique sid=\"common\">\n          <phong>\n";
        PutColor(out, "emission", m.emissive);
        PutColor(out, "ambient", m.ambient);
        // A texture takes the place of the diffuse colour, so m.diffuse is not written for a
        // textured mesh.
        if (!m.texture.empty())
            out << "          <diffuse><texture texture=\"image" << i << "-sampler\" texcoord=\"UVMap\"/></diffuse>\n";
        else
            PutColor(out, "diffuse", m.diffuse);
        PutColor(out, "specular", m.specular);
        out << "          <shininess><float sid=\"shininess\">" << Num(m.shininess) << "</float></shininess>\n";
        out << "          </phong>\n        </technique>\n      </profile_COMMON>\n    </effect>\n";
    }
    out << "  </library_effects>\n  <library_materials>\n";
    for (size_t i = 0; i < model.meshes.size(); ++i)
        out << "    <material id=\"material" << i << "\" name=\"" << model.meshes[i].name
            << "-material\"><instance_effect url=\"#effect" << i << "\"/></material>\n";
    out << "  </library_materials>\n  <library_geometries>\n";

    static const char* const XYZ[] = {"X", "Y", "Z", nullptr};
    static const char* const ST[] = {"S", "T", nullptr};
    for (size_t i = 0; i < model.meshes.size(); ++i)
    {
        const MeshData& mesh = model.meshes[i];
        std::string id = MeshId(i);
        std::vector<float> positions, normals, uvs;
        // The three lists are filled in step, so entry k of each belongs to vertex k. That is why
        // the inputs of the triangles can share offset 0 and a single index per corner.
        for (const Vertex& v : mesh.vertices)
        {
            positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
            normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
            uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
        }
        out << "    <geometry id=\"" << id << "-geometry\" name=\"" << mesh.name << "\">\n      <mesh>\n";
        PutSource(out, id + "-positions", positions, 3, XYZ);
        PutSource(out, id + "-normals", normals, 3, XYZ);
        PutSource(out, id + "-uvs", uvs, 2, ST);
        out << "        <vertices id=\"" << id << "-vertices\"><input semantic=\"POSITION\" source=\"#" << id
            << "-positions\"/></vertices>\n";
        out << "        <triangles material=\"material" << i << "\" count=\"" << mesh.TriangleCount() << "\">\n"
            << "          <input semantic=\"VERTEX\" source=\"#" << id << "-vertices\" offset=\"0\"/>\n"
            << "          <input semantic=\"NORMAL\" source=\"#" << id << "-normals\" offset=\"0\"/>\n"
            << "          <input semantic=\"TEXCOORD\" source=\"#" << id << "-uvs\" offset=\"0\" set=\"0\"/>\n"
            << "          <p>";
        // The vertices already lie in corner order, three in a row per triangle, so the indices
        // simply count up. Six vertices give 0 1 2 3 4 5, which fits a triangle count of 2.
        for (size_t k = 0; k < mesh.vertices.size(); ++k)
            out << (k ? " " : "") << k;
        out << "</p>\n        </triangles>\n      </mesh>\n    </geometry>\n";
    }
    out << "  </library_geometries>\n";

    if (model.IsSkinned())
    {
        // Used as one global matrix per joint in the order of model.joints; the inverse matrices
        // below must line up with the joint names.
        std::vector<glm::mat4> bind = GlobalBindPose(model);
        out << "  <library_controllers>\n";
        for (size_t i = 0; i < model.meshes.size(); ++i)
        {
            const MeshData& mesh = model.meshes[i];
            std::string id = MeshId(i) + "-skin";
            // The bind shape matrix is the identity because the vertices are written unchanged and
            // taken to be in bind pose already.
            out << "    <controller id=\"" << id << "\" name=\"" << mesh.name << "-skin\">\n      <skin source=\"#"
                << MeshId(i)
                << "-geometry\">\n        <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n";
            out << "        <source id=\"" << id << "-joints\">\n          <Name_array id=\"" << id
                << "-joints-array\" count=\"" << model.joints.size() << "\">";
            // The bone numbers in the vertex weights are positions in this list, so its order must
            // be that of model.joints. Spaces separate the entries, so a joint name must not
            // contain one.
            for (size_t j = 0; j < model.joints.size(); ++j)
                out << (j ? " " : "") << model.joints[j].name;
            out << "</Name_array>\n          <technique_common><accessor source=\"#" << id << "-joints-array\" count=\""
                << model.joints.size()
                << "\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common>\n        "
                   "</source>\n";
            std::vector<float> inverseBinds;
            for (const glm::mat4& g : bind)
            {
                // The inverse global bind matrix takes a vertex from model space into the joint's
                // own space. It is flattened row by row, as in PutMatrix, but into floats that
                // PutSource can write.
                glm::mat4 inv = glm::inverse(g);
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < 4; ++col)
                        inverseBinds.push_back(inv[col][row]);
            }
            static const char* const TRANSFORM[] = {"TRANSFORM", nullptr};
            static const char* const WEIGHT[] = {"WEIGHT", nullptr};
            PutSource(out, id + "-bind_poses", inverseBinds, 16, TRANSFORM, "float4x4");
            // Each influence gets its own weight entry, even if the value has occurred before.
            // With bones 3 and 5 on the first vertex and bone 3 on the second, vcount is "2 1" and
            // v is "3 0 5 1 3 2", in pairs of joint and weight index.
            std::vector<float> weights;
            std::ostringstream vcount, v;
            for (size_t k = 0; k < mesh.vertices.size(); ++k)
            {
                const Vertex& vx = mesh.vertices[k];
                vcount << (k ? " " : "") << vx.influences;
                for (int w = 0; w < vx.influences; ++w)
                {
                    // The separator depends on what has been written so far, since the first
                    // vertices may have no influences. weights.size() is the index of the weight
                    // about to be added, so it must be read before the push_back.
                    v << (v.tellp() > 0 ? " " : "") << vx.bones[w] << ' ' << weights.size();
                    weights.push_back(vx.weights[w]);
                }
            }
            PutSource(out, id + "-weights", weights, 1, WEIGHT);
            out << "        <joints>\n          <input semantic=\"JOINT\" source=\"#" << id
                << "-joints\"/>\n          <input semantic=\"INV_BIND_MATRIX\" source=\"#" << id
                << "-bind_poses\"/>\n        </joints>\n";
            out << "        <vertex_weights count=\"" << mesh.vertices.size() << "\">\n"
                << "          <input semantic=\"JOINT\" source=\"#" << id << "-joints\" offset=\"0\"/>\n"
                << "          <input semantic=\"WEIGHT\" source=\"#" << id << "-weights\" offset=\"1\"/>\n"
                << "          <vcount>" << vcount.str() << "</vcount>\n          <v>" << v.str()
                << "</v>\n        </vertex_weights>\n      </skin>\n    </controller>\n";
        }
        out << "  </library_controllers>\n";

        const AnimationData& anim = model.animation;
        // Animation is written for skinned models only, and the library is left out when there are
        // no key times.
        if (!anim.times.empty())
        {
            static const char* const TIME[] = {"TIME", nullptr};
            static const char* const TRANSFORM[] = {"TRANSFORM", nullptr};
            out << "  <library_animations>\n    <animation id=\"" << anim.name << "\" name=\"" << anim.name << "\">\n";
            for (size_t j = 0; j < model.joints.size(); ++j)
            {
                const std::string& name = model.joints[j].name;
                std::vector<float> outputs;
                for (size_t k = 0; k < anim.times.size(); ++k)
                {
                    // locals is indexed by joint first and key second, and needs a matrix for each
                    // entry of times. These are transforms relative to the parent, like the
                    // bindLocal matrices they replace during playback.
                    const glm::mat4& m = anim.locals[j][k];
                    for (int row = 0; row < 4; ++row)
                        for (int col = 0; col < 4; ++col)
                            outputs.push_back(m[col][row]);
                }
                std::string id = "anim-" + name;
                // Every joint gets its own copy of the key times, so each sampler refers only to
                // sources of its own joint.
                PutSource(out, id + "-input", anim.times, 1, TIME);
                PutSource(out, id + "-output", outputs, 16, TRANSFORM, "float4x4");
                out << "        <source id=\"" << id << "-interpolation\">\n          <Name_array id=\"" << id
                    << "-interpolation-array\" count=\"" << anim.times.size() << "\">";
                // A sampler needs one interpolation entry per key, hence the repeated word.
                for (size_t k = 0; k < anim.times.size(); ++k)
                    out << (k ? " " : "") << "LINEAR";
                out << "</Name_array>\n          <technique_common><accessor source=\"#" << id
                    << "-interpolation-array\" count=\"" << anim.times.size()
                    << "\" stride=\"1\"><param name=\"INTERPOLATION\" type=\"name\"/></accessor></technique_common>\n  "
                       "      </source>\n";
                out << "        <sampler id=\"" << id << "-sampler\">\n          <input semantic=\"INPUT\" source=\"#"
                    << id << "-input\"/>\n          <input semantic=\"OUTPUT\" source=\"#" << id
                    << "-output\"/>\n          <input semantic=\"INTERPOLATION\" source=\"#" << id
                    << "-interpolation\"/>\n        </sampler>\n        <channel source=\"#" << id
                    << "-sampler\" target=\"" << name << "/transform\"/>\n";
            }
            out << "    </animation>\n  </library_animations>\n";
        }
    }

    out << "  <library_visual_scenes>\n    <visual_scene id=\"Scene\" name=\"Scene\">\n";
    for (size_t i = 0; i < model.meshes.size(); ++i)
    {
        const MeshData& mesh = model.meshes[i];
        out << "      <node id=\"" << mesh.name << "\" name=\"" << mesh.name << "\" type=\"NODE\">\n"
            << "        <matrix sid=\"transform\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>\n";
        if (model.IsSkinned())
        {
            // The skeleton entry names the node from which a loader searches for the skin's
            // joints. It is taken from joint 0, so the list must not be empty and should begin
            // with the root.
            out << "        <instance_controller url=\"#" << MeshId(i) << "-skin\">\n          <skeleton>#"
                << model.joints[0].name << "</skeleton>\n";
            PutBindMaterial(out, i);
            out << "        </instance_controller>\n";
        }
        else
        {
            out << "        <instance_geometry url=\"#" << MeshId(i) << "-geometry\" name=\"" << mesh.name << "\">\n";
            PutBindMaterial(out, i);
            out << "        </instance_geometry>\n";
        }
        out << "      </node>\n";
    }
    // Starts one tree for each joint without a parent; PutJointNode adds the rest. This also runs
    // for a model that is not skinned.
    for (size_t j = 0; j < model.joints.size(); ++j)
        if (model.joints[j].parent < 0)
            PutJointNode(out, model, static_cast<int>(j), 0);
    out << "    </visual_scene>\n  </library_visual_scenes>\n"
           "  <scene><instance_visual_scene url=\"#Scene\"/></scene>\n</COLLADA>\n";

    // Binary mode keeps the line ends as written on every platform.
    std::ofstream file(path, std::ios::binary);
    if (!file)
        return false;
    file << out.str();
    return static_cast<bool>(file);
}

} // namespace meshgen
} // namespace tav
