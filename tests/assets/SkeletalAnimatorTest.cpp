// Key sampling, propagation and bone matrices of SkeletalAnimator on a two-bone scene made in
// memory (no GL).
#include "assets/SkeletalAnimator.h"

#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tav
{
namespace
{

glm::mat4 ToGlm(const aiMatrix4x4& m)
{
    return glm::transpose(glm::make_mat4(&m.a1));
}

aiMatrix4x4 Translation(float x, float y, float z)
{
    aiMatrix4x4 m;
    aiMatrix4x4::Translation(aiVector3D(x, y, z), m);
    return m;
}

glm::mat4 T(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}

glm::mat4 Rz(float degrees)
{
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1));
}

void ExpectNear(const glm::mat4& actual, const glm::mat4& expected)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "column " << c << " row " << r;
}

// root
//  +- bone1   file T(0,1,0); channel: one position key (0,1,0), rotation 0..90 deg about z over
//  |   |                     keys at 0 and 2, no scaling keys
//  |   +- bone2  file T(1,0,0); channel: position (1,0,0) at 0, (3,0,0) at 2; scaling 1 at 0,
//  |   |                        2 at 1.5; no rotation keys
//  |   +- fixed  file T(0,0,7); no channel
//  +- meshNode   file T(0,0,5); mesh 0 with bones bone1, bone2 and ghost (no node)
// Animation 0 lasts 4 ticks; animation 1 lasts 0 ticks.
struct TwoBoneScene
{
    std::unique_ptr<aiScene> scene = std::make_unique<aiScene>();
    aiNode* bone1 = nullptr;
    aiNode* bone2 = nullptr;
    aiNode* fixed = nullptr;
    aiNode* meshNode = nullptr;

    TwoBoneScene()
    {
        scene->mRootNode = new aiNode("root");
        bone1 = new aiNode("bone1");
        bone1->mTransformation = Translation(0, 1, 0);
        bone2 = new aiNode("bone2");
        bone2->mTransformation = Translation(1, 0, 0);
        fixed = new aiNode("fixed");
        fixed->mTransformation = Translation(0, 0, 7);
        meshNode = new aiNode("meshNode");
        meshNode->mTransformation = Translation(0, 0, 5);
        meshNode->mNumMeshes = 1;
        meshNode->mMeshes = new unsigned int[1]{0};
        aiNode* boneChildren[] = {bone2, fixed};
        bone1->addChildren(2, boneChildren);
        aiNode* rootChildren[] = {bone1, meshNode};
        scene->mRootNode->addChildren(2, rootChildren);

        aiMesh* mesh = new aiMesh();
        mesh->mNumBones = 3;
        mesh->mBones = new aiBone*[3];
        const char* names[] = {"bone1", "bone2", "ghost"};
        const aiMatrix4x4 offsets[] = {Translation(0, -1, 0), Translation(-1, -1, 0), Translation(0, 0, -2)};
        for (int b = 0; b < 3; ++b)
        {
            mesh->mBones[b] = new aiBone();
            mesh->mBones[b]->mName = aiString(names[b]);
            mesh->mBones[b]->mOffsetMatrix = offsets[b];
        }
        scene->mNumMeshes = 1;
        scene->mMeshes = new aiMesh* [1] { mesh };

        aiAnimation* walk = new aiAnimation();
        walk->mDuration = 4.0;
        walk->mTicksPerSecond = 1.0;
        walk->mNumChannels = 2;
        walk->mChannels = new aiNodeAnim*[2];

        aiNodeAnim* c1 = new aiNodeAnim();
        c1->mNodeName = aiString("bone1");
        c1->mNumPositionKeys = 1;
        c1->mPositionKeys = new aiVectorKey[1]{aiVectorKey(0.0, aiVector3D(0, 1, 0))};
        c1->mNumRotationKeys = 2;
        c1->mRotationKeys =
            new aiQuatKey[2]{aiQuatKey(0.0, aiQuaternion(1, 0, 0, 0)),
                             aiQuatKey(2.0, aiQuaternion(aiVector3D(0, 0, 1), static_cast<float>(M_PI / 2)))};
        walk->mChannels[0] = c1;

        aiNodeAnim* c2 = new aiNodeAnim();
        c2->mNodeName = aiString("bone2");
        c2->mNumPositionKeys = 2;
        c2->mPositionKeys =
            new aiVectorKey[2]{aiVectorKey(0.0, aiVector3D(1, 0, 0)), aiVectorKey(2.0, aiVector3D(3, 0, 0))};
        c2->mNumScalingKeys = 2;
        c2->mScalingKeys =
            new aiVectorKey[2]{aiVectorKey(0.0, aiVector3D(1, 1, 1)), aiVectorKey(1.5, aiVector3D(2, 2, 2))};
        walk->mChannels[1] = c2;

        aiAnimation* still = new aiAnimation();
        still->mDuration = 0.0;
        still->mNumChannels = 0;

        scene->mNumAnimations = 2;
        scene->mAnimations = new aiAnimation* [2] { walk, still };
    }
};

