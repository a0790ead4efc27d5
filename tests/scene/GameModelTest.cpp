/*
 * Checks models placed in the scene: their mesh children, bone matrices, clip timing and the
 * vertices that follow bones. LoadFixture writes a small skinned model to a temporary directory,
 * loads it and may register a clip, then GameModel::Create places it. SetClipTime and Animate
 * write the pose into each mesh's bone matrices, which GameVertex reads and AnimateNTimesMotion
 * drives over time. Unless a test changes the fixture, joint J1 slides 6 units along +X in 3
 * seconds, so an expected offset is clip seconds times 2. Each placement is released with
 * GameModel::Delete.
 */
#include "scene/GameModel.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/GameMesh.h"
#include "scene/GameVertex.h"

#include "assets/Model.h"
#include "assets/SkeletalAnimator.h"
#include "engine/FourCC.h"
#include "engine/LogCapture.h"
#include "tests/scene/SceneTestUtils.h"
#include "tests/scene/SkinnedFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <limits>

namespace tav
{
namespace
{

using test::MatNear;
using test::SkinnedFixture;
using test::VecNear;

// A clip is found by this packed four-character code, not by a string.
const AnimationClipId CLIP = MakeFourCC("full");

// Builds a frame at the given time. The delta is the same for each frame, however far apart the
// times are, so the expected poses follow from elapsed alone.
GameTime At(double elapsed)
{
    GameTime t;
    t.elapsed = elapsed;
    t.previousElapsed = elapsed;
    t.now = elapsed;
    t.delta = 1.0 / 60.0;
    return t;
}

/// Loads a fixture model; with a clip, registers the whole animation as CLIP.
std::shared_ptr<Model> LoadFixture(const SkinnedFixture& fixture, const std::string& name, bool withClip)
{
    std::string path = fixture.Write(MakeTempDir("scene-model"), name);
    std::shared_ptr<Model> model = Model::Load(path, glm::mat4(1.0f), MOLF_triangulate);
    // The clip runs over the fixture's full duration. A failed load is passed on as null for the
    // caller's ASSERT to report.
    if (model && withClip)
        model->AddAnimationClip(CLIP, 0, 0.0, fixture.duration, 0.0);
    return model;
}

// Finds the index of a named bone in the mesh's bone list, or -1. The same index selects the
// bone's matrix in m_boneMatrices. Tests look it up because the importer's order need not follow
// the joint numbers.
int BoneSlot(const aiMesh* mesh, const char* name)
{
    for (uint32_t b = 0; b < mesh->mNumBones; ++b)
        if (std::strcmp(mesh->mBones[b]->mName.C_Str(), name) == 0)
            return static_cast<int>(b);
    return -1;
}

glm::mat4 Translation(const glm::vec3& t)
{
    return glm::translate(glm::mat4(1.0f), t);
}

// Adds nothing to GLTest; it only gives these tests a suite name of their own.
class GameModelTest : public GLTest
{
};

TEST_F(GameModelTest, CreateMakesOneMeshChildPerMeshInOrder)
{
    SkinnedFixture fixture;
    fixture.jointCount = 3;
    fixture.animatedJoint = 2;
    fixture.splitMeshes = true;
    std::shared_ptr<Model> model = LoadFixture(fixture, "three.dae", false);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetMeshCount(), 3u);

