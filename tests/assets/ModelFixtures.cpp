/*
 * Builds small model files as text, and one bitmap, for tests to import. The COLLADA builders
 * start from a common head and put their meshes together from TriangleGeometry, which takes its
 * position, normal and UV arrays from FloatSource. Elements refer to each other by ids made from a
 * base name and a suffix, so an id and its references have to change together. The model builders
 * only return text, which the caller passes to WriteFixture to get a path; WriteBmp does both
 * steps itself.
 */
#include "tests/assets/ModelFixtures.h"

#include <fstream>
#include <sstream>

namespace tav
{
namespace fixtures
{

namespace
{

// The COLLADA element is left open here, so each builder that starts with this head must end with
// its closing tag.
const char* const COLLADA_HEAD = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
)";

// A source of float vectors with named components.
std::string FloatSource(const std::string& id, const std::string& values, int count, const std::string& params)
{
    // The array's count is taken from the values themselves, while the accessor's count comes from
    // the caller and is not compared with it. They agree when count times the number of params
    // equals the values: nine numbers read as XYZ need a count of 3.
    std::istringstream in(values);
    int n = 0;
    std::string v;
    while (in >> v)
        ++n;
    std::ostringstream out;
    int stride = 0;
    std::ostringstream paramXml;
    for (char c : params)
    {
        paramXml << "<param name=\"" << c << "\" type=\"float\"/>";
        ++stride;
    }
    out << "<source id=\"" << id << "\"><float_array id=\"" << id << "-arr\" count=\"" << n << "\">" << values
        << "</float_array><technique_common><accessor source=\"#" << id << "-arr\" count=\"" << count << "\" stride=\""
        << stride << "\">" << paramXml.str() << "</accessor></technique_common></source>\n";
    return out.str();
}

// A geometry of single triangles, one <triangles> element per entry of `triangles` (each
// three vertex indices into the positions), all with the one normal (0 0 1) and per-vertex UVs.
std::string TriangleGeometry(const std::string& id, const std::string& positions, int vertexCount,
                             const std::string& uvs, const std::string& triangles)
{
    // The positions and the UVs share vertexCount, so both strings must describe the same number
    // of vertices. ModelDamageTest looks up the array id "first-pos-arr" in the text, which comes
    // from the "-pos" suffix here and the "-arr" added by FloatSource.
    std::ostringstream out;
    out << "<geometry id=\"" << id << "\" name=\"" << id << "\"><mesh>\n"
        << FloatSource(id + "-pos", positions, vertexCount, "XYZ") << FloatSource(id + "-nrm", "0 0 1", 1, "XYZ")
        << FloatSource(id + "-uv", uvs, vertexCount, "ST") << "<vertices id=\"" << id
        << "-verts\"><input semantic=\"POSITION\" source=\"#" << id << "-pos\"/></vertices>\n";
    std::istringstream in(triangles);
    std::string tri;
    while (std::getline(in, tri, ','))
    {
        std::istringstream corners(tri);
        int a, b, c;
        corners >> a >> b >> c;
        // Each corner is written as position, normal and UV index. The normal is always 0 and the
        // UV index repeats the vertex index, so "0 1 2" becomes "0 0 0 1 0 1 2 0 2".
        out << "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#" << id
            << "-verts\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"#" << id
            << "-nrm\" offset=\"1\"/><input semantic=\"TEXCOORD\" source=\"#" << id
            << "-uv\" offset=\"2\" set=\"0\"/><p>" << a << " 0 " << a << " " << b << " 0 " << b << " " << c << " 0 "
            << c << "</p></triangles>\n";
    }
    out << "</mesh></geometry>\n";
    return out.str();
}

} // namespace

std::string WriteFixture(const std::string& dir, const std::string& name, const std::string& text)
{
    // The directory must exist, as the stream creates none; a file of the same name is replaced.
    const std::string path = dir + "/" + name;
    // Binary mode keeps line ends and bitmap bytes as given on each platform. The unnamed stream
    // is destroyed at the end of this statement, so the file is closed before its path is
    // returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string TwoNodeCollada()
{
    // nodeB lies inside nodeA, so its translation adds to the parent's: (1, 2, 3) and (0, 0, -4)
    // place the second geometry at (1, 2, -1). That geometry has two triangles elements, the first
    // has one.
    std::ostringstream out;
    out << COLLADA_HEAD << "<library_geometries>\n"
        << TriangleGeometry("first", "0 0 0 1 0 0 0 1 0", 3, "0 0 1 0 0 1", "0 1 2")
        << TriangleGeometry("second", "0 0 0 2 0 0 0 2 0 2 2 0", 4, "0 0 1 0 0 1 1 1", "0 1 2,1 3 2")
        << "</library_geometries>\n"
        << R"(<library_visual_scenes><visual_scene id="Scene" name="Scene">
  <node id="nodeA" name="nodeA"><translate>1 2 3</translate>
    <instance_geometry url="#first"/>
    <node id="nodeB" name="nodeB"><translate>0 0 -4</translate><instance_geometry url="#second"/></node>
  </node>
</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";
    return out.str();
}

std::string SkinnedCollada(int jointCount, int vertex0Influences, bool animated)
{
    // vertex0Influences must be from 1 to jointCount, because vertex 0 refers to joints 0 to n-1
    // and its weight is 1/n. An animated file needs at least two joints, as the channel targets
    // bone2.
    std::ostringstream joints, bind, vcount, v;
    for (int j = 0; j < jointCount; ++j)
    {
        joints << (j ? " " : "") << "bone" << (j + 1);
        // Inverse bind pose of a chain whose joint j sits at (j, 0, 0) in the model.
        bind << "1 0 0 " << -j << " 0 1 0 0 0 0 1 0 0 0 0 1 ";
    }
    // Weight 0 is 1, weight 1 is 0.5, weight 2 is 1/n for vertex 0.
    const int n = vertex0Influences;
    // The vcount entries tell how many joint and weight index pairs of v belong to each vertex, so
    // both must be changed together. With two joints and n = 1, vcount is "1 2 1" and v is "0 2 0
    // 1 1 1 0 0": vertex 1 is split evenly between both joints and vertex 2 follows joint 0 alone.
    vcount << n << " " << (jointCount >= 2 ? 2 : 1) << " 1";
    for (int j = 0; j < n; ++j)
        v << j << " 2 ";
    v << (jointCount >= 2 ? "0 1 1 1 " : "0 0 ") << "0 0";

    std::ostringstream out;
    out << COLLADA_HEAD << "<library_geometries>\n"
        << TriangleGeometry("tri", "0 0 0 1 0 0 0 1 0", 3, "0 0 1 0 0 1", "0 1 2") << "</library_geometries>\n"
        << "<library_controllers><controller id=\"skin\"><skin source=\"#tri\">\n"
        << "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n"
        << "<source id=\"skin-joints\"><Name_array id=\"skin-joints-arr\" count=\"" << jointCount << "\">"
        << joints.str() << "</Name_array><technique_common><accessor source=\"#skin-joints-arr\" count=\"" << jointCount
        << "\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common></source>\n"
        << "<source id=\"skin-bind\"><float_array id=\"skin-bind-arr\" count=\"" << 16 * jointCount << "\">"
        << bind.str() << "</float_array><technique_common><accessor source=\"#skin-bind-arr\" count=\"" << jointCount
        << "\" stride=\"16\"><param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>\n"
        << "<source id=\"skin-w\"><float_array id=\"skin-w-arr\" count=\"3\">1 0.5 " << 1.0 / n
        << "</float_array><technique_common><accessor source=\"#skin-w-arr\" count=\"3\" stride=\"1\"><param "
           "name=\"WEIGHT\" type=\"float\"/></accessor></technique_common></source>\n"
        << "<joints><input semantic=\"JOINT\" source=\"#skin-joints\"/><input semantic=\"INV_BIND_MATRIX\" "
           "source=\"#skin-bind\"/></joints>\n"
        << "<vertex_weights count=\"3\"><input semantic=\"JOINT\" source=\"#skin-joints\" offset=\"0\"/><input "
           "semantic=\"WEIGHT\" source=\"#skin-w\" offset=\"1\"/><vcount>"
        << vcount.str() << "</vcount><v>" << v.str() << "</v></vertex_weights>\n"
        << "</skin></controller></library_controllers>\n";
    if (animated)
    {
        // The first key repeats bone2's rest translation of (1, 0, 0) and the second, at time 2,
        // is (3, 0, 0), so linear interpolation gives (2, 0, 0) at time 1. The target is resolved
        // through the sids "bone2" and "location" written with the nodes below.
        out << R"(<library_animations><animation id="bone2-anim">
  <source id="a-in"><float_array id="a-in-arr" count="2">0 2</float_array><technique_common><accessor source="#a-in-arr" count="2" stride="1"><param name="TIME" type="float"/></accessor></technique_common></source>
  <source id="a-out"><float_array id="a-out-arr" count="6">1 0 0 3 0 0</float_array><technique_common><accessor source="#a-out-arr" count="2" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
  <source id="a-interp"><Name_array id="a-interp-arr" count="2">LINEAR LINEAR</Name_array><technique_common><accessor source="#a-interp-arr" count="2" stride="1"><param name="INTERPOLATION" type="name"/></accessor></technique_common></source>
  <sampler id="a-sampler"><input semantic="INPUT" source="#a-in"/><input semantic="OUTPUT" source="#a-out"/><input semantic="INTERPOLATION" source="#a-interp"/></sampler>
  <channel source="#a-sampler" target="bone2/location"/>
</animation></library_animations>
)";
    }
    out << "<library_visual_scenes><visual_scene id=\"Scene\" name=\"Scene\">\n";
    // Nodes are opened here and closed in the next loop, which nests each joint in the one before.
    // Every joint after the first adds 1 in x, so joint j ends up at (j, 0, 0) and cancels its
    // inverse bind matrix at rest.
    for (int j = 0; j < jointCount; ++j)
        out << "<node id=\"bone" << (j + 1) << "\" name=\"bone" << (j + 1) << "\" sid=\"bone" << (j + 1)
            << "\" type=\"JOINT\"><translate sid=\"location\">" << (j ? 1 : 0) << " 0 0</translate>\n";
    for (int j = 0; j < jointCount; ++j)
        out << "</node>";
    out << R"(
<node id="triNode" name="triNode"><instance_controller url="#skin"><skeleton>#bone1</skeleton></instance_controller></node>
</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";
    return out.str();
}

std::string TwoObjectObj(bool withNormals)
{
    std::ostringstream out;
    out << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nv 6 5 5\nv 5 6 5\nvt 0 0\nvt 1 0\nvt 0 1\n";
    if (withNormals)
        out << "vn 0 0 1\n";
    // OBJ indices start at 1 and run through the whole file, so beta's corners are positions 4 to
    // 6 while it reuses UVs 1 to 3. Without normals the corner is "1/1" instead of "1/1/1".
    const char* corner = withNormals ? "/1" : "";
    out << "o alpha\nf 1/1" << corner << " 2/2" << corner << " 3/3" << corner << "\n";
    out << "o beta\nf 4/1" << corner << " 5/2" << corner << " 6/3" << corner << "\n";
    return out.str();
}

std::string AnimatedX(int ticksPerSecond)
{
    std::ostringstream out;
    out << R"(xof 0303txt 0032
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  Frame Bone {
    FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 2.0,0.0,0.0,1.0;; }
  }
  Mesh tri {
    3;
    0.0;0.0;0.0;,
    1.0;0.0;0.0;,
    0.0;1.0;0.0;;
    1;
    3;0,1,2;;
    MeshNormals { 1; 0.0;0.0;1.0;; 1; 3;0,0,0;; }
    MeshTextureCoords { 3; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;; }
  }
}
)";
    // Zero or a negative rate leaves the entry out, for a file that states no rate. The keys lie
    // at ticks 0 and 30, so the move of Bone from x = 1 to x = 3 takes one second at 30 ticks per
    // second and two at 15.
    if (ticksPerSecond > 0)
        out << "AnimTicksPerSecond { " << ticksPerSecond << "; }\n";
    out << R"(AnimationSet Walk {
  Animation { {Bone}
    AnimationKey { 2; 2; 0;3;1.0,0.0,0.0;;, 30;3;3.0,0.0,0.0;;; }
  }
}
)";
    return out.str();
}

