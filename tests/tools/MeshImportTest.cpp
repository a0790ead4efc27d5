// Imports every generated catalogue model with Assimp, with the flags the catalogue passes, and
// checks what the loader and the scenes rely on.

#include "tests/support/TestNames.h"
#include "tests/tools/MeshTestSupport.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace tav
{
namespace
{

// One row of the contract test. A row can set both mesh limits, as dudeTest03.dae does with 5 and
// 5; the minimum is asserted first, then the exact count.
struct ModelCase
{
    const char* file;
    unsigned int molf;
    unsigned int minMeshes;
    unsigned int exactMeshes; // 0: any count from minMeshes on
    // Compared with the length of the scene's first animation only. A value above 0 also demands
    // at least one mesh with bones.
    double minSeconds;        // 0: no animation needed
};

const ModelCase CASES[] = {
    {"dwarf.x", 0x33, 1, 0, 0.5},          {"dudeTest03.dae", 0x33, 5, 5, 151.0 / 24.0},
    {"test01.dae", 0x33, 2, 0, 32.0},      {"MGAnimation90Deg.dae", 0x33, 1, 0, 4.4},
    {"companion_cube.obj", 0x25, 1, 1, 0}, {"kugelkackHalter.dae", 0x25, 1, 0, 0},
    {"kugelkack.dae", 0x25, 2, 2, 0},      {"kugelkackShadowCaster.dae", 0x25, 1, 0, 0},
    {"boxes.dae", 0x25, 1, 0, 0},          {"boxes2.dae", 0x25, 1, 0, 0},
    {"nmTest01.dae", 0x33, 1, 0, 0},       {"landscape.obj", 0x33, 1, 0, 0},
    {"ssao01.dae", 0x33, 1, 0, 0},         {"tavG.dae", 0x33, 1, 0, 0},
    {"tavJ.dae", 0x33, 1, 0, 0},           {"tavC.dae", 0x33, 1, 0, 0},
    {"startRaum.dae", 0x33, 1, 0, 0},      {"godRayMaske.dae", 0x33, 1, 0, 0},
    {"hallwayNoDoors.dae", 0x33, 1, 0, 0}, {"bigDoor.dae", 0x33, 1, 0, 0},
    {"smallDoor.dae", 0x33, 1, 0, 0},      {"FensterScheiben.dae", 0x33, 3, 0, 0},
    {"hangarNM.dae", 0x33, 1, 0, 0},       {"kugelKlein.dae", 0x04, 1, 0, 0},
    {"skybox_cube.x", 0x13, 1, 1, 0},
};

// The texture names the catalogue registers.
const std::set<std::string>& TextureKeys()
{
    // The lambda runs once, on the first call; later calls get a reference to the same finished
    // set.
    static const std::set<std::string> keys = []
    {
        // Keys are matched letter for letter. Some carry a folder and extension and can only be
        // found by whole path; others are bare names that a path such as "head.tga" reaches once
        // its extension is dropped.
        std::set<std::string> k = {"dwarf",
                                   "axe",
                                   "grass",
                                   "white",
                                   "rnm",
                                   "jpeg_oida",
                                   "rnm2",
                                   "heat distortion",
                                   "Steam A",
                                   "muzzle flash",
                                   "tav logo",
                                   "cgBox",
                                   "cgBoxnm",
                                   "kugelkack 01",
                                   "kugelkack 01 NM",
                                   "kugelkack 02",
                                   "kugelkack 02 NM",
                                   "head",
                                   "head_NRM",
                                   "jacket",
                                   "jacket_NRM",
                                   "pants",
                                   "pants_NRM",
                                   "upBodyC",
                                   "upBodyC_NRM",
                                   "skybox",
                                   "skybox256",
                                   "skybox512",
                                   "normalmap1",
                                   "normalmap2",
                                   "normalmap3",
                                   "DroneTexture/fin.jpg",
                                   "DroneTexture/main.jpg",
                                   "DroneTexture/mainRed.jpg",
                                   "DroneTexture/mgTex.jpg",
                                   "tavTex/emblem.png",
                                   "tavTex/tavTex2.jpg",
                                   "tavTex/deckel.jpg",
                                   "tavTex/lightWhite.jpg"};
        // Each name gives two keys, the colour texture and its normal map: "floor_10" also adds
        // "floor_10NM".
        for (const char* hall :
             {"ceiling", "Door", "DoorWall", "floor_10", "floorGrid2", "kuehlerbox", "Rohr", "RohrSmall",
              "schraegeUnten2", "seite", "sideFloor_02", "WindowWall", "WindowSteher", "lightWhite"})
        {
            k.insert(hall);
            k.insert(std::string(hall) + "NM");
        }
        // The normal maps are listed one by one because their names follow no single rule: hose05
        // goes with hoseNM, hangarwall with hangarwall_nm. The folder and ".jpg" become part of
        // the key.
        for (const char* hangar : {"cable", "girder", "HangarCeilingpsd", "hangarFloor", "hangarwall", "HangarWallTop",
                                   "hose05", "pillar", "cableNM", "griderNM", "HangarCeilingpsdNM", "hangarFloorNM",
                                   "hangarFloorNM_2", "hangarwall_nm", "HangarWallTopNM", "hoseNM", "pillarNM"})
            k.insert(std::string("HangarTex/") + hangar + ".jpg");
        return k;
    }();
    return keys;
}

// Whether the loader's first (whole path) or second (path without its extension) lookup finds it.
bool TextureResolves(const std::string& path)
{
    if (TextureKeys().count(path))
        return true;
    // "head.tga" has its last dot at 4, so "head" is looked up. A dot at position 0 is refused,
    // since nothing would be left in front of it.
    size_t dot = path.find_last_of('.');
    return dot != std::string::npos && dot > 0 && TextureKeys().count(path.substr(0, dot));
}

bool IsIdentity(const aiMatrix4x4& m)
{
    return m.IsIdentity();
}

// Searches depth first and returns the first node that refers to the mesh, or null. On success
// global receives the product of all transforms from the root down to that node; on failure it
// keeps the caller's value.
const aiNode* NodeOfMesh(const aiNode* node, unsigned int mesh, aiMatrix4x4 parent, aiMatrix4x4& global)
{
    // Assimp matrices act on column vectors, so the parent's goes on the left. With a parent that
    // scales by 2 and a node that moves by 3, the node's origin lands at 6; the other order would
    // give 3.
    aiMatrix4x4 here = parent * node->mTransformation;
    for (unsigned int i = 0; i < node->mNumMeshes; ++i)
        if (node->mMeshes[i] == mesh)
        {
            global = here;
            return node;
        }
    for (unsigned int c = 0; c < node->mNumChildren; ++c)
        if (const aiNode* found = NodeOfMesh(node->mChildren[c], mesh, here, global))
            return found;
    return nullptr;
}

// Needs no members: it only ties the ModelCase parameter to the name that TEST_P and the
// instantiation below share.
class MeshImportTest : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(MeshImportTest, MeetsTheLoaderContracts)
{
    const ModelCase& c = GetParam();
    // The scene belongs to the Assimp importer held in model, so model must stay alive as long as
    // any pointer into the scene is used.
    ImportedModel model = ImportCatalogueModel(c.file, c.molf);
    ASSERT_NE(model.scene, nullptr) << c.file << ": " << model.importer->GetErrorString();
    const aiScene* scene = model.scene;
    ASSERT_GE(scene->mNumMeshes, c.minMeshes);
    if (c.exactMeshes)
    {
        EXPECT_EQ(scene->mNumMeshes, c.exactMeshes);
    }
    bool isCollada = std::string(c.file).find(".dae") != std::string::npos;
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m)
    {
        const aiMesh* mesh = scene->mMeshes[m];
        SCOPED_TRACE(std::string(c.file) + " mesh " + std::to_string(m));
        EXPECT_TRUE(mesh->HasPositions());
        EXPECT_TRUE(mesh->HasNormals());
        EXPECT_TRUE(mesh->HasTextureCoords(0));
        EXPECT_GT(mesh->mNumVertices, 0u);
        // With 65535 vertices the highest index is 65534, which still fits an unsigned 16-bit
        // number.
        EXPECT_LE(mesh->mNumVertices, 65535u);
        // mPrimitiveTypes is a bit mask, so testing for equality also rejects a mesh that mixes
        // triangles with points or lines.
        EXPECT_EQ(mesh->mPrimitiveTypes, static_cast<unsigned int>(aiPrimitiveType_TRIANGLE));
        EXPECT_LE(mesh->mNumBones, 60u);

        // Front faces counter-clockwise, normals on their side.
        unsigned int agreeing = 0;
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f)
        {
            const aiFace& face = mesh->mFaces[f];
            ASSERT_EQ(face.mNumIndices, 3u);
            // Collada corners must keep their file order, unshared: face 2 uses vertices 6, 7 and
            // 8. The layout tests below pick vertices by fixed number and depend on this.
            if (isCollada)
            {
                EXPECT_EQ(face.mIndices[0], 3 * f);
                EXPECT_EQ(face.mIndices[2], 3 * f + 2);
            }
            const aiVector3D& a = mesh->mVertices[face.mIndices[0]];
            const aiVector3D& b = mesh->mVertices[face.mIndices[1]];
            const aiVector3D& cc = mesh->mVertices[face.mIndices[2]];
            // For aiVector3D, ^ is the cross product and * the dot product. Corners (0,0,0),
            // (1,0,0), (0,1,0) give n = (0,0,1), pointing at the viewer who sees them
            // counter-clockwise.
            aiVector3D n = (b - a) ^ (cc - a);
            aiVector3D stored =
                mesh->mNormals[face.mIndices[0]] + mesh->mNormals[face.mIndices[1]] + mesh->mNormals[face.mIndices[2]];
            // Only the sign matters, so neither vector is normalised. A face without area has n =
            // 0, is not counted as agreeing and so fails the mesh.
            if (n * stored > 0.0f)
                ++agreeing;
        }
        EXPECT_EQ(agreeing, mesh->mNumFaces) << "faces whose winding disagrees with their normals";
        if (isCollada)
        {
            EXPECT_EQ(mesh->mNumVertices, 3 * mesh->mNumFaces);
        }

        // Skin: at most 4 weights a vertex, bones named like nodes, mesh nodes identity.
        if (mesh->HasBones())
        {
            // Assimp stores weights under each bone, so the influences on a vertex have to be
            // tallied across all bones before the limit can be checked.
            std::vector<int> influences(mesh->mNumVertices, 0);
            for (unsigned int b = 0; b < mesh->mNumBones; ++b)
            {
                const aiBone* bone = mesh->mBones[b];
                EXPECT_NE(scene->mRootNode->FindNode(bone->mName), nullptr) << bone->mName.C_Str();
                for (unsigned int w = 0; w < bone->mNumWeights; ++w)
                    ++influences[bone->mWeights[w].mVertexId];
            }
            for (int count : influences)
                EXPECT_LE(count, 4);
            // A new aiMatrix4x4 is the identity, which makes it the right parent for the root.
            // Since the whole chain is multiplied, a scale or turn on any ancestor fails the check
            // too, unless another cancels it.
            aiMatrix4x4 global;
            EXPECT_NE(NodeOfMesh(scene->mRootNode, m, aiMatrix4x4(), global), nullptr);
            EXPECT_TRUE(IsIdentity(global));
        }

        // The diffuse texture the loader will look up.
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        // A mesh without a diffuse texture passes; only a path that is present has to resolve.
        aiString path;
        if (material->GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS)
        {
            EXPECT_TRUE(TextureResolves(path.C_Str())) << path.C_Str();
        }
    }
    if (c.minSeconds > 0.0)
    {
        ASSERT_GE(scene->mNumAnimations, 1u);
        const aiAnimation* anim = scene->mAnimations[0];
        // Asserted before the division below, which turns ticks into seconds.
        ASSERT_GT(anim->mTicksPerSecond, 0.0);
        EXPECT_GE(anim->mDuration / anim->mTicksPerSecond, c.minSeconds - 1e-6);
        EXPECT_GT(anim->mNumChannels, 0u);
        bool anySkinned = false;
        for (unsigned int m = 0; m < scene->mNumMeshes; ++m)
            anySkinned = anySkinned || scene->mMeshes[m]->HasBones();
        EXPECT_TRUE(anySkinned);
    }
}

