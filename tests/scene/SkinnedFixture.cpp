/*
 * Assembles a complete COLLADA document as text, from geometry through skin weights and animation
 * to the node tree, and writes it to a file for a model loader to read. The sections find each
 * other only through ids and joint names, so a name such as J1 has to be spelled alike in the
 * skin's joint list, the animation channel and the nodes. Vertex order is shared too: positions,
 * triangle corners and weights all count vertices as 3j + c.
 */
#include "tests/scene/SkinnedFixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace tav::test
{

namespace
{
// Has no trailing space, so code that appends further numbers must add the separator itself.
const char* IDENTITY_ROWS = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

// Here count is the number of elements and stride the floats in each, so the array holds count ×
// stride numbers: two matrix keys with stride 16 give 32. The values text must contain exactly
// that many.
std::string FloatSource(const std::string& id, const std::string& values, int count, int stride,
                        const std::string& params)
{
    std::ostringstream s;
    s << "<source id=\"" << id << "\"><float_array id=\"" << id << "-array\" count=\"" << count * stride << "\">"
      << values << "</float_array><technique_common><accessor source=\"#" << id << "-array\" count=\"" << count
      << "\" stride=\"" << stride << "\">" << params << "</accessor></technique_common></source>\n";
    return s.str();
}
} // namespace

std::string SkinnedFixture::Write(const std::string& dir, const std::string& name) const
{
    const int n = jointCount;
    std::ostringstream positions;
    for (int j = 0; j < n; ++j)
        positions << 2 * j << " 0 0 " << 2 * j + 1 << " 0 0 " << 2 * j << " 1 0 ";

    const std::string xyz = "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
                            "<param name=\"Z\" type=\"float\"/>";
    std::ostringstream doc;
    doc << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        << "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
        << "<library_geometries><geometry id=\"geo\" name=\"geo\"><mesh>\n"
        << FloatSource("geo-pos", positions.str(), 3 * n, 3, xyz) << FloatSource("geo-nrm", "0 0 1", 1, 3, xyz)
        << FloatSource("geo-uv", "0 0 1 0 0 1", 3, 2,
                       "<param name=\"S\" type=\"float\"/><param name=\"T\" type=\"float\"/>")
        << "<vertices id=\"geo-vtx\"><input semantic=\"POSITION\" source=\"#geo-pos\"/></vertices>\n";
    // Three inputs with offsets 0 to 2 mean that a triangle corner takes three indices in the p
    // list: position, normal, texture coordinate.
    const std::string inputs = "<input semantic=\"VERTEX\" source=\"#geo-vtx\" offset=\"0\"/>"
                               "<input semantic=\"NORMAL\" source=\"#geo-nrm\" offset=\"1\"/>"
                               "<input semantic=\"TEXCOORD\" source=\"#geo-uv\" offset=\"2\" set=\"0\"/>";
    // For joint 1 this yields "3 0 0 4 0 1 5 0 2": positions 3 to 5, the one shared normal, and
    // texture coordinates 0 to 2.
    auto corners = [](int j)
    {
        std::ostringstream p;
        for (int c = 0; c < 3; ++c)
            p << 3 * j + c << " 0 " << c << " ";
        return p.str();
    };
    // Both branches list the same corners in the same order; only the grouping into triangles
    // elements differs.
    if (splitMeshes)
    {
        for (int j = 0; j < n; ++j)
            doc << "<triangles count=\"1\">" << inputs << "<p>" << corners(j) << "</p></triangles>\n";
    }
    else
    {
        doc << "<triangles count=\"" << n << "\">" << inputs << "<p>";
        for (int j = 0; j < n; ++j)
            doc << corners(j);
        doc << "</p></triangles>\n";
    }
    doc << "</mesh></geometry></library_geometries>\n";

    // Skin: every joint rests at the identity, so every inverse bind matrix is the identity.
    std::ostringstream names, binds, vcount, v;
    for (int j = 0; j < n; ++j)
    {
        names << "J" << j << " ";
        binds << IDENTITY_ROWS << " ";
    }
    // vcount gives the number of influences per vertex, and v lists them as pairs of joint index
    // and weight index. Weight index 0 stands for 1 and index 1 for 0.5, as in the skin-weights
    // source below.
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < 3; ++c)
        {
            // Splits vertex 0 between J0 and the animated joint: "0 1 1 1" is half joint 0, half
            // joint 1. If J0 itself is animated, the split would name the same joint twice, so the
            // vertex keeps one full weight.
            if (j == 0 && c == 0 && animatedJoint != 0)
            {
                vcount << "2 ";
                v << "0 1 " << animatedJoint << " 1 ";
            }
            else
            {
                vcount << "1 ";
                v << j << " 0 ";
            }
        }
    doc << "<library_controllers><controller id=\"skin\" name=\"skin\"><skin source=\"#geo\">\n"
        << "<bind_shape_matrix>" << IDENTITY_ROWS << "</bind_shape_matrix>\n"
        << "<source id=\"skin-joints\"><Name_array id=\"skin-joints-array\" count=\"" << n << "\">" << names.str()
        << "</Name_array><technique_common><accessor source=\"#skin-joints-array\" count=\"" << n
        << "\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common></source>\n"
        << FloatSource("skin-binds", binds.str(), n, 16, "<param name=\"TRANSFORM\" type=\"float4x4\"/>")
        << FloatSource("skin-weights", "1 0.5", 2, 1, "<param name=\"WEIGHT\" type=\"float\"/>")
        << "<joints><input semantic=\"JOINT\" source=\"#skin-joints\"/>"
        << "<input semantic=\"INV_BIND_MATRIX\" source=\"#skin-binds\"/></joints>\n"
        << "<vertex_weights count=\"" << 3 * n << "\"><input semantic=\"JOINT\" source=\"#skin-joints\" offset=\"0\"/>"
        << "<input semantic=\"WEIGHT\" source=\"#skin-weights\" offset=\"1\"/><vcount>" << vcount.str()
        << "</vcount><v>" << v.str() << "</v></vertex_weights>\n"
        << "</skin></controller></library_controllers>\n";

    // The animated joint's matrix keys (COLLADA matrices are written row by row).
    std::ostringstream keys;
    // The second key is a turn about +Y with the translation in the fourth column, so a point is
    // turned first and then moved. At 90 degrees c is 0 and s is 1, which takes +Z to +X.
    const float c = std::cos(glm::radians(endYawDegrees));
    const float s = std::sin(glm::radians(endYawDegrees));
    keys << IDENTITY_ROWS << " " << c << " 0 " << s << " " << endTranslation.x << " 0 1 0 " << endTranslation.y << " "
         << -s << " 0 " << c << " " << endTranslation.z << " 0 0 0 1";
    std::ostringstream times;
    // Two keys with linear interpolation: with the default values the joint is at x 3 after 1.5 of
    // the 3 seconds.
    times << "0 " << duration;
    const std::string a = "J" + std::to_string(animatedJoint);
    doc << "<library_animations><animation id=\"anim\">\n"
        << FloatSource("anim-in", times.str(), 2, 1, "<param name=\"TIME\" type=\"float\"/>")
        << FloatSource("anim-out", keys.str(), 2, 16, "<param name=\"TRANSFORM\" type=\"float4x4\"/>")
        << "<source id=\"anim-interp\"><Name_array id=\"anim-interp-array\" count=\"2\">LINEAR LINEAR</Name_array>"
        << "<technique_common><accessor source=\"#anim-interp-array\" count=\"2\" stride=\"1\">"
        << "<param name=\"INTERPOLATION\" type=\"name\"/></accessor></technique_common></source>\n"
        << "<sampler id=\"anim-sampler\"><input semantic=\"INPUT\" source=\"#anim-in\"/>"
        << "<input semantic=\"OUTPUT\" source=\"#anim-out\"/>"
        << "<input semantic=\"INTERPOLATION\" source=\"#anim-interp\"/></sampler>\n"
        << "<channel source=\"#anim-sampler\" target=\"" << a << "/transform\"/>\n"
        << "</animation></library_animations>\n";

    // J0 stays open until the loop has written the other joints, which makes them its children:
    // animating J0 carries them along.
    doc << "<library_visual_scenes><visual_scene id=\"scene\" name=\"scene\">\n"
        << "<node id=\"J0\" name=\"J0\" sid=\"J0\" type=\"JOINT\"><matrix sid=\"transform\">" << IDENTITY_ROWS
        << "</matrix>\n";
    for (int j = 1; j < n; ++j)
        doc << "<node id=\"J" << j << "\" name=\"J" << j << "\" sid=\"J" << j
            << "\" type=\"JOINT\"><matrix sid=\"transform\">" << IDENTITY_ROWS << "</matrix></node>\n";
    doc << "</node>\n"
        << "<node id=\"skinned\" name=\"skinned\" type=\"NODE\"><instance_controller url=\"#skin\">"
        << "<skeleton>#J0</skeleton></instance_controller></node>\n"
        << "</visual_scene></library_visual_scenes>\n"
        << "<scene><instance_visual_scene url=\"#scene\"/></scene>\n"
        << "</COLLADA>\n";

    std::string path = dir + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so its text is flushed
    // before the path is returned. The directory must already exist, since ofstream creates files
    // only; an existing file of that name is overwritten.
    std::ofstream(path) << doc.str();
    return path;
}

} // namespace tav::test