std::string WriteBmp(const std::string& dir, const std::string& name, uint8_t r, uint8_t g, uint8_t b)
{
    // 2x2 pixels of 3 bytes, each row padded to 8 bytes.
    const uint32_t rowBytes = 8;
    const uint32_t imageBytes = rowBytes * 2;
    // The two headers take 14 and 40 bytes, so the pixels start at 54 and the file has 54 + 16 =
    // 70 bytes. Header fields not set below, and the row padding, keep the zeros of this fill.
    const uint32_t fileBytes = 54 + imageBytes;
    std::string data(fileBytes, '\0');
    // Writes the low byte first whatever the host's byte order, as the format asks: 70 becomes 46
    // 00 00 00 in hex.
    auto put32 = [&](size_t at, uint32_t value)
    {
        for (int k = 0; k < 4; ++k)
            data[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, fileBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    // The plane count and the bits per pixel are 16-bit fields; their high bytes are already 0.
    data[26] = 1;
    data[28] = 24;
    put32(34, imageBytes);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            // The pixel at x = 1, y = 1 starts at 54 + 8 + 3 = 65. Bytes go in the order blue,
            // green, red, and as all four pixels are alike, the order of the rows has no effect.
            const size_t at = 54 + y * rowBytes + x * 3;
            data[at] = static_cast<char>(b);
            data[at + 1] = static_cast<char>(g);
            data[at + 2] = static_cast<char>(r);
        }
    return WriteFixture(dir, name, data);
}

} // namespace fixtures
} // namespace tav