// One test per row. GoogleTest allows only letters, digits and underscores in the name suffix and
// needs each to be unique, so a file name with its dot cannot be used as it stands.
INSTANTIATE_TEST_SUITE_P(Catalogue, MeshImportTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return TestCaseName(info.param.file); });

aiVector3D Vertex(const aiScene* scene, unsigned int mesh, unsigned int vertex)
{
    return scene->mMeshes[mesh]->mVertices[vertex];
}

TEST(MeshLayoutTest, WindowMirrorPointsSpanThePanePlane)
{
    ImportedModel model = ImportCatalogueModel("FensterScheiben.dae", 0x33);
    ASSERT_NE(model.scene, nullptr);
    ASSERT_GE(model.scene->mNumMeshes, 3u);
    // The points come from three different meshes, at vertices 0, 2 and 1, so reordering the panes
    // or their corners changes what is tested.
    aiVector3D o = Vertex(model.scene, 0, 0), p = Vertex(model.scene, 1, 2), q = Vertex(model.scene, 2, 1);
    aiVector3D normal = (p - o) ^ (q - o);
    // Before normalising, the length is twice the area of the triangle o, p, q, so points on or
    // nearly on one line are caught here. Afterwards the dot product with the unit normal is a
    // distance from the plane.
    ASSERT_GT(normal.Length(), 1.0f) << "mirror points are collinear";
    normal.Normalize();
    for (unsigned int m = 0; m < model.scene->mNumMeshes; ++m)
        for (unsigned int v = 0; v < model.scene->mMeshes[m]->mNumVertices; ++v)
            EXPECT_NEAR((Vertex(model.scene, m, v) - o) * normal, 0.0f, 1e-3f) << "pane vertex off the plane";
}

