/*
 * Builds the meshes, joints and animations of the demo's figures and props in code and returns
 * them as ModelData. Each builder starts a model with a key and a file transform, adds meshes
 * through AddMesh and fills them with a MeshBuilder. The animated ones add their joints first,
 * because vertices name a joint by its index and SampleAnimation sizes its tracks from the joint
 * list. Geometry is written at its bind position in the model's own frame, while joint offsets are
 * relative to the parent. Pose functions turn a time into one local matrix per joint, in joint
 * order, and SampleAnimation stores these at even steps.
 */
#include "tools/meshgen/MeshBuilder.h"
#include "tools/meshgen/Models.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tav
{
namespace meshgen
{

namespace
{

constexpr float PI = 3.14159265358979f;

// The defaults serve the plain props, which pass only a texture name. Specular and the two fixed
// colours are grey: one value fills all three channels.
MaterialData Material(const std::string& texture, float specular = 0.6f, float shininess = 50.0f)
{
    MaterialData m;
    m.texture = texture;
    m.diffuse = glm::vec3(0.8f);
    m.ambient = glm::vec3(0.2f);
    m.specular = glm::vec3(specular);
    m.shininess = shininess;
    return m;
}

// Returns a reference into model.meshes. Adding another mesh may move the stored ones, so fill a
// mesh completely before calling this again on the same model; the builders here all work in that
// order.
MeshData& AddMesh(ModelData& model, const std::string& name, const MaterialData& material)
{
    model.meshes.push_back(MeshData{name, material, {}});
    return model.meshes.back();
}

// Returns the new joint's index, which serves as the parent of later joints and as the bone number
// for MeshBuilder. A parent of -1 marks a root. The offset is measured from the parent joint, and
// the bind pose has no rotation.
int AddJoint(ModelData& model, const std::string& name, int parent, const glm::vec3& offset)
{
    model.joints.push_back(Joint{name, parent, Translate(offset)});
    return static_cast<int>(model.joints.size()) - 1;
}

/// Samples a pose function (answering every joint's local transform) at even steps up to the end.
void SampleAnimation(ModelData& model, const std::string& name, float end, float step,
                     const std::function<std::vector<glm::mat4>(float)>& pose)
{
    // All joints must exist by now, since one track is made per joint, and the pose function must
    // return at least that many matrices. Times are appended without clearing, so this is meant to
    // run once per model.
    AnimationData& anim = model.animation;
    anim.name = name;
    anim.locals.assign(model.joints.size(), {});
    // Subtracting 1e-4 keeps a rounding error in the division from adding a step: 32.4 / 0.1
    // counts as 324 steps, which gives 325 samples including both ends.
    int count = static_cast<int>(std::ceil(end / step - 1e-4f));
    for (int k = 0; k <= count; ++k)
    {
        // When the end is not a multiple of the step, the last sample is pulled back onto it: end
        // 1.0 with step 0.3 gives 0, 0.3, 0.6, 0.9 and 1.0.
        float t = std::min(k * step, end);
        anim.times.push_back(t);
        std::vector<glm::mat4> locals = pose(t);
        for (size_t j = 0; j < model.joints.size(); ++j)
            anim.locals[j].push_back(locals[j]);
    }
}

// Eases from 0 to 1 with a flat slope at both ends, so 0.25 gives 0.15625 and 0.5 gives 0.5. The
// clamp lets callers pass times before or after the ramp and get a steady 0 or 1.
float Smooth(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

/// 0 before a, rising to 1 over [a, b], 1 until c, falling to 0 over [c, d].
float Window(float t, float a, float b, float c, float d)
{
    // Testing the outer bounds first means that equal bounds cause no division by zero: with a ==
    // b the rising branch is not reached, and with c == d the falling one is not. Passing b == c
    // gives a single peak without a hold, as the drone's fin clips do.
    if (t <= a || t >= d)
        return 0.0f;
    if (t < b)
        return Smooth((t - a) / (b - a));
    if (t <= c)
        return 1.0f;
    return 1.0f - Smooth((t - c) / (d - c));
}

// The rotation acts before the translation, so a joint turns about its own origin and is then
// placed relative to its parent.
glm::mat4 TR(const glm::vec3& t, const glm::mat4& r)
{
    return Translate(t) * r;
}

/// A disc facing -z whose first triangle starts at its centre (the drone's lamp vertex).
void FrontDisc(MeshBuilder& b, const glm::vec3& centre, float radius, int segments)
{
    // Each segment adds one separate triangle, so 16 segments give 48 vertices, and the first
    // corner of each is the centre.
    for (int i = 0; i < segments; ++i)
    {
        float a0 = 2.0f * PI * i / segments, a1 = 2.0f * PI * (i + 1) / segments;
        glm::vec3 p0 = centre + radius * glm::vec3(std::cos(a0), std::sin(a0), 0.0f);
        glm::vec3 p1 = centre + radius * glm::vec3(std::cos(a1), std::sin(a1), 0.0f);
        // The texture coordinates follow the same angles on a circle of radius 0.5 around the
        // middle, so the disc shows the largest circle that fits in the texture.
        glm::vec2 c(0.5f, 0.5f);
        // Seen from -z, increasing angle runs clockwise, so the corners go centre, p1, p0.
        b.Triangle(centre, p1, p0, c, c + 0.5f * glm::vec2(std::cos(a1), std::sin(a1)),
                   c + 0.5f * glm::vec2(std::cos(a0), std::sin(a0)));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The drone. Authored in its own frame in world units, front towards -z; the file holds it
// turned by 180 degrees about y and scaled by 1/0.035 (the catalogue turns it back).

namespace
{
constexpr float DRONE_SCALE = 1.0f / 0.035f;
// The body joint, the lamp and the hinges are all positions in the drone's frame, not offsets from
// one another. Code that makes joints from them has to subtract the parent's position.
const glm::vec3 DRONE_BODY(0.0f, 2.2f, 0.0f);
const glm::vec3 DRONE_LAMP(0.0f, 1.86f, -1.52f);
const glm::vec3 FIN_HINGE_LEFT(-0.82f, 2.3f, 0.25f);
const glm::vec3 FIN_HINGE_RIGHT(0.82f, 2.3f, 0.25f);

// The drone and its gun are separate models and share this transform, so positions written in the
// one frame still line up after export.
glm::mat4 DroneFileTransform()
{
    return RotateDeg(180.0f, {0, 1, 0}) * Scale(glm::vec3(DRONE_SCALE));
}
} // namespace

ModelData BuildDrone()
{
    ModelData model;
    model.key = "drone";
    model.fileTransform = DroneFileTransform();
    // The order of these calls fixes the indices 0 to 3, and the pose function below fills its
    // matrices by those same numbers. Adding or moving a joint means changing both places.
    int root = AddJoint(model, "DroneRoot", -1, glm::vec3(0.0f));
    int body = AddJoint(model, "DroneBody", root, DRONE_BODY);
    // Subtracting the body's position turns the hinge into an offset from its parent: the left
    // fin's joint gets (-0.82, 0.1, 0.25).
    int finL = AddJoint(model, "DroneFinLeft", body, FIN_HINGE_LEFT - DRONE_BODY);
    int finR = AddJoint(model, "DroneFinRight", body, FIN_HINGE_RIGHT - DRONE_BODY);

    MeshData& hull = AddMesh(model, "DroneHull", Material("DroneTexture/main.jpg", 0.6f, 60.0f));
    {
        MeshBuilder b(hull);
        b.SetBone(body);
        b.SetTile(1.5f);
        // The shell: a flattened ellipsoid, finely divided so that the lamp lands at vertex 4500.
        b.Sphere({0.0f, 2.2f, 0.1f}, {0.95f, 0.62f, 1.55f}, 48, 24);
        // Sensor eye beside the gun port, exhaust ring at the back, belly pod, top light and antenna.
        b.Cylinder({-0.38f, 2.2f, -1.15f}, {-0.38f, 2.2f, -1.45f}, 0.22f, 0.18f, 24, true);
        b.Cylinder({0.0f, 2.15f, 1.45f}, {0.0f, 2.15f, 1.88f}, 0.36f, 0.3f, 24, true);
        b.Cylinder({0.0f, 1.72f, 0.2f}, {0.0f, 1.22f, 0.2f}, 0.5f, 0.32f, 24, true);
        b.Sphere({-0.28f, 2.75f, 0.89f}, {0.1f, 0.1f, 0.1f}, 12, 6);
        b.Cylinder({0.3f, 2.7f, 0.6f}, {0.3f, 3.4f, 0.85f}, 0.03f, 0.015f, 6, true);
    }
    // The front lamp: its disc centre is vertex 4500 (triangle 1500, corner 0), facing forward.
    {
        // The lamp is built in a scratch mesh because a builder appends, while these vertices have
        // to go into the middle of the hull. Only the vertices are taken over, so the scratch mesh
        // needs no material, but its own builder must be given the bone again.
        MeshData lamp;
        MeshBuilder b(lamp);
        b.SetBone(body);
        // The disc has to come before the rim, so that its centre is the first vertex inserted.
        FrontDisc(b, DRONE_LAMP, 0.13f, 16);
        b.Cylinder(DRONE_LAMP + glm::vec3(0, 0, 0.25f), DRONE_LAMP, 0.15f, 0.13f, 16, false);
        // The position is a multiple of 3, so the insertion falls between two triangles and splits
        // none. The hull must already hold at least 4500 vertices, or the iterator would point
        // past its end. Changing the divisions of the shell above can break that.
        hull.vertices.insert(hull.vertices.begin() + 4500, lamp.vertices.begin(), lamp.vertices.end());
    }

    // The hull reference may no longer be valid after this call, so all work on the hull has to be
    // finished above.
    MeshData& fins = AddMesh(model, "DroneFins", Material("DroneTexture/fin.jpg", 0.6f, 60.0f));
    {
        MeshBuilder b(fins);
        b.SetTile(0.8f);
        for (int side : {-1, 1})
        {
            // Each fin's vertices hang on its own joint, but their coordinates stay in the drone's
            // frame, hence the full hinge position and not the joint's offset.
            b.SetBone(side < 0 ? finL : finR);
            glm::vec3 h = side < 0 ? FIN_HINGE_LEFT : FIN_HINGE_RIGHT;
            // The sign mirrors the fin outwards. On the left the plate runs from x = -0.82 to
            // -1.54, which is why the box corners need min and max to keep the low corner below
            // the high one.
            float s = static_cast<float>(side);
            // A swept plate from the hinge outwards, a winglet at its tip and the hinge barrel.
            glm::vec3 lo(std::min(h.x, h.x + s * 0.72f), h.y - 0.05f, h.z - 0.55f);
            glm::vec3 hi(std::max(h.x, h.x + s * 0.72f), h.y + 0.05f, h.z + 0.65f);
            b.Box(lo, hi);
            float tipX = h.x + s * 0.72f;
            b.Box({std::min(tipX, tipX + s * 0.06f), h.y - 0.25f, h.z - 0.2f},
                  {std::max(tipX, tipX + s * 0.06f), h.y + 0.35f, h.z + 0.65f});
            b.Cylinder({h.x, h.y, h.z - 0.55f}, {h.x, h.y, h.z + 0.65f}, 0.08f, 0.08f, 10, true);
        }
    }

    // One timeline with every clip of the catalogue. Fin angles in degrees, tip up positive.
    auto pose = [=](float t)
    {
        // Each clip adds its share to these sums, and its window is 0 outside its own time span.
        // Clips that do not overlap therefore leave one another alone, and the drone is back at
        // rest between them.
        float bob = 0.0f, pitch = 0.0f, roll = 0.0f, yaw = 0.0f, back = 0.0f;
        float left = 0.0f, right = 0.0f;
        // sud (0 - 6.4): hovering, rising and sinking twice.
        if (t < 6.4f)
        {
            // Two full waves of 3.2 seconds and one of 6.4 for the roll both end at 0, so nothing
            // jumps when this branch stops applying at 6.4. The highest point of the first wave is
            // 0.18 at t = 0.8.
            bob = 0.18f * std::sin(2.0f * PI * t / 3.2f);
            roll = 3.0f * std::sin(2.0f * PI * t / 6.4f);
        }
        // leup / ledn (6.4 - 11.2 - 16): the left fin rises and falls.
        left += 65.0f * Window(t, 6.4f, 11.2f, 11.2f, 16.0f);
        // The body tilts along with the fin, reaching -8 degrees at 11.2 when the fin stands at
        // 65. The fins are children of the body, so they take this roll on top of their own angle.
        roll += -8.0f * Window(t, 6.4f, 11.2f, 11.2f, 16.0f);
        // riup / ridn (16 - 20.8 - 25.6): the right fin.
        right += 65.0f * Window(t, 16.0f, 20.8f, 20.8f, 25.6f);
        roll += 8.0f * Window(t, 16.0f, 20.8f, 20.8f, 25.6f);
        // whaa (25.64 - 27): startled, it jerks back and flares both fins.
        {
            // Full strength is reached within 0.26 seconds, held until 26.5 and gone at 27.0.
            float w = Window(t, 25.64f, 25.9f, 26.5f, 27.0f);
            // A positive pitch lifts the nose, because the front points to -z; the two sad and
            // angry clips below lower it with negative values.
            pitch += 22.0f * w;
            back += 0.35f * w;
            left += 45.0f * w;
            right += 45.0f * w;
            // The wave counts from the start of the clip, so the shaking begins at 0, and the
            // window fades it out at the end.
            roll += 6.0f * w * std::sin(2.0f * PI * 6.0f * (t - 25.64f));
        }
        // aaaw (27.04 - 30.24): sad, nose and fins droop, a slow shake of the head.
        {
            float w = Window(t, 27.04f, 27.8f, 29.4f, 30.24f);
            pitch -= 18.0f * w;
            bob -= 0.25f * w;
            left -= 30.0f * w;
            right -= 30.0f * w;
            yaw += 14.0f * w * std::sin(2.0f * PI * 1.2f * (t - 27.04f));
        }
        // hate (30.28 - 32): angry, it leans in with the fins swept down and trembles.
        {
            float w = Window(t, 30.28f, 30.6f, 31.6f, 32.0f);
            pitch -= 12.0f * w;
            back -= 0.3f * w;
            left -= 20.0f * w;
            right -= 20.0f * w;
            roll += 3.0f * w * std::sin(2.0f * PI * 9.0f * (t - 30.28f));
        }
        // Read from the right: roll is applied first, then pitch, then yaw, so the shake of the
        // head turns about the upright axis whatever the tilt.
        glm::mat4 bodyRotation = RotateDeg(yaw, {0, 1, 0}) * RotateDeg(pitch, {1, 0, 0}) * RotateDeg(roll, {0, 0, 1});
        std::vector<glm::mat4> locals(4);
        locals[0] = glm::mat4(1.0f);
        // Positive values of back move the body towards +z, away from its front.
        locals[1] = TR(DRONE_BODY + glm::vec3(0.0f, bob, back), bodyRotation);
        // The left fin points to -x: raising its tip turns it clockwise about +z.
        locals[2] = TR(FIN_HINGE_LEFT - DRONE_BODY, RotateDeg(-left, {0, 0, 1}));
        // The right fin points to +x, so a positive turn about +z raises its tip without the
        // change of sign that the left one needs.
        locals[3] = TR(FIN_HINGE_RIGHT - DRONE_BODY, RotateDeg(right, {0, 0, 1}));
        return locals;
    };
    // The last clip ends at 32.0, so the timeline closes with 0.4 seconds of the rest pose.
    SampleAnimation(model, "DroneAction", 32.4f, 0.1f, pose);
    return model;
}

ModelData BuildDroneGun()
{
    ModelData model;
    model.key = "droneMG";
    model.fileTransform = DroneFileTransform();
    // The muzzle reaches (0.11, 2.39, -1.59) when extended; retracted it sits inside the hull.
    const glm::vec3 mount(0.11f, 2.39f, -0.6f);
    // The barrel slides along z by travel. In the bind pose it is retracted, with the muzzle at
    // -0.6 + 0.55 - 0.99 = -1.04; with the joint offset at 0 the muzzle stands at -0.6 - 0.99 =
    // -1.59.
    const float travel = 0.55f, recoil = 0.14f, length = 0.99f;
    int root = AddJoint(model, "GunRoot", -1, glm::vec3(0.0f));
    int base = AddJoint(model, "GunMount", root, mount);
    int barrel = AddJoint(model, "GunBarrel", base, glm::vec3(0.0f, 0.0f, travel));
    MeshData& mesh = AddMesh(model, "GunBody", Material("DroneTexture/mgTex.jpg", 0.8f, 80.0f));
    MeshBuilder b(mesh);
    b.SetTile(0.5f);
    b.SetBone(base);
    b.Box(mount + glm::vec3(-0.12f, -0.1f, -0.05f), mount + glm::vec3(0.12f, 0.1f, 0.35f));
    b.SetBone(barrel);
    // The barrel is modelled where its joint stands in the bind pose, that is retracted. Leaving
    // out travel here would shift the barrel against its joint in all poses.
    glm::vec3 start = mount + glm::vec3(0.0f, 0.0f, travel);
    b.Cylinder(start, start + glm::vec3(0, 0, -length), 0.07f, 0.06f, 14, true);
    // A wider sleeve covers the last 0.12 of the barrel at the muzzle.
    b.Cylinder(start + glm::vec3(0, 0, -length + 0.12f), start + glm::vec3(0, 0, -length), 0.09f, 0.09f, 14, true);
    b.Box(start + glm::vec3(-0.1f, -0.08f, -0.3f), start + glm::vec3(0.1f, 0.08f, 0.0f));

    auto pose = [=](float t)
    {
        // Out runs from 0 (retracted) to 1 (extended), and kick from 0 to 1 at the height of the
        // recoil.
        float out = 0.0f, kick = 0.0f;
        if (t < 3.6f)
            out = Smooth((t - 0.4f) / 2.8f); // wout: extend
        else
        {
            out = 1.0f;
            float s = t - 3.6f; // wfir: one recoil per loop, extended at both ends
            // The kick rises in 0.1 seconds and falls in a straight line over the next 0.5: s =
            // 0.05 gives 0.5, s = 0.1 gives 1 and s = 0.35 gives 0.5 again. From s = 0.6 on, max
            // holds it at 0.
            if (s < 0.8f)
                kick = s < 0.1f ? s / 0.1f : std::max(0.0f, 1.0f - (s - 0.1f) / 0.5f);
        }
        std::vector<glm::mat4> locals(3);
        locals[0] = glm::mat4(1.0f);
        locals[1] = Translate(mount);
        // Both motions push the barrel back towards +z. At t = 3.7 out is 1 and kick is 1, so the
        // offset is 0.14 and the muzzle stands at -1.45.
        locals[2] = Translate(glm::vec3(0.0f, 0.0f, travel * (1.0f - out) + recoil * kick));
        return locals;
    };
    SampleAnimation(model, "GunAction", 4.6f, 0.05f, pose);
    return model;
}

// ---------------------------------------------------------------------------------------------
// The figure: about 6.7 tall, origin at the feet, front towards -z, written x10.

namespace
{
// The values index the tables of offsets, names and parents as well as the model's joints, so all
// of them must keep this order. Shoulder, elbow and hand have to stay next to each other, and so
// do thigh, knee and foot, because BuildDude reaches them by adding 1 and 2.
enum DudeJoint
{
    D_ROOT,
    D_HIPS,
    D_SPINE,
    D_CHEST,
    D_NECK,
    D_HEAD,
    D_SHOULDER_L,
    D_ELBOW_L,
    D_HAND_L,
    D_SHOULDER_R,
    D_ELBOW_R,
    D_HAND_R,
    D_THIGH_L,
    D_KNEE_L,
    D_FOOT_L,
    D_THIGH_R,
    D_KNEE_R,
    D_FOOT_R,
    D_COUNT
};

// One pose of the figure: the two hips values are shifts in the figure's units, the others are
// angles in degrees. In the arrays index 0 is the left side and 1 the right. A default object is
// the rest pose.
struct DudeAngles
{
    float hipsY = 0.0f, hipsZ = 0.0f;
    float spine = 0.0f, chest = 0.0f, neck = 0.0f, headYaw = 0.0f, headPitch = 0.0f;
    float shoulder[2] = {0, 0}, shoulderSide[2] = {0, 0}, elbow[2] = {0, 0};
    float thigh[2] = {0, 0}, knee[2] = {0, 0}, foot[2] = {0, 0};
};

// Blends linearly, with f = 0 giving a and f = 1 giving b. It walks over the struct as a row of
// floats starting at hipsY, so hipsY has to stay the first member and no member may have another
// type.
DudeAngles Mix(const DudeAngles& a, const DudeAngles& b, float f)
{
    const float* pa = &a.hipsY;
    const float* pb = &b.hipsY;
    DudeAngles r;
    float* pr = &r.hipsY;
    for (size_t i = 0; i < sizeof(DudeAngles) / sizeof(float); ++i)
        pr[i] = pa[i] + (pb[i] - pa[i]) * f;
    return r;
}

/// A gait at phase phi (radians). Forward swing of a limb is a positive angle about +x.
DudeAngles Gait(float phi, bool running)
{
    DudeAngles g;
    float swing = running ? 42.0f : 26.0f;
    float kneeBend = running ? 95.0f : 50.0f;
    // The sine drives the swing of the limbs and the cosine its direction: while the cosine is
    // positive the left leg is moving forward, and while it is negative the right one is.
    float s = std::sin(phi), c = std::cos(phi);
    g.thigh[0] = swing * s;
    g.thigh[1] = -swing * s;
    // The knee folds while its leg swings forward (and, running, in the back kick).
    g.knee[0] = -kneeBend * std::max(0.0f, c) - (running ? 25.0f : 5.0f);
    // The two knees fold in turn, since at most one of the max terms is above 0. When running at
    // phase 0 the left knee stands at -120 degrees and the right one at -25.
    g.knee[1] = -kneeBend * std::max(0.0f, -c) - (running ? 25.0f : 5.0f);
    // The foot turns against part of the bend of the knee and the swing of the thigh above it.
    g.foot[0] = -0.5f * g.knee[0] - 0.6f * g.thigh[0];
    g.foot[1] = -0.5f * g.knee[1] - 0.6f * g.thigh[1];
    // Each arm swings against the leg on its own side.
    g.shoulder[0] = -(running ? 40.0f : 20.0f) * s;
    g.shoulder[1] = (running ? 40.0f : 20.0f) * s;
    g.shoulderSide[0] = running ? 8.0f : 4.0f;
    g.shoulderSide[1] = running ? 8.0f : 4.0f;
    g.elbow[0] = running ? 85.0f : 18.0f;
    g.elbow[1] = running ? 85.0f : 18.0f;
    // The hips are lowest when the feet are furthest apart.
    float drop = running ? 0.3f : 0.1f;
    // Doubling the phase gives two rises per stride, one for each leg. Running, the hips stand at
    // -0.1 when the legs pass each other at phase 0 and at -0.5 at the widest step.
    g.hipsY = -drop + (running ? 0.2f : 0.1f) * std::cos(2.0f * phi);
    // A negative turn about x leans the body forward, and the positive head pitch below takes back
    // part of it: 6 of 12 degrees when running.
    g.spine = running ? -12.0f : -3.0f;
    g.chest = running ? 4.0f * s : 2.0f * s;
    g.headPitch = running ? 6.0f : 2.0f;
    return g;
}

DudeAngles Despair(float t, float amount)
{
    // Hands to the head, leaning back, shaking the head.
    DudeAngles p;
    // All values scale with amount, so 0 gives exactly the rest pose and the gesture can be faded
    // in and out. Time only moves the shake of the head.
    p.shoulder[0] = p.shoulder[1] = 150.0f * amount;
    p.shoulderSide[0] = p.shoulderSide[1] = 25.0f * amount;
    p.elbow[0] = p.elbow[1] = 115.0f * amount;
    p.spine = 8.0f * amount;
    p.chest = 6.0f * amount;
    p.headPitch = -10.0f * amount;
    p.headYaw = 20.0f * amount * std::sin(2.0f * PI * 2.5f * t);
    // Thigh, knee and foot add up to 10 - 20 + 10 = 0 degrees, so the soles stay level while the
    // legs bend.
    p.knee[0] = p.knee[1] = -20.0f * amount;
    p.thigh[0] = p.thigh[1] = 10.0f * amount;
    p.foot[0] = p.foot[1] = 10.0f * amount;
    p.hipsY = -0.15f * amount;
    return p;
}

DudeAngles DudePose(float t)
{
    // The limits below are counted in frames of 1/24 second, the same step that BuildDude samples
    // with, so samples fall on the borders between the parts.
    const float f = 1.0f / 24.0f;
    // The phase ends at two full turns, which is the same pose as phase 0. The blend that follows
    // can therefore start from Gait(0) without a jump, and the walk below ends the same way.
    if (t <= 30 * f)
        return Gait(2.0f * 2.0f * PI * t / (30 * f), true); // run: two strides
    if (t < 35 * f)
        return Mix(Gait(0.0f, true), Gait(0.0f, false), (t - 30 * f) / (5 * f));
    if (t <= 65 * f)
        return Gait(2.0f * PI * (t - 35 * f) / (30 * f), false); // walk: one stride
    if (t < 70 * f)
        return Mix(Gait(0.0f, false), DudeAngles(), (t - 65 * f) / (5 * f));
    // Reaches full strength at frame 79 and holds it up to frame 85.
    if (t <= 85 * f)
        return Despair(t, Smooth((t - 70 * f) / (9 * f)));
    // The gesture starts again from 0 here, so the strength falls back right after frame 85
    // instead of blending. It is full from frame 92 to 140 and gone at 151.
    return Despair(t, Window(t, 85 * f, 92 * f, 140 * f, 151 * f));
}

// Offsets are from the parent joint. Summed along the chain, the hips stand at 3.45, the chest at
// 4.7, the shoulders at 5.4, the head at 5.85 and the ankles at 0.3.
const glm::vec3 DUDE_OFFSETS[D_COUNT] = {
    {0.0f, 0.0f, 0.0f},   {0.0f, 3.45f, 0.0f},  {0.0f, 0.5f, 0.0f},    {0.0f, 0.75f, 0.0f},  {0.0f, 0.85f, 0.0f},
    {0.0f, 0.3f, 0.0f},   {-0.8f, 0.7f, 0.0f},  {0.0f, -1.1f, 0.0f},   {0.0f, -1.0f, 0.0f},  {0.8f, 0.7f, 0.0f},
    {0.0f, -1.1f, 0.0f},  {0.0f, -1.0f, 0.0f},  {-0.36f, -0.1f, 0.0f}, {0.0f, -1.55f, 0.0f}, {0.0f, -1.5f, 0.0f},
    {0.36f, -0.1f, 0.0f}, {0.0f, -1.55f, 0.0f}, {0.0f, -1.5f, 0.0f},
};
const char* const DUDE_NAMES[D_COUNT] = {"DudeRoot",  "Hips",   "Spine", "Chest",     "Neck",   "Head",
                                         "ShoulderL", "ElbowL", "HandL", "ShoulderR", "ElbowR", "HandR",
                                         "ThighL",    "KneeL",  "FootL", "ThighR",    "KneeR",  "FootR"};
// Each parent has a lower index than its children, so one pass in index order finds the parent
// done before the child.
const int DUDE_PARENTS[D_COUNT] = {-1,      D_ROOT,       D_HIPS,    D_SPINE, D_CHEST,      D_NECK,
                                   D_CHEST, D_SHOULDER_L, D_ELBOW_L, D_CHEST, D_SHOULDER_R, D_ELBOW_R,
                                   D_HIPS,  D_THIGH_L,    D_KNEE_L,  D_HIPS,  D_THIGH_R,    D_KNEE_R};

// Starts from the bind offsets and adds rotations after them, so each joint turns about its own
// position. Joints that get no rotation or shift here stay at rest relative to their parent.
std::vector<glm::mat4> DudeLocals(const DudeAngles& a)
{
    std::vector<glm::mat4> m(D_COUNT);
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    for (int j = 0; j < D_COUNT; ++j)
        m[j] = Translate(DUDE_OFFSETS[j]);
    m[D_HIPS] = Translate(DUDE_OFFSETS[D_HIPS] + glm::vec3(0.0f, a.hipsY, a.hipsZ));
    m[D_SPINE] = m[D_SPINE] * RotateDeg(a.spine, X);
    m[D_CHEST] = m[D_CHEST] * RotateDeg(a.chest, Y);
    // The pitch is applied before the yaw, so a nodding head still turns about the neck's upright
    // axis.
    m[D_HEAD] = m[D_HEAD] * RotateDeg(a.headYaw, Y) * RotateDeg(a.headPitch, X);
    for (int side = 0; side < 2; ++side)
    {
        float out = side == 0 ? -1.0f : 1.0f; // the left side is -x
        int sh = side == 0 ? D_SHOULDER_L : D_SHOULDER_R;
        int el = side == 0 ? D_ELBOW_L : D_ELBOW_R;
        int th = side == 0 ? D_THIGH_L : D_THIGH_R;
        int kn = side == 0 ? D_KNEE_L : D_KNEE_R;
        int ft = side == 0 ? D_FOOT_L : D_FOOT_R;
        // Limbs hang along -y: a positive turn about +x swings them forward (-z), a turn about
        // z by the side's sign spreads them outwards.
        m[sh] = m[sh] * RotateDeg(out * a.shoulderSide[side], Z) * RotateDeg(a.shoulder[side], X);
        // A positive angle folds the forearm forwards. The knee takes negative angles from the
        // poses above, which fold the shin backwards.
        m[el] = m[el] * RotateDeg(a.elbow[side], X);
        m[th] = m[th] * RotateDeg(a.thigh[side], X);
        m[kn] = m[kn] * RotateDeg(a.knee[side], X);
        m[ft] = m[ft] * RotateDeg(a.foot[side], X);
    }
    return m;
}

// Takes both ends in the figure's frame, as the at helper in BuildDude returns them. It also
// leaves the bone set on the builder for the shapes that follow.
void Limb(MeshBuilder& b, int bone, const glm::vec3& from, const glm::vec3& to, float r0, float r1)
{
    b.SetBone(bone);
    b.Cylinder(from, to, r0, r1, 16, true);
}

} // namespace

ModelData BuildDude()
{
    ModelData model;
    model.key = "dude";
    model.fileTransform = Scale(glm::vec3(10.0f));
    // Adding the joints in enum order makes each joint's index equal to its DudeJoint value, which
    // the SetBone calls and DudeLocals rely on.
    for (int j = 0; j < D_COUNT; ++j)
        AddJoint(model, DUDE_NAMES[j], DUDE_PARENTS[j], DUDE_OFFSETS[j]);
    // Needs the complete list of joints, so it comes after the loop.
    std::vector<glm::mat4> bind = GlobalBindPose(model);
    // Turns a point relative to a joint into the figure's frame. The bind pose only shifts, so
    // at(D_HEAD, {0, 0.45, 0}) is (0, 6.3, 0).
    auto at = [&](int joint, const glm::vec3& offset = glm::vec3(0.0f))
    { return glm::vec3(bind[joint] * glm::vec4(offset, 1.0f)); };

    MeshData& head = AddMesh(model, "DudeHead", Material("head.tga", 0.3f, 30.0f));
    {
        MeshBuilder b(head);
        b.SetTile(1.0f);
        b.SetBone(D_HEAD);
        b.Sphere(at(D_HEAD, {0.0f, 0.45f, 0.0f}), {0.36f, 0.46f, 0.42f}, 24, 16);
        b.Sphere(at(D_HEAD, {0.0f, 0.4f, -0.42f}), {0.07f, 0.1f, 0.08f}, 8, 6); // nose
        for (float s : {-1.0f, 1.0f})
            b.Sphere(at(D_HEAD, {s * 0.36f, 0.42f, 0.0f}), {0.06f, 0.12f, 0.08f}, 8, 6); // ears
        b.SetBone(D_NECK);
        b.Cylinder(at(D_NECK, {0, -0.15f, 0}), at(D_NECK, {0, 0.4f, 0}), 0.18f, 0.16f, 14, false);
    }
    MeshData& jacket = AddMesh(model, "DudeJacket", Material("jacket.tga", 0.3f, 20.0f));
    {
        MeshBuilder b(jacket);
        b.SetTile(1.0f);
        // The torso is flattened front to back by the transform.
        auto torso = [&](int bone, float y0, float y1, float r0, float r1)
        {
            // The heights passed in are in the figure's frame and not relative to the bone.
            b.SetBone(bone);
            b.SetTransform(Translate(glm::vec3(0.0f, 0.0f, 0.05f)) * Scale({1.0f, 1.0f, 0.62f}));
            b.Cylinder({0.0f, y0, 0.0f}, {0.0f, y1, 0.0f}, r0, r1, 20, true);
            // The builder would keep the flattening for later shapes, so the transform is set back
            // after each part. The same holds for the shoulder cap, the trousers and the belt.
            b.SetTransform(glm::mat4(1.0f));
        };
        // The two parts meet at height 4.45 with the same radius of 0.66, so the outline runs on
        // without a step.
        torso(D_SPINE, 3.55f, 4.45f, 0.6f, 0.66f);
        torso(D_CHEST, 4.45f, 5.55f, 0.66f, 0.78f);
        b.SetBone(D_CHEST);
        // The cap starts where the chest ends and has its radius of 0.78, squeezed to a height of
        // about 0.27.
        b.SetTransform(Translate(glm::vec3(0.0f, 5.55f, 0.05f)) * Scale({1.0f, 0.35f, 0.62f}));
        b.Sphere(glm::vec3(0.0f), glm::vec3(0.78f), 20, 8);
        b.SetTransform(glm::mat4(1.0f));
        for (int sh : {D_SHOULDER_L, D_SHOULDER_R})
        {
            // Relies on the elbow and the hand following their shoulder in DudeJoint.
            int el = sh + 1, hand = sh + 2;
            b.SetBone(sh);
            // A ball at the joint fills the gap that opens between two stiff cylinders when the
            // arm bends; elbows, hips and knees get one too.
            b.Sphere(at(sh), glm::vec3(0.24f), 14, 8);
            Limb(b, sh, at(sh), at(el), 0.21f, 0.17f);
            b.SetBone(el);
            b.Sphere(at(el), glm::vec3(0.17f), 12, 8);
            Limb(b, el, at(el), at(hand, {0, 0.05f, 0}), 0.16f, 0.13f);
        }
    }
    MeshData& pants = AddMesh(model, "DudePants", Material("pants.tga", 0.2f, 10.0f));
    {
        MeshBuilder b(pants);
        b.SetTile(1.0f);
        b.SetBone(D_HIPS);
        b.SetTransform(Translate(glm::vec3(0.0f, 0.0f, 0.05f)) * Scale({1.0f, 1.0f, 0.66f}));
        b.Cylinder({0.0f, 3.05f, 0.0f}, {0.0f, 3.6f, 0.0f}, 0.6f, 0.61f, 20, true);
        b.SetTransform(glm::mat4(1.0f));
        for (int th : {D_THIGH_L, D_THIGH_R})
        {
            int kn = th + 1, ft = th + 2;
            b.SetBone(th);
            b.Sphere(at(th), glm::vec3(0.29f), 12, 8);
            Limb(b, th, at(th), at(kn), 0.29f, 0.22f);
            b.SetBone(kn);
            b.Sphere(at(kn), glm::vec3(0.21f), 12, 8);
            Limb(b, kn, at(kn), at(ft, {0, 0.05f, 0}), 0.21f, 0.16f);
        }
    }
    MeshData& hands = AddMesh(model, "DudeHands", Material("upBodyC.tga", 0.3f, 30.0f));
    {
        MeshBuilder b(hands);
        b.SetTile(1.0f);
        for (int hand : {D_HAND_L, D_HAND_R})
        {
            b.SetBone(hand);
            b.Sphere(at(hand, {0.0f, -0.22f, 0.0f}), {0.1f, 0.24f, 0.15f}, 12, 8);
            // The left hand is on the -x side, so a positive shift puts its thumb towards the
            // body, and the right hand is mirrored.
            float s = hand == D_HAND_L ? 1.0f : -1.0f;
            b.Cylinder(at(hand, {s * 0.08f, -0.1f, -0.1f}), at(hand, {s * 0.12f, -0.28f, -0.16f}), 0.04f, 0.035f, 6,
                       true); // thumb
        }
    }
    MeshData& shoes = AddMesh(model, "DudeShoes", Material("upBodyC.tga", 0.5f, 60.0f));
    {
        MeshBuilder b(shoes);
        b.SetTile(0.6f);
        for (int ft : {D_FOOT_L, D_FOOT_R})
        {
            b.SetBone(ft);
            glm::vec3 ankle = at(ft);
            // The ankle is 0.3 above the origin, so the sole lies at height 0. The shoe reaches
            // further to -z, which is the front.
            b.Box(ankle + glm::vec3(-0.18f, -0.3f, -0.62f), ankle + glm::vec3(0.18f, 0.08f, 0.22f));
        }
        // A belt between jacket and trousers.
        b.SetBone(D_HIPS);
        // Uses the same flattening as the trousers. With a radius of 0.635 against their 0.61, the
        // belt stands slightly proud of them and covers the seam between 3.55 and 3.6.
        b.SetTransform(Translate(glm::vec3(0.0f, 0.0f, 0.05f)) * Scale({1.0f, 1.0f, 0.66f}));
        b.Cylinder({0.0f, 3.5f, 0.0f}, {0.0f, 3.66f, 0.0f}, 0.635f, 0.635f, 20, false);
        b.SetTransform(glm::mat4(1.0f));
    }
    // Gives 153 samples. The gesture is over at frame 151, so the final one is the rest pose.
    SampleAnimation(model, "DudeAction", 152.0f / 24.0f, 1.0f / 24.0f, [](float t) { return DudeLocals(DudePose(t)); });
    return model;
}

// ---------------------------------------------------------------------------------------------
// The jar (origin at its light, written x200), small props, the sky cube and unused models.

namespace
{
// Starts a model without joints or animation. BuildDwarf adds its own afterwards.
ModelData NewProp(const std::string& key, float fileScale)
{
    ModelData model;
    model.key = key;
    model.fileTransform = Scale(glm::vec3(fileScale));
    return model;
}
// The glass and the cap share these measures so that they fit together when drawn as separate
// models.
constexpr float JAR_BOTTOM = -1.26f, JAR_TOP = 0.95f, JAR_RADIUS = 0.55f;
} // namespace

ModelData BuildJarGlass()
{
    ModelData model = NewProp("tavGlas", 200.0f);
    MeshBuilder b(AddMesh(model, "JarGlass", Material("jpeg_oida.jpg", 1.0f, 100.0f)));
    b.SetTile(1.0f);
    b.Cylinder({0.0f, JAR_BOTTOM, 0.0f}, {0.0f, JAR_TOP, 0.0f}, JAR_RADIUS, JAR_RADIUS, 40, true);
    return model;
}

ModelData BuildJarContents()
{
    ModelData model = NewProp("tavTav", 200.0f);
    MeshBuilder b(AddMesh(model, "JarContents", Material("tavTex/tavTex2.jpg", 1.0f, 100.0f)));
    // Both balls stay inside the glass: together they reach from -1.15 to 0.47 in height, and
    // their radii are below the 0.55 of the jar.
    b.Sphere({0.0f, -0.45f, 0.0f}, {0.42f, 0.7f, 0.42f}, 24, 16);
    b.Sphere({0.05f, 0.25f, 0.02f}, {0.22f, 0.22f, 0.22f}, 16, 10);
    return model;
}

ModelData BuildJarCap()
{
    ModelData model = NewProp("tavCap", 200.0f);
    MeshBuilder b(AddMesh(model, "JarCap", Material("tavTex/deckel.jpg", 1.0f, 100.0f)));
    b.SetTile(0.5f);
    // The cap begins 0.02 below the rim and is 0.05 wider than the glass, so their side walls do
    // not lie in the same place.
    b.Cylinder({0.0f, JAR_TOP - 0.02f, 0.0f}, {0.0f, JAR_TOP + 0.22f, 0.0f}, JAR_RADIUS + 0.05f, JAR_RADIUS + 0.03f, 40,
               true);
    b.Cylinder({0.0f, JAR_TOP + 0.22f, 0.0f}, {0.0f, JAR_TOP + 0.3f, 0.0f}, 0.2f, 0.16f, 20, true);
    return model;
}

namespace
{
// The size h is half an edge, so 1.0 gives a cube from -1 to 1. With inward set, the faces are to
// be seen from inside, as the sky needs.
void UnitCube(MeshBuilder& b, float h, bool inward)
{
    glm::vec3 p[8];
    // The bits of the index choose the signs of x, y and z: corner 5 has bits 0 and 2 set and lies
    // at (h, -h, h).
    for (int i = 0; i < 8; ++i)
        p[i] = glm::vec3((i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h);
    // Corners run counter-clockwise as seen from outside. The inward case passes them in reverse
    // along with their texture coordinates, so each corner keeps its coordinate and only the
    // facing changes.
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : faces)
        if (inward)
            b.QuadUV(p[q[3]], p[q[2]], p[q[1]], p[q[0]], {0, 1}, {1, 1}, {1, 0}, {0, 0});
        else
            b.QuadUV(p[q[0]], p[q[1]], p[q[2]], p[q[3]], {0, 0}, {1, 0}, {1, 1}, {0, 1});
}
} // namespace

ModelData BuildCompanionCube()
{
    ModelData model = NewProp("companion cube", 1.0f);
    MeshBuilder b(AddMesh(model, "CompanionCube", Material("jpeg_oida.jpg", 0.9f, 20.0f)));
    UnitCube(b, 1.0f, false);
    return model;
}

ModelData BuildSphere()
{
    ModelData model = NewProp("sphere", 1.0f);
    MeshBuilder b(AddMesh(model, "Sphere", Material("jpeg_oida.jpg", 1.0f, 100.0f)));
    b.Sphere(glm::vec3(0.0f), glm::vec3(0.5f), 32, 16);
    return model;
}

ModelData BuildSkyboxCube()
{
    ModelData model = NewProp("skybox", 1.0f);
    MeshBuilder b(AddMesh(model, "SkyboxCube", Material("jpeg_oida.jpg", 0.0f, 1.0f)));
    UnitCube(b, 1.0f, true);
    return model;
}

ModelData BuildDwarf()
{
    // A small stand-in figure that swings an axe (the catalogue loads it and nothing draws it).
    ModelData model = NewProp("dwarf", 10.0f);
    int root = AddJoint(model, "DwarfRoot", -1, glm::vec3(0.0f));
    // This offset is repeated in the pose function below, and the two must stay equal or the arm
    // would leave its shoulder when animated.
    int arm = AddJoint(model, "DwarfArm", root, {0.6f, 2.2f, 0.0f});
    MeshBuilder b(AddMesh(model, "DwarfBody", Material("dwarf.jpg")));
    b.SetTile(1.0f);
    b.SetBone(root);
    b.Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.6f, 0.45f, 16, true);
    b.Sphere({0.0f, 2.8f, 0.0f}, glm::vec3(0.4f), 12, 8);
    b.SetBone(arm);
    b.Cylinder({0.6f, 2.2f, 0.0f}, {0.6f, 1.0f, -0.6f}, 0.12f, 0.1f, 8, true);
    b.Box({0.45f, 0.8f, -1.0f}, {0.75f, 1.1f, -0.5f});
    SampleAnimation(model, "slay", 1.0f, 0.04f,
                    [](float t)
                    {
                        std::vector<glm::mat4> m(2);
                        m[0] = glm::mat4(1.0f);
                        // The sine is 0 at both ends and 1 at t = 0.5, so the arm turns to -80
                        // degrees and back, and the animation can loop without a jump.
                        m[1] = Translate({0.6f, 2.2f, 0.0f}) * RotateDeg(-80.0f * std::sin(PI * t), {1, 0, 0});
                        return m;
                    });
    return model;
}

ModelData BuildKugelkackHolder()
{
    ModelData model = NewProp("kugelkackHalter", 50.0f);
    MeshBuilder b(AddMesh(model, "Holder", Material("jpeg_oida.jpg")));
    b.SetTile(0.5f);
    b.Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}, 0.6f, 0.5f, 20, true);
    b.Cylinder({0.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.08f, 0.08f, 10, true);
    return model;
}

ModelData BuildKugelkack()
{
    ModelData model = NewProp("kugelkack", 50.0f);
    MeshBuilder ball(AddMesh(model, "Ball", Material("jpeg_oida.jpg")));
    // The lowest point of the ball is at 1.4 - 0.4 = 1.0, exactly the top of the rod in
    // BuildKugelkackHolder.
    ball.Sphere({0.0f, 1.4f, 0.0f}, glm::vec3(0.4f), 20, 12);
    MeshBuilder ring(AddMesh(model, "Ring", Material("jpeg_oida.jpg")));
    ring.Cylinder({0.0f, 1.05f, 0.0f}, {0.0f, 1.12f, 0.0f}, 0.3f, 0.3f, 20, true);
    return model;
}

ModelData BuildKugelkackShadowCaster()
{
    ModelData model = NewProp("kugelkackSC", 50.0f);
    MeshBuilder b(AddMesh(model, "ShadowCaster", Material("jpeg_oida.jpg")));
    // Has the centre and radius of the ball in BuildKugelkack but fewer divisions, so both must be
    // changed together.
    b.Sphere({0.0f, 1.4f, 0.0f}, glm::vec3(0.4f), 12, 8);
    return model;
}

ModelData BuildNormalMapQuad()
{
    ModelData model = NewProp("simpleQuad", 20.0f);
    MeshBuilder b(AddMesh(model, "Quad", Material("jpeg_oida.jpg")));
    // The corners run counter-clockwise seen from above, so the quad faces up.
    b.QuadUV({-2, 0, 2}, {2, 0, 2}, {2, 0, -2}, {-2, 0, -2}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    return model;
}

ModelData BuildLandscape()
{
    ModelData model = NewProp("landscape", 20.0f);
    MeshBuilder b(AddMesh(model, "Terrain", Material("jpeg_oida.jpg")));
    const int n = 16;
    const float size = 8.0f;
    // The height depends only on x and z, so neighbouring quads get the same corners and the
    // surface has no cracks. It stays within 0.4 of zero.
    auto h = [](float x, float z) { return 0.4f * std::sin(0.9f * x) * std::cos(0.7f * z); };
    auto p = [&](int i, int j)
    {
        // Maps 0..n onto -4..4, so a cell is 0.5 wide and index n is the far edge.
        float x = -size / 2 + size * i / n, z = -size / 2 + size * j / n;
        return glm::vec3(x, h(x, z), z);
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            // The coordinates run from 0 to 1 over the whole terrain, so the texture is laid
            // across it once and not per cell.
            glm::vec2 t0(float(i) / n, float(j) / n), t1(float(i + 1) / n, float(j + 1) / n);
            // Counter-clockwise seen from above: (i, j+1), (i+1, j+1), (i+1, j), (i, j).
            b.QuadUV(p(i, j + 1), p(i + 1, j + 1), p(i + 1, j), p(i, j), {t0.x, t1.y}, t1, {t1.x, t0.y}, t0);
        }
    return model;
}

ModelData BuildSsaoTest()
{
    ModelData model = NewProp("dof", 20.0f);
    MeshBuilder b(AddMesh(model, "Blocks", Material("jpeg_oida.jpg")));
    b.SetTile(1.0f);
    b.QuadUV({-3, 0, 3}, {3, 0, 3}, {3, 0, -3}, {-3, 0, -3}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    // Both blocks stand directly on the floor at height 0, which gives the inner edges between
    // floor and wall.
    b.Box({-1.5f, 0.0f, -1.5f}, {-0.5f, 1.0f, -0.5f});
    b.Box({0.5f, 0.0f, 0.0f}, {1.5f, 2.0f, 1.0f});
    return model;
}

} // namespace meshgen
} // namespace tav
