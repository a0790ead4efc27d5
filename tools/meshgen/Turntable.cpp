/*
 * Draws a set of models into one still PNG without showing a window. Vertices of the models are
 * posed on the CPU and packed into a single interleaved buffer, while a batch per mesh remembers
 * its range, flat colour and glow. The posed bounds then place an orbiting camera unless the
 * options ask for a view from inside, and the batches are drawn into an offscreen framebuffer. The
 * pixels are read back before the GL context goes away, and FreeImage writes them out.
 */
#include "tools/meshgen/Turntable.h"

#include "engine/Window.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

namespace tav
{
namespace meshgen
{

namespace
{

// There is no model matrix: positions and normals arrive posed and in world space, so one
// viewProjection serves every batch.
const char* const VERTEX_SOURCE = R"(#version 150
in vec3 position;
in vec3 normal;
in vec2 uv;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec2 texCoord;
out vec3 worldPosition;
void main()
{
    worldNormal = normal;
    texCoord = uv;
    worldPosition = position;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Light is 0.22 ambient, up to 0.65 from a fixed direction and up to 0.25 from the eye, which
// keeps faces turned from the fixed light readable. Checker cells are half a texture unit wide and
// scale the result by 0.94 or 1.02. A glow of 1 replaces all shading with the plain colour.
const char* const FRAGMENT_SOURCE = R"(#version 150
in vec3 worldNormal;
in vec2 texCoord;
in vec3 worldPosition;
uniform vec3 colour;
uniform vec3 eye;
uniform float glow;
out vec4 fragColour;
void main()
{
    vec3 n = normalize(worldNormal);
    vec3 l = normalize(vec3(0.4, 0.8, 0.45));
    vec3 v = normalize(eye - worldPosition);
    float diffuse = max(dot(n, l), 0.0) * 0.65 + max(dot(n, v), 0.0) * 0.25;
    // A faint checker of the texture coordinates shows how the textures will tile.
    vec2 cell = floor(texCoord * 2.0);
    float checker = mod(cell.x + cell.y, 2.0) * 0.08;
    vec3 c = colour * (0.22 + diffuse) * (0.94 + checker);
    fragColour = vec4(mix(c, colour, glow), 1.0);
}
)";

/// A flat colour per texture name, so that parts can be told apart.
glm::vec3 ColourFor(const std::string& texture, float& glow)
{
    struct Rule
    {
        const char* word;
        glm::vec3 colour;
        float glow;
    };
    // The first word found in the name wins and case counts, so a longer word must precede one it
    // contains: "DoorWall.jpg" would take the "Door" colour if that rule came first, and
    // "RohrSmall" stands before "Rohr" for the same reason.
    static const Rule rules[] = {
        {"lightWhite", {1.0f, 0.98f, 0.9f}, 1.0f},   {"floorGrid", {0.25f, 0.27f, 0.3f}, 0.0f},
        {"sideFloor", {0.35f, 0.36f, 0.38f}, 0.0f},  {"floor_10", {0.5f, 0.5f, 0.52f}, 0.0f},
        {"ceiling", {0.75f, 0.76f, 0.78f}, 0.0f},    {"seite", {0.68f, 0.7f, 0.72f}, 0.0f},
        {"schraege", {0.3f, 0.32f, 0.36f}, 0.0f},    {"WindowWall", {0.8f, 0.8f, 0.82f}, 0.0f},
        {"WindowSteher", {0.3f, 0.33f, 0.4f}, 0.0f}, {"kuehlerbox", {0.45f, 0.5f, 0.55f}, 0.0f},
        {"RohrSmall", {0.55f, 0.45f, 0.3f}, 0.0f},   {"Rohr", {0.7f, 0.55f, 0.2f}, 0.0f},
        {"DoorWall", {0.58f, 0.6f, 0.64f}, 0.0f},    {"Door", {0.3f, 0.42f, 0.55f}, 0.0f},
        {"hangarFloor", {0.42f, 0.4f, 0.36f}, 0.0f}, {"hangarwall", {0.55f, 0.57f, 0.6f}, 0.0f},
        {"WallTop", {0.4f, 0.42f, 0.45f}, 0.0f},     {"Ceilingpsd", {0.35f, 0.36f, 0.38f}, 0.0f},
        {"girder", {0.75f, 0.55f, 0.15f}, 0.0f},     {"pillar", {0.5f, 0.5f, 0.55f}, 0.0f},
        {"cable", {0.1f, 0.1f, 0.1f}, 0.0f},         {"hose", {0.75f, 0.2f, 0.1f}, 0.0f},
        {"cgBox", {0.7f, 0.5f, 0.25f}, 0.0f},        {"main", {0.85f, 0.86f, 0.88f}, 0.0f},
        {"fin", {0.9f, 0.45f, 0.1f}, 0.0f},          {"mgTex", {0.25f, 0.25f, 0.28f}, 0.0f},
        {"head", {0.9f, 0.72f, 0.6f}, 0.0f},         {"jacket", {0.2f, 0.28f, 0.45f}, 0.0f},
        {"pants", {0.45f, 0.4f, 0.3f}, 0.0f},        {"upBodyC", {0.85f, 0.68f, 0.55f}, 0.0f},
        {"tavTex2", {1.0f, 0.45f, 0.1f}, 0.7f},      {"deckel", {0.6f, 0.6f, 0.65f}, 0.0f},
    };
    for (const Rule& rule : rules)
        if (texture.find(rule.word) != std::string::npos)
        {
            glow = rule.glow;
            return rule.colour;
        }
    // No rule matched: an empty name, as the window panes have, gets a pale blue, an unlisted
    // texture a neutral grey.
    glow = 0.0f;
    return texture.empty() ? glm::vec3(0.55f, 0.7f, 0.85f) : glm::vec3(0.7f);
}

// A failed compile is logged but the shader is still returned. The program then fails to link,
// glUseProgram raises a GL error, and the check after the read-back turns that into a false
// result.
GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "meshgen: shader: %s\n", log);
    }
    return shader;
}

} // namespace