    // Both kinds of placement are made from one loaded model, so the second also shows that
    // deleting the first left the model intact.
    for (bool copy : {false, true})
    {
        GameModel* placed = GameModel::Create(model, copy);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetType(), GameObjectType_Model);
        ASSERT_EQ(placed->GetChildren().size(), 3u);
        for (uint32_t i = 0; i < 3; ++i)
        {
            GameMesh* mesh = placed->GetGameMesh(i);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->GetType(), GameObjectType_Mesh);
            EXPECT_EQ(mesh->m_meshIndex, static_cast<int32_t>(i));
            EXPECT_EQ(mesh->GetParent(), placed);
            // The mesh reaches its placement both as its parent and through GetGameModel, and the
            // two must agree.
            EXPECT_EQ(mesh->GetGameModel(), placed);
            EXPECT_EQ(placed->GetChildren()[i], mesh);
            EXPECT_FALSE(mesh->HasBoneMatrices()) << "a model without clips has no bone matrices";
            const std::shared_ptr<Material>& own = model->GetMeshEntry(i).m_material;
            if (copy)
            {
                // A copy has a material object of its own, so it can be changed for one placement,
                // but it still shares the texture. Without copying, the mesh points at the model's
                // own material.
                EXPECT_NE(mesh->m_material, own);
                EXPECT_EQ(mesh->m_material->m_diffuseTexture, own->m_diffuseTexture);
            }
            else
            {
                EXPECT_EQ(mesh->m_material, own);
            }
        }
        // An index one past the last mesh gives null.
        EXPECT_EQ(placed->GetGameMesh(3), nullptr);
        EXPECT_EQ(placed->GetGameMeshes(), placed->m_gameMeshes);
        // Delete takes the pointer by reference and clears it, so the caller keeps no dangling
        // pointer.
        GameModel::Delete(placed);
        EXPECT_EQ(placed, nullptr);
    }
    GameModel* none = nullptr;
    GameModel::Delete(none); // null does nothing
}