glm::mat4 Global(const SkeletalAnimator& animator, const aiNode* node)
{
    return ToGlm(animator.FindGlobalTransform(node));
}

TEST(SkeletalAnimator, BuildsTheTreeWithFileTransformsAndChannels)
{
    TwoBoneScene s;
    SkeletalAnimator animator(s.scene.get(), 0);
    EXPECT_EQ(animator.GetCurrentIndex(), 0u);
    ASSERT_NE(animator.GetRoot(), nullptr);
    EXPECT_EQ(animator.GetRoot()->m_channel, -1);
    EXPECT_EQ(animator.GetRoot()->m_children[0]->m_channel, 0);
    EXPECT_EQ(animator.GetRoot()->m_children[0]->m_children[0]->m_channel, 1);
    EXPECT_EQ(Global(animator, s.fixed), T(0, 1, 7));
    EXPECT_EQ(Global(animator, s.meshNode), T(0, 0, 5));

    aiNode stranger("stranger");
    EXPECT_EQ(Global(animator, &stranger), glm::mat4(1.0f));
    EXPECT_EQ(animator.GetBoneNode(s.scene->mMeshes[0]->mBones[1]), s.bone2);
    EXPECT_EQ(animator.GetBoneNode(s.scene->mMeshes[0]->mBones[2]), nullptr);
}

TEST(SkeletalAnimator, SamplesKeysWithLerpSlerpAndSteppedScaling)
{
    TwoBoneScene s;
    SkeletalAnimator animator(s.scene.get(), 0);

    // Half-way through both rotation and position keys: 45 degrees, x = 2.
    animator.Evaluate(1.0, 1.0);
    ExpectNear(Global(animator, s.bone1), T(0, 1, 0) * Rz(45));
    ExpectNear(Global(animator, s.bone2), T(0, 1, 0) * Rz(45) * T(2, 0, 0));

    // The one position key of bone1 holds at every time; scaling steps at its key.
    for (double t : {0.0, 0.5, 1.4, 1.5, 3.9})
    {
        SCOPED_TRACE(t);
        SkeletalAnimator fresh(s.scene.get(), 0);
        fresh.Evaluate(t, 1.0);
        const glm::mat4 bone1 = Global(fresh, s.bone1);
        EXPECT_NEAR(bone1[3][0], 0.0f, 1e-6f);
        EXPECT_NEAR(bone1[3][1], 1.0f, 1e-6f);
        const float scale = t >= 1.5 ? 2.0f : 1.0f;
        EXPECT_NEAR(glm::length(glm::vec3(ToGlm(fresh.GetTransforms()[1])[0])), scale, 1e-5f);
    }

    // Past the last key the keys interpolate towards the first one across the wrap: at 3 the
    // position is half-way from (3,0,0) back to (1,0,0), the rotation half-way from 90 to 0.
    animator.Evaluate(3.0, 1.0);
    ExpectNear(Global(animator, s.bone1), T(0, 1, 0) * Rz(45));
    EXPECT_NEAR(ToGlm(animator.GetTransforms()[1])[3][0], 2.0f, 1e-5f);
}

TEST(SkeletalAnimator, RateScalesTimeAndZeroMeansTwenty)
{
    TwoBoneScene s;
    SkeletalAnimator a(s.scene.get(), 0), b(s.scene.get(), 0);
    a.Evaluate(0.5, 2.0);
    b.Evaluate(1.0, 1.0);
    ExpectNear(Global(a, s.bone2), Global(b, s.bone2));
    a.Evaluate(0.05, 0.0); // 1 tick at 20 ticks per second
    ExpectNear(Global(a, s.bone2), Global(b, s.bone2));
}