bool RenderTurntable(const std::vector<ModelData>& models, const std::string& pngPath, const TurntableOptions& options)
{
    // The 64 by 64 size does not limit the picture, which is drawn into a framebuffer of its own.
    if (!Window::Init() || !Window::OpenHiddenContext(64, 64))
    {
        std::fprintf(stderr, "meshgen: no GL context (is DISPLAY set?)\n");
        return false;
    }
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        return false;
    // glewInit can leave a GL error behind even when it succeeds. Draining it here keeps the later
    // glGetError check to errors raised by the rendering itself.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    // Pose: the bind pose, or the animation at the requested time, skinned on the CPU.
    struct Batch
    {
        // Both count vertices, not floats, as glDrawArrays expects.
        GLint first, count;
        glm::vec3 colour;
        float glow;
    };
    std::vector<float> data;
    std::vector<Batch> batches;
    // Starts inverted so that the first vertex sets both corners.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const ModelData& model : models)
    {
        std::vector<glm::mat4> skin;
        // A negative time leaves skin empty, which keeps the vertices in their bind pose.
        if (model.IsSkinned() && options.time >= 0.0f)
        {
            std::vector<glm::mat4> bind = GlobalBindPose(model), pose = GlobalPoseAt(model, options.time);
            // The inverse bind matrix takes a vertex into the joint's space and the pose brings it
            // back out. Where the pose equals the bind pose the product is the identity.
            for (size_t j = 0; j < bind.size(); ++j)
                skin.push_back(pose[j] * glm::inverse(bind[j]));
        }
        for (const MeshData& mesh : model.meshes)
        {
            // Eight floats make a vertex, so after a mesh of 24 vertices data holds 192 floats and
            // the next batch starts at 24. This must be taken before the mesh's own vertices are
            // appended.
            Batch batch{static_cast<GLint>(data.size() / 8), static_cast<GLint>(mesh.vertices.size()), {}, 0.0f};
            batch.colour = ColourFor(mesh.material.texture, batch.glow);
            for (const Vertex& v : mesh.vertices)
            {
                glm::vec3 p = v.position, n = v.normal;
                if (!skin.empty() && v.influences > 0)
                {
                    // The blend starts from zero and the weights are not normalised here, so they
                    // must add up to one or the vertex is scaled about the origin.
                    glm::mat4 m(0.0f);
                    for (int k = 0; k < v.influences; ++k)
                        m += v.weights[k] * skin[static_cast<size_t>(v.bones[k])];
                    p = glm::vec3(m * glm::vec4(p, 1.0f));
                    n = glm::normalize(glm::mat3(m) * n);
                }
                // Bounds grow from the skinned position, so the camera frames the pose actually
                // drawn.
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x, v.uv.y});
            }
            batches.push_back(batch);
        }
    }

    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, VERTEX_SOURCE), fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect only at linking, so they are bound first; they must match
    // the pointer indices below.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "normal");
    glBindAttribLocation(program, 2, "uv");
    glLinkProgram(program);
    glUseProgram(program);

    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    // The stride is 8 floats of 4 bytes; normals start after 3 floats at byte 12, texture
    // coordinates after 6 at byte 24.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));

    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, options.width, options.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, options.width, options.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Kept for later rather than returned on, so that the clean-up below still runs.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glViewport(0, 0, options.width, options.height);
    glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Back faces are culled as in the demo, so rooms seen from outside show their inside.
    glEnable(GL_CULL_FACE);

    float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    glm::vec3 eye, target;
    glm::mat4 projection;
    if (options.inside)
    {
        eye = options.eye;
        target = options.target;
        projection = glm::perspective(glm::radians(70.0f), aspect, 0.1f, 500.0f);
    }
    else
    {
        glm::vec3 centre = 0.5f * (lo + hi);
        float radius = 0.5f * glm::length(hi - lo);
        float yaw = glm::radians(options.yaw), pitch = glm::radians(options.pitch);
        // Yaw 0 and pitch 0 look from +z, yaw 90 from +x, and a positive pitch raises the eye.
        glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        // With a 35 degree field of view, a sphere of this radius about fills the picture's height
        // from 3.3 radii away. It spans 2.3 to 4.3 radii from the eye, well within the clip planes
        // at 0.05 and 8.
        eye = centre + dir * radius * 3.3f;
        target = centre;
        projection = glm::perspective(glm::radians(35.0f), aspect, radius * 0.05f, radius * 8.0f);
    }
    // The up vector is fixed to +y, so the line of sight must not be vertical.
    glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    glm::mat4 viewProjection = projection * view;
    glUniformMatrix4fv(glGetUniformLocation(program, "viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(program, "eye"), 1, glm::value_ptr(eye));
    GLint colourLocation = glGetUniformLocation(program, "colour"),
          glowLocation = glGetUniformLocation(program, "glow");
    for (const Batch& batch : batches)
    {
        glUniform3fv(colourLocation, 1, glm::value_ptr(batch.colour));
        glUniform1f(glowLocation, batch.glow);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }

    std::vector<unsigned char> pixels(static_cast<size_t>(options.width) * options.height * 4);
    // Four bytes per pixel keep rows free of padding under GL's default pack alignment, matching
    // the pitch of width * 4 given to FreeImage.
    glReadPixels(0, 0, options.width, options.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    bool ok = complete && glGetError() == GL_NO_ERROR;

    // GL objects are deleted while the context still exists; the pixels are already in main
    // memory.
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    Window::Terminate();

    if (!ok)
        return false;
    // GL rows start at the bottom, which is also FreeImage's row order.
    FIBITMAP* image = FreeImage_ConvertFromRawBits(pixels.data(), options.width, options.height, options.width * 4, 32,
                                                   FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    // A null image counts as a failed save.
    bool saved = image && FreeImage_Save(FIF_PNG, image, pngPath.c_str(), 0);
    if (image)
        FreeImage_Unload(image);
    return saved;
}

} // namespace meshgen
} // namespace tav