TEST_F(GameModelTest, CreateWithoutModelGivesAnEmptyPlacement)
{
    // The capture has to exist before Create, whose error message it counts.
    LogCapture log;
    GameModel* placed = GameModel::Create(nullptr, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->GetChildren().empty());
    EXPECT_EQ(log.Count(LOG_ERROR), 1u);
    // A placement without a model must still accept clip calls: Animate does nothing harmful and
    // the duration is -1, the same answer as for an unknown clip. Their messages are not counted,
    // as the count was taken above.
    placed->Animate(CLIP, 1.0, At(1.0));
    EXPECT_EQ(placed->GetClipDuration(CLIP), -1.0);
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, AnimatedModelGetsSixtyIdentityBoneMatricesPerMesh)
{
    SkinnedFixture fixture;
    fixture.jointCount = 3;
    fixture.splitMeshes = true;
    std::shared_ptr<Model> model = LoadFixture(fixture, "three-animated.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    for (GameMesh* mesh : placed->GetGameMeshes())
    {
        ASSERT_TRUE(mesh->HasBoneMatrices());
        // The array has 60 entries although the fixture has only three joints. Identity means that
        // the mesh stands in its bind pose until a clip poses it.
        ASSERT_EQ(mesh->m_boneMatrices.size(), 60u);
        for (const glm::mat4& m : mesh->m_boneMatrices)
            EXPECT_TRUE(MatNear(m, glm::mat4(1.0f)));
    }
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, ClipDurationAndUnknownClips)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "two.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    EXPECT_DOUBLE_EQ(placed->GetClipDuration(CLIP), 3.0);

    // Started after the valid query, so the log holds just the three calls below, one line for
    // each.
    LogCapture log;
    EXPECT_EQ(placed->GetClipDuration(MakeFourCC("nope")), -1.0);
    placed->Animate(MakeFourCC("nope"), 1.0, At(1.0));
    placed->SetClipTime(MakeFourCC("nope"), 1.0);
    ASSERT_EQ(log.Lines().size(), 3u);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line, "ERROR:   Animation clip with name [nope] not found");
    // The failed calls must not have touched the pose.
    for (const glm::mat4& m : placed->GetGameMesh(0)->m_boneMatrices)
        EXPECT_TRUE(MatNear(m, glm::mat4(1.0f)));
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, PosedBoneMatricesAreColumnMajorTranslations)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "pose.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    const aiMesh* mesh = model->GetScene()->mMeshes[0];
    int j0 = BoneSlot(mesh, "J0");
    int j1 = BoneSlot(mesh, "J1");
    ASSERT_GE(j0, 0);
    ASSERT_GE(j1, 0);

    // 1.5 seconds into the clip J1 has moved half of its 6 units.
    placed->SetClipTime(CLIP, 1.5);
    const glm::mat4& moved = placed->GetGameMesh(0)->m_boneMatrices[j1];
    // GLM keeps the translation in column 3; a wrong transpose would put it in row 3.
    EXPECT_TRUE(MatNear(moved, Translation({3.0f, 0.0f, 0.0f}), 1e-4f));
    // J0 is not animated, so it must stay put while its neighbour moves.
    EXPECT_TRUE(MatNear(placed->GetGameMesh(0)->m_boneMatrices[j0], glm::mat4(1.0f), 1e-5f));
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, AnimateLoopsFromAnimationStartInBothDirections)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "loop.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    int j1 = BoneSlot(model->GetScene()->mMeshes[0], "J1");
    ASSERT_GE(j1, 0);
    // Clip time is (elapsed - start) times speed, wrapped into the clip's length. At 19.25 that is
    // -1.5, which must wrap up to 1.5 and not stay negative.
    placed->m_animationStart = 20.0;
    // Speed 2 on a 3 s clip: 0.75 s and -0.75 s after the start both land 1.5 s into the clip,
    // and 2.25 s lands at 1.5 s too (4.5 wrapped by 3).
    for (double elapsed : {20.75, 19.25, 22.25})
    {
        // All three times lead to the same pose, so without this reset an Animate that did nothing
        // would pass on the previous round's result.
        placed->SetClipTime(CLIP, 0.0);
        placed->Animate(CLIP, 2.0, At(elapsed));
        EXPECT_TRUE(MatNear(placed->GetGameMesh(0)->m_boneMatrices[j1], Translation({3.0f, 0.0f, 0.0f}), 1e-4f))
            << elapsed;
    }
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, GameVertexFollowsATranslatedBone)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "vertex.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    placed->SetPosition({0.0f, 0.0f, 10.0f});
    GameMesh* mesh = placed->GetGameMesh(0);

    // These objects live on the stack but are linked under the mesh, so deleting the placement may
    // unlink them but must not free them.
    GameVertex onJ1(mesh, 3);    // corner 0 of triangle 1, fully on J1, at (2, 0, 0)
    GameVertex blended(mesh, 0); // half on J0, half on J1, at (0, 0, 0)
    EXPECT_EQ(onJ1.GetType(), GameObjectType_Vertex);
    EXPECT_EQ(onJ1.GetParent(), mesh);
    GameObject rider; // one unit in front of the vertex, along its normal
    AttachGameObject(&onJ1, &rider);
    // Local -Z is ahead. The vertex looks along its normal, +Z in the world, so the rider ends up
    // at z 11, one unit beyond the vertex.
    rider.SetPosition({0.0f, 0.0f, -1.0f});

    EXPECT_TRUE(VecNear(onJ1.GetWorldPosition(), {2.0f, 0.0f, 10.0f}));
    placed->SetClipTime(CLIP, 1.5);
    // The vertex's own x of 2 plus the bone's 3, with z still coming from the placement.
    EXPECT_TRUE(VecNear(onJ1.GetWorldPosition(), {5.0f, 0.0f, 10.0f}, 1e-4f));
    EXPECT_TRUE(VecNear(onJ1.GetLookDirection(), {0.0f, 0.0f, 1.0f}, 1e-5f)) << "looks along the normal";
    EXPECT_TRUE(VecNear(rider.GetWorldPosition(), {5.0f, 0.0f, 11.0f}, 1e-4f));
    // Half of J0's offset 0 and half of J1's 3 make 1.5.
    EXPECT_TRUE(VecNear(blended.GetWorldPosition(), {1.5f, 0.0f, 10.0f}, 1e-4f));
    // The mesh's own vertex query stays unskinned.
    EXPECT_TRUE(VecNear(mesh->GetVertexWorldPosition(3), {2.0f, 0.0f, 10.0f}));

    placed->SetClipTime(CLIP, 2.25);
    // 2.25 seconds give an offset of 4.5, added to 2.
    EXPECT_TRUE(VecNear(onJ1.GetWorldPosition(), {6.5f, 0.0f, 10.0f}, 1e-4f));
    GameModel::Delete(placed);
    // The vertex outlived its mesh: it is unlinked and falls back to its bind pose.
    EXPECT_EQ(onJ1.GetParent(), nullptr);
    // With no parent left, the placement's z of 10 is gone as well as the bone's offset.
    EXPECT_TRUE(VecNear(onJ1.GetWorldPosition(), {2.0f, 0.0f, 0.0f}));
}