TEST(SkeletalAnimator, WrappingPastTheDurationEqualsAFreshSample)
{
    TwoBoneScene s;
    SkeletalAnimator wrapped(s.scene.get(), 0);
    wrapped.Evaluate(0.0, 1.0);
    wrapped.Evaluate(3.5, 1.0);
    wrapped.Evaluate(4.75, 1.0); // wraps to 0.75, behind the cached keys
    EXPECT_DOUBLE_EQ(wrapped.GetLastTime(), 0.75);

    SkeletalAnimator fresh(s.scene.get(), 0);
    fresh.Evaluate(0.75, 1.0);
    for (const aiNode* node : {s.bone1, s.bone2, s.fixed})
        ExpectNear(Global(wrapped, node), Global(fresh, node));
}

TEST(SkeletalAnimator, NodeWithoutChannelKeepsItsFileTransform)
{
    TwoBoneScene s;
    SkeletalAnimator animator(s.scene.get(), 0);
    animator.Evaluate(2.0, 1.0);
    // fixed follows its animated parent with its own file transform.
    ExpectNear(Global(animator, s.fixed), T(0, 1, 0) * Rz(90) * T(0, 0, 7));
    ExpectNear(Global(animator, s.meshNode), T(0, 0, 5));
}

TEST(SkeletalAnimator, BoneMatricesOfAKnownPose)
{
    TwoBoneScene s;
    SkeletalAnimator animator(s.scene.get(), 0);
    animator.Evaluate(1.0, 1.0);
    const std::vector<aiMatrix4x4>& bones = animator.ComputeBoneMatrices(s.meshNode, 0);
    ASSERT_EQ(bones.size(), 3u);
    const glm::mat4 inverseMesh = glm::inverse(T(0, 0, 5));
    const glm::mat4 bone1 = T(0, 1, 0) * Rz(45);
    ExpectNear(ToGlm(bones[0]), inverseMesh * bone1 * T(0, -1, 0));
    ExpectNear(ToGlm(bones[1]), inverseMesh * bone1 * T(2, 0, 0) * T(-1, -1, 0));
    // A bone whose name no node has uses the identity for its global part.
    ExpectNear(ToGlm(bones[2]), inverseMesh * T(0, 0, -2));
}

TEST(SkeletalAnimator, InvalidSlotAnswersIdentitiesNotChannelMatrices)
{
    TwoBoneScene s;
    SkeletalAnimator animator(s.scene.get(), 0);
    animator.Evaluate(1.0, 1.0);
    ASSERT_EQ(animator.GetTransforms().size(), 2u);
    const std::vector<aiMatrix4x4>& list = animator.ComputeBoneMatrices(s.meshNode, 1);
    ASSERT_EQ(list.size(), 2u);
    for (const aiMatrix4x4& m : list)
        EXPECT_TRUE(m.IsIdentity());
    EXPECT_TRUE(animator.ComputeBoneMatrices(s.bone1, 0)[0].IsIdentity());
}

TEST(SkeletalAnimator, ZeroDurationAndSelection)
{
    TwoBoneScene s;
    SkeletalAnimator still(s.scene.get(), 1);
    EXPECT_EQ(still.GetCurrentIndex(), 1u);
    still.Evaluate(1.0, 1.0);
    EXPECT_TRUE(still.GetTransforms().empty());
    EXPECT_EQ(Global(still, s.bone2), T(1, 1, 0));

    // An index out of range selects animation 0.
    still.SelectAnimation(7);
    EXPECT_EQ(still.GetCurrentIndex(), 0u);
    EXPECT_EQ(still.GetCurrentAnimation(), s.scene->mAnimations[0]);
    still.Evaluate(2.0, 1.0);
    // bone2 at (3,0,0) turned by bone1's 90 degrees and moved by its (0,1,0).
    EXPECT_NEAR(glm::distance(glm::vec3(Global(still, s.bone2)[3]), glm::vec3(0, 4, 0)), 0.0f, 1e-5f);
}

} // namespace
} // namespace tav