TEST(MeshLayoutTest, DroneLampIsVertex4500OfTheSkinnedHull)
{
    ImportedModel model = ImportCatalogueModel("test01.dae", 0x33);
    ASSERT_NE(model.scene, nullptr);
    const aiMesh* hull = model.scene->mMeshes[0];
    // Vertex 4500 is the first corner of face 1500 (3 * 1500), so adding or removing triangles
    // ahead of it in the hull moves the lamp to another place.
    ASSERT_GE(hull->mNumVertices, 4501u);
    ASSERT_TRUE(hull->HasBones());
    aiMaterial* material = model.scene->mMaterials[hull->mMaterialIndex];
    aiString path;
    ASSERT_EQ(material->GetTexture(aiTextureType_DIFFUSE, 0, &path), AI_SUCCESS);
    EXPECT_STREQ(path.C_Str(), "DroneTexture/main.jpg");
    int influences = 0;
    float weight = 0.0f;
    for (unsigned int b = 0; b < hull->mNumBones; ++b)
        for (unsigned int w = 0; w < hull->mBones[b]->mNumWeights; ++w)
            if (hull->mBones[b]->mWeights[w].mVertexId == 4500)
            {
                ++influences;
                weight = hull->mBones[b]->mWeights[w].mWeight;
            }
    // With exactly one influence, the weight kept by the loop is that bone's, and 1 means the lamp
    // follows it rigidly.
    EXPECT_EQ(influences, 1);
    EXPECT_FLOAT_EQ(weight, 1.0f);
    // The file's front is +z (the catalogue turns the drone by 180 degrees).
    EXPECT_GT(hull->mNormals[4500].z, 0.99f);
    // In world units the lamp sits low at the front of the body.
    const aiVector3D& lamp = hull->mVertices[4500];
    // At scale 0.035, a height of 1.86 is about 53.1 file units. The next check negates z for the
    // half turn and needs lamp.z above 40, as 1.4 / 0.035 = 40.
    EXPECT_NEAR(lamp.y * 0.035f, 1.86f, 0.01f);
    EXPECT_LT(-lamp.z * 0.035f, -1.4f);
}