TEST_F(GameModelTest, GameVertexTurnsWithTheWeightBlendedNormal)
{
    SkinnedFixture fixture;
    // J1 now only turns, 90 degrees over the 3 seconds, so position and normal can be checked for
    // rotation alone.
    fixture.endTranslation = glm::vec3(0.0f);
    fixture.endYawDegrees = 90.0f;
    std::shared_ptr<Model> model = LoadFixture(fixture, "turn.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    GameVertex onJ1(placed->GetGameMesh(0), 3);    // (2, 0, 0), fully on J1
    GameVertex blended(placed->GetGameMesh(0), 0); // the origin, half on J0 and half on J1

    placed->SetClipTime(CLIP, 1.5); // J1 turned 45 degrees about +Y
    const float h = std::sqrt(0.5f);
    // Turning (2, 0, 0) by 45 degrees about +Y swings it towards -Z, and the +Z normal towards +X.
    EXPECT_TRUE(VecNear(onJ1.GetWorldPosition(), {2.0f * h, 0.0f, -2.0f * h}, 1e-4f));
    EXPECT_TRUE(VecNear(onJ1.GetLookDirection(), {h, 0.0f, h}, 1e-4f));
    // Half of the unturned +Z normal plus half of the turned one: 22.5 degrees.
    const float a = glm::radians(22.5f);
    EXPECT_TRUE(VecNear(blended.GetWorldPosition(), {0.0f, 0.0f, 0.0f}, 1e-5f));
    // The average of the two normals is only about 0.92 long, so it has to be normalized again
    // before it can serve as a direction.
    EXPECT_TRUE(VecNear(blended.GetLookDirection(), {std::sin(a), 0.0f, std::cos(a)}, 1e-4f));
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, GameVertexOnAModelWithoutClipsKeepsItsBindPose)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "static.dae", false);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    placed->SetPosition({1.0f, 1.0f, 1.0f});
    // Without a clip the mesh has no bone matrices, so the position is just the vertex plus the
    // placement: (3, 0, 0) + (1, 1, 1).
    GameVertex vertex(placed->GetGameMesh(0), 4); // (3, 0, 0)
    EXPECT_TRUE(VecNear(vertex.GetWorldPosition(), {4.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(VecNear(vertex.GetLookDirection(), {0.0f, 0.0f, 1.0f}, 1e-5f));
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, SeventyBonesStoreTheFirstSixty)
{
    SkinnedFixture fixture;
    fixture.jointCount = 70;
    fixture.animatedJoint = 5;
    std::shared_ptr<Model> model = LoadFixture(fixture, "seventy.dae", true);
    ASSERT_TRUE(model);
    const aiScene* scene = model->GetScene();
    const aiMesh* mesh = scene->mMeshes[0];
    // Makes sure the import kept all 70 bones; with fewer, the limit of 60 would not be put to the
    // test.
    ASSERT_EQ(mesh->mNumBones, 70u);
    GameModel* placed = GameModel::Create(model, false);
    placed->SetClipTime(CLIP, 1.5);

    GameMesh* gameMesh = placed->GetGameMesh(0);
    ASSERT_EQ(gameMesh->m_boneMatrices.size(), 60u);
    int moved = BoneSlot(mesh, "J5");
    ASSERT_GE(moved, 0);
    // The moving joint must be among the stored bones, or the check of its matrix below would read
    // past the array.
    ASSERT_LT(moved, 60);
    // Every stored matrix is the evaluator's matrix, the same mathematical matrix in GLM's layout.
    SkeletalAnimator* evaluator = model->FindAnimationClip(CLIP)->m_evaluator;
    const aiNode* meshNode = scene->mRootNode->FindNode("skinned");
    ASSERT_NE(meshNode, nullptr);
    // The call takes no time, so it answers for the moment that SetClipTime set on this same
    // evaluator.
    std::vector<aiMatrix4x4> list = evaluator->ComputeBoneMatrices(meshNode, 0);
    ASSERT_EQ(list.size(), 70u);
    // Assimp indexes row first and GLM column first, hence the swapped r and c.
    for (int j = 0; j < 60; ++j)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_FLOAT_EQ(gameMesh->m_boneMatrices[j][c][r], list[j][r][c]) << "bone " << j;
    EXPECT_TRUE(MatNear(gameMesh->m_boneMatrices[moved], Translation({3.0f, 0.0f, 0.0f}), 1e-4f));

    // A vertex on a bone beyond the 60th keeps its bind pose rather than reading past the array.
    int late = BoneSlot(mesh, "J65");
    ASSERT_GE(late, 60);
    // Triangles stand 2 units apart, so the first corner of triangle 65 is at x 130 in the bind
    // pose.
    GameVertex beyond(gameMesh, 3 * 65);
    EXPECT_TRUE(VecNear(beyond.GetWorldPosition(), {130.0f, 0.0f, 0.0f}));
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, AnimateNTimesMotionEndsAndHoldsTheLastPose)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "ntimes.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    int j1 = BoneSlot(model->GetScene()->mMeshes[0], "J1");
    ASSERT_GE(j1, 0);
    // Fetched once and read after each update, as the poses are written into the same array.
    const glm::mat4* bones = placed->GetGameMesh(0)->GetBoneMatrices();

    AnimateNTimesMotion motion(placed, CLIP, 1, 10.0, 2.0f);
    // One pass of 3 seconds at speed 2 takes 1.5 seconds from the start at 10.
    EXPECT_DOUBLE_EQ(motion.m_endTime, 11.5);
    motion.Update(At(9.0));
    EXPECT_EQ(motion.GetState(At(9.0)), MotionState_Waiting);

    // The first frame after the start counts from the start itself.
    motion.Update(At(10.25));
    EXPECT_EQ(motion.GetState(At(10.25)), MotionState_Running);
    EXPECT_DOUBLE_EQ(placed->m_animationStart, 10.0);
    // A quarter second at speed 2 is 0.5 seconds of clip, hence 1 unit. Counting from the first
    // update instead would leave the bone at 0.
    EXPECT_TRUE(MatNear(bones[j1], Translation({1.0f, 0.0f, 0.0f}), 1e-4f));
    motion.Update(At(11.0));
    EXPECT_TRUE(MatNear(bones[j1], Translation({4.0f, 0.0f, 0.0f}), 1e-4f));

    // Whatever the last frame inside the window was, the clip ends fully played.
    motion.Update(At(11.6));
    EXPECT_EQ(motion.GetState(At(11.6)), MotionState_Finished);
    EXPECT_TRUE(MatNear(bones[j1], Translation({6.0f, 0.0f, 0.0f}), 1e-4f));
    // Moves the pose away by hand, so that a motion still at work would be noticed at the next
    // update.
    placed->SetClipTime(CLIP, 0.0);
    motion.Update(At(12.0));
    EXPECT_TRUE(MatNear(bones[j1], glm::mat4(1.0f), 1e-4f)) << "a finished motion no longer animates";

    AnimateNTimesMotion atStart(placed, CLIP, 2, 10.0, 1.0f);
    EXPECT_DOUBLE_EQ(atStart.m_endTime, 16.0);
    // Leaves a pose other than the first, so the identity expected below can only come from the
    // motion's own update.
    placed->SetClipTime(CLIP, 1.0);
    atStart.Update(At(10.0));
    EXPECT_TRUE(MatNear(bones[j1], glm::mat4(1.0f), 1e-4f)) << "evaluated at the clip's own start";
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, AnimateNTimesMotionAtSpeedZeroEndsWhereItStarts)
{
    SkinnedFixture fixture;
    std::shared_ptr<Model> model = LoadFixture(fixture, "frozen.dae", true);
    ASSERT_TRUE(model);
    GameModel* placed = GameModel::Create(model, false);
    int j1 = BoneSlot(model->GetScene()->mMeshes[0], "J1");
    ASSERT_GE(j1, 0);
    const glm::mat4* bones = placed->GetGameMesh(0)->GetBoneMatrices();

    // Speed 0 would never reach the end of the clip, and an infinite speed gives no usable clip
    // time; both take the same way out.
    for (float speed : {0.0f, std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(speed);
        // A new capture per speed, so that one warning is expected in each round.
        LogCapture log;
        AnimateNTimesMotion motion(placed, CLIP, 3, 10.0, speed);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_NE(log.Lines()[0].find("WARNING: AnimateNTimesMotion - clip 'full' cannot be played at speed"),
                  std::string::npos)
            << log.Lines()[0];
        // Without a finite end the motion would run for ever.
        EXPECT_DOUBLE_EQ(motion.m_endTime, 10.0);
        motion.Update(At(10.25));
        // The end time equals the start, yet the first update past it still counts as running. The
        // motion finishes on the next one, so even a motion without length is seen running for a
        // frame.
        EXPECT_EQ(motion.GetState(At(10.25)), MotionState_Running);
        motion.Update(At(10.5));
        EXPECT_EQ(motion.GetState(At(10.5)), MotionState_Finished);
        EXPECT_TRUE(MatNear(bones[j1], Translation({6.0f, 0.0f, 0.0f}), 1e-4f)) << "the clip's last pose";
    }
    GameModel::Delete(placed);
}

TEST_F(GameModelTest, ZeroLengthClipDoesNothing)
{
    SkinnedFixture fixture;
    // Loaded without the usual clip, so the zero-length one is the model's only clip.
    std::shared_ptr<Model> model = LoadFixture(fixture, "still.dae", false);
    ASSERT_TRUE(model);
    const AnimationClipId still = MakeFourCC("stil");
    // Start and end are both 1.5, which registers successfully with a duration of 0.
    ASSERT_TRUE(model->AddAnimationClip(still, 0, 1.5, 1.5, 0.0));
    GameModel* placed = GameModel::Create(model, false);
    EXPECT_DOUBLE_EQ(placed->GetClipDuration(still), 0.0);
    placed->Animate(still, 1.0, At(2.0));
    AnimateNTimesMotion motion(placed, still, 3, 1.0, 1.0f);
    // Three passes of no length end where they start.
    EXPECT_DOUBLE_EQ(motion.m_endTime, 1.0);
    // Times before, at and after the start take the motion through its states.
    for (double t : {0.5, 1.0, 2.0, 3.0})
        motion.Update(At(t));
    EXPECT_EQ(motion.GetState(At(3.0)), MotionState_Finished);
    // Wrapping by a length of 0 has no valid result, so the matrices must be left at identity, not
    // filled from such a time.
    for (const glm::mat4& m : placed->GetGameMesh(0)->m_boneMatrices)
        EXPECT_TRUE(MatNear(m, glm::mat4(1.0f)));
    GameModel::Delete(placed);
}

} // namespace
} // namespace tav
