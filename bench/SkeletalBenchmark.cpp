// Key sampling with propagation, and the bone matrices of one mesh, for a skeleton made in
// memory the size of the walking figure's (up to 60 bones per mesh, 30 keys per channel).
#include "assets/SkeletalAnimator.h"

#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

// Must stay at least 2, because the key times are divided by KEYS - 1.
constexpr unsigned KEYS = 30;
// About 6.29 seconds; the animation below runs at one tick per second, so the same number serves
// as its length in ticks.
constexpr double DURATION = 151.0 / 24.0;

// root -> meshNode (one mesh with every bone) and a chain of bones, every bone animated with
// position, rotation and scaling keys spread over the duration.
struct ChainScene
{
    // Owns everything the constructor allocates with new: the aiScene destructor frees the nodes,
    // meshes and animations hung into it.
    std::unique_ptr<aiScene> scene = std::make_unique<aiScene>();
    aiNode* meshNode = nullptr;

    explicit ChainScene(unsigned bones)
    {
        scene->mRootNode = new aiNode("root");
        meshNode = new aiNode("meshNode");
        meshNode->mNumMeshes = 1;
        // Index 0 points into scene->mMeshes, which gets its single entry at the end of the
        // constructor.
        meshNode->mMeshes = new unsigned int[1]{0};
        aiNode* rootChildren[] = {meshNode};
        // addChildren copies the pointers and sets the parent, so a local array is enough here and
        // in the bone loop.
        scene->mRootNode->addChildren(1, rootChildren);

        aiMesh* mesh = new aiMesh();
        mesh->mNumBones = bones;
        mesh->mBones = new aiBone*[bones];

        aiAnimation* animation = new aiAnimation();
        animation->mDuration = DURATION;
        animation->mTicksPerSecond = 1.0;
        animation->mNumChannels = bones;
        animation->mChannels = new aiNodeAnim*[bones];

        aiNode* parent = scene->mRootNode;
        for (unsigned b = 0; b < bones; ++b)
        {
            const std::string name = "bone" + std::to_string(b);
            aiNode* node = new aiNode(name);
            // Each bone sits 0.1 above its parent, so at rest bone b stands at height 0.1 * (b +
            // 1).
            aiMatrix4x4::Translation(aiVector3D(0.0f, 0.1f, 0.0f), node->mTransformation);
            aiNode* children[] = {node};
            parent->addChildren(1, children);
            parent = node;

            mesh->mBones[b] = new aiBone();
            mesh->mBones[b]->mName = aiString(name);
            // The inverse of the bone's rest position. Bone 2 rests at 0.3 and gets an offset of
            // -0.3, so in the rest pose both cancel out.
            aiMatrix4x4::Translation(aiVector3D(0.0f, -0.1f * static_cast<float>(b + 1), 0.0f),
                                     mesh->mBones[b]->mOffsetMatrix);

            aiNodeAnim* channel = new aiNodeAnim();
            channel->mNodeName = aiString(name);
            channel->mNumPositionKeys = KEYS;
            channel->mPositionKeys = new aiVectorKey[KEYS];
            channel->mNumRotationKeys = KEYS;
            channel->mRotationKeys = new aiQuatKey[KEYS];
            channel->mNumScalingKeys = KEYS;
            channel->mScalingKeys = new aiVectorKey[KEYS];
            for (unsigned k = 0; k < KEYS; ++k)
            {
                // The first key falls on 0 and the last on DURATION exactly; with 30 keys they lie
                // about 0.217 s apart. DURATION is a double, so no integer division takes place.
                const double t = DURATION * k / (KEYS - 1);
                // Swings within 0.3 radians either way; adding b shifts the phase, so neighbouring
                // bones turn differently at the same time.
                const float angle = 0.3f * std::sin(static_cast<float>(k + b));
                channel->mPositionKeys[k] = aiVectorKey(t, aiVector3D(0.0f, 0.1f, 0.01f * k));
                channel->mRotationKeys[k] = aiQuatKey(t, aiQuaternion(aiVector3D(0, 0, 1), angle));
                channel->mScalingKeys[k] = aiVectorKey(t, aiVector3D(1.0f, 1.0f, 1.0f));
            }
            animation->mChannels[b] = channel;
        }
        // The counts must match the arrays, since the scene's destructor walks them when it frees
        // the contents.
        scene->mNumMeshes = 1;
        scene->mMeshes = new aiMesh* [1] { mesh };
        scene->mNumAnimations = 1;
        scene->mAnimations = new aiAnimation* [1] { animation };
    }
};

void BM_SkeletalEvaluate(benchmark::State& state)
{
    // Declared before the animator, which is built on its raw scene pointer, so the scene is
    // destroyed after it.
    ChainScene chain(static_cast<unsigned>(state.range(0)));
    tav::SkeletalAnimator animator(chain.scene.get(), 0);
    double time = 0.0;
    for (auto _ : state)
    {
        // A step of one 60 Hz frame makes each iteration sample a new time.
        time += 1.0 / 60.0;
        animator.Evaluate(time, 1.0);
        benchmark::DoNotOptimize(animator.GetTransforms().data());
    }
}
BENCHMARK(BM_SkeletalEvaluate)->Arg(20)->Arg(60);

void BM_SkeletalBoneMatrices(benchmark::State& state)
{
    ChainScene chain(static_cast<unsigned>(state.range(0)));
    tav::SkeletalAnimator animator(chain.scene.get(), 0);
    // Sampled once outside the loop, so the matrices come from a real pose while the timing covers
    // the matrix step alone.
    animator.Evaluate(1.0, 1.0);
    for (auto _ : state)
    {
        const auto& matrices = animator.ComputeBoneMatrices(chain.meshNode, 0);
        benchmark::DoNotOptimize(matrices.data());
    }
}
BENCHMARK(BM_SkeletalBoneMatrices)->Arg(20)->Arg(60);

// One skinned mesh per frame: sample, then its bone matrices.
void BM_SkeletalFrame(benchmark::State& state)
{
    ChainScene chain(static_cast<unsigned>(state.range(0)));
    tav::SkeletalAnimator animator(chain.scene.get(), 0);
    double time = 0.0;
    for (auto _ : state)
    {
        time += 1.0 / 60.0;
        animator.Evaluate(time, 1.0);
        const auto& matrices = animator.ComputeBoneMatrices(chain.meshNode, 0);
        benchmark::DoNotOptimize(matrices.data());
    }
}
BENCHMARK(BM_SkeletalFrame)->Arg(60);

} // namespace