// The rotation of a node's channel at a time, as an angle from its first key.
float ChannelAngleDegrees(const aiAnimation* anim, const char* node, double seconds)
{
    for (unsigned int c = 0; c < anim->mNumChannels; ++c)
    {
        const aiNodeAnim* ch = anim->mChannels[c];
        if (std::string(ch->mNodeName.C_Str()) != node)
            continue;
        double ticks = seconds * anim->mTicksPerSecond;
        unsigned int k = 0;
        // Stops at the last key not later than the time, without interpolating; the small margin
        // keeps a key exactly at that time from being missed through rounding. Before the second
        // key the angle is 0.
        while (k + 1 < ch->mNumRotationKeys && ch->mRotationKeys[k + 1].mTime <= ticks + 1e-6)
            ++k;
        aiQuaternion q0 = ch->mRotationKeys[0].mValue, q = ch->mRotationKeys[k].mValue;
        // The dot product of two unit quaternions is the cosine of half the angle between them.
        // Its absolute value is taken because q and -q are the same rotation.
        float dot = std::fabs(q0.w * q.w + q0.x * q.x + q0.y * q.y + q0.z * q.z);
        // Rounding can push the dot product just above 1, where acos gives NaN, hence the min. For
        // a quarter turn, dot is 0.7071, acos gives 45 degrees and doubling gives 90.
        return 2.0f * std::acos(std::min(1.0f, dot)) * 57.29578f;
    }
    // No real angle is negative, so this marks a node without a channel; the above-45 check made
    // for each fin fails on it.
    return -1.0f;
}

TEST(MeshLayoutTest, DroneFinsMoveInTheirClips)
{
    ImportedModel model = ImportCatalogueModel("test01.dae", 0x33);
    ASSERT_NE(model.scene, nullptr);
    ASSERT_GE(model.scene->mNumAnimations, 1u);
    const aiAnimation* anim = model.scene->mAnimations[0];
    // leup raises the left fin, ledn lowers it again; riup and ridn the right one.
    EXPECT_GT(ChannelAngleDegrees(anim, "DroneFinLeft", 11.2), 45.0f);
    EXPECT_LT(ChannelAngleDegrees(anim, "DroneFinLeft", 16.0), 5.0f);
    // The fins must move separately: at 11.2 s the left is up while the right is still within 5
    // degrees of its first key.
    EXPECT_LT(ChannelAngleDegrees(anim, "DroneFinRight", 11.2), 5.0f);
    EXPECT_GT(ChannelAngleDegrees(anim, "DroneFinRight", 20.8), 45.0f);
    EXPECT_LT(ChannelAngleDegrees(anim, "DroneFinRight", 25.6), 5.0f);
}

TEST(MeshLayoutTest, DudeHasTheFiveMeshesInOrder)
{
    ImportedModel model = ImportCatalogueModel("dudeTest03.dae", 0x33);
    ASSERT_NE(model.scene, nullptr);
    ASSERT_EQ(model.scene->mNumMeshes, 5u);
    // Indexed by mesh number, so the order in the file matters. The last two meshes share one
    // texture name.
    const char* expected[] = {"head.tga", "jacket.tga", "pants.tga", "upBodyC.tga", "upBodyC.tga"};
    float top = 0.0f, bottom = 1e9f;
    for (unsigned int m = 0; m < 5; ++m)
    {
        const aiMesh* mesh = model.scene->mMeshes[m];
        EXPECT_TRUE(mesh->HasBones());
        aiString path;
        // If there is no texture, path stays empty and the comparison below fails.
        model.scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &path);
        EXPECT_STREQ(path.C_Str(), expected[m]);
        for (unsigned int v = 0; v < mesh->mNumVertices; ++v)
        {
            top = std::max(top, mesh->mVertices[v].y);
            bottom = std::min(bottom, mesh->mVertices[v].y);
        }
    }
    // About 6.5 to 7 world units tall (scale 0.1), standing on its origin.
    EXPECT_NEAR(bottom * 0.1f, 0.0f, 0.05f);
    // In file units the highest vertex must lie between 65 and 70.
    EXPECT_GT(top * 0.1f, 6.5f);
    EXPECT_LT(top * 0.1f, 7.0f);
}

TEST(MeshLayoutTest, SkyboxIsWoundInwards)
{
    ImportedModel model = ImportCatalogueModel("skybox_cube.x", 0x13);
    ASSERT_NE(model.scene, nullptr);
    ASSERT_EQ(model.scene->mNumMeshes, 1u);
    const aiMesh* mesh = model.scene->mMeshes[0];
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f)
    {
        const aiFace& face = mesh->mFaces[f];
        aiVector3D a = mesh->mVertices[face.mIndices[0]], b = mesh->mVertices[face.mIndices[1]],
                   c = mesh->mVertices[face.mIndices[2]];
        // The cube surrounds the origin, so a face's centre also serves as its outward direction.
        // A face at x = 1 wound inwards has a normal along -x, and the product is negative.
        aiVector3D centre = (a + b + c) / 3.0f;
        EXPECT_LT(((b - a) ^ (c - a)) * centre, 0.0f) << "face " << f << " faces outwards";
    }
}

TEST(MeshLayoutTest, SphereIsTrianglesWithoutTriangulation)
{
    // Flags of 0 ask for no processing, so the triangles checked below must already be in the
    // file.
    ImportedModel model = ImportCatalogueModel("kugelKlein.dae", 0);
    ASSERT_NE(model.scene, nullptr);
    const aiMesh* mesh = model.scene->mMeshes[0];
    EXPECT_EQ(mesh->mPrimitiveTypes, static_cast<unsigned int>(aiPrimitiveType_TRIANGLE));
    for (unsigned int v = 0; v < mesh->mNumVertices; ++v)
        EXPECT_NEAR(mesh->mVertices[v].Length(), 0.5f, 1e-4f);
}

} // namespace
} // namespace tav
