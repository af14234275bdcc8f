// The cached world pose against one composed from the local poses up the chain, after the writes
// and reparentings that can leave a cache stale.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// The pose worked out the slow way, from local matrices alone, so it cannot share a mistake with
// the cache. Each parent is multiplied in on the left: a grandchild gives root * child *
// grandchild.
Mat4 composed(const GameObject& g) {
    Mat4 m = g.transform().localMatrix();
    for (const GameObject* p = g.parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

void expectMatches(const GameObject& g) {
    SCOPED_TRACE(g.path());
    const Mat4 want = composed(g);
    const Mat4& got = g.transform().localToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f);
    // Column 3 of the matrix is the translation, which the position must equal.
    const Vec3 pos = g.transform().position();
    EXPECT_NEAR(pos.x, want[3].x, 1e-4f);
    EXPECT_NEAR(pos.y, want[3].y, 1e-4f);
    EXPECT_NEAR(pos.z, want[3].z, 1e-4f);
    // A local point sent out by the composed matrix must come back through the transform's own
    // inverse. The fourth component of 1 lets the translation take part; the tolerance is wider
    // because the rounding of two transforms adds up.
    const Vec3 back = g.transform().inverseTransformPoint(Vec3(want * Vec4(1, 2, 3, 1)));
    EXPECT_NEAR(back.x, 1, 1e-3f);
    EXPECT_NEAR(back.y, 2, 1e-3f);
    EXPECT_NEAR(back.z, 3, 1e-3f);
}

struct Chain : ::testing::Test {
    Engine engine;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
    GameObject* sibling = nullptr;
    void SetUp() override {
        Log::setEcho(false);
        root = engine.createObject("Root");
        child = engine.createObject("Child", root);
        grandchild = engine.createObject("Grandchild", child);
        sibling = engine.createObject("Sibling");
        // The child's quarter turn about y takes the grandchild's +z onto +x, so the grandchild
        // stands at (10 + 3, 2, 0) in the world. Sibling has no parent and is the one that must
        // not move.
        root->transform().setLocalPosition({10, 0, 0});
        child->transform().setLocalPosition({0, 2, 0});
        child->transform().setLocalEulerAngles({0, 90, 0});
        grandchild->transform().setLocalPosition({0, 0, 3});
    }
};

TEST_F(Chain, DescendantsReadAfterAParentWriteSeeTheNewPose) {
    expectMatches(*grandchild);  // caches filled
    const uint64_t before = grandchild->transform().version();
    const uint64_t siblingBefore = sibling->transform().version();

    root->transform().setLocalPosition({-4, 1, 7});
    root->transform().setLocalEulerAngles({30, 45, 0});
    EXPECT_NE(grandchild->transform().version(), before);
    EXPECT_EQ(sibling->transform().version(), siblingBefore) << "an unrelated object did not move";
    for (GameObject* g : {root, child, grandchild}) expectMatches(*g);

    // Two parent writes with nothing read in between: the second must reach the grandchild too.
    const uint64_t seen = grandchild->transform().version();
    child->transform().setLocalPosition({0, 5, 0});
    root->transform().setLocalEulerAngles({0, 0, 0});
    root->transform().setLocalPosition({100, 0, 0});
    root->transform().setLocalPosition({200, 0, 0});
    EXPECT_NE(grandchild->transform().version(), seen);
    expectMatches(*grandchild);
    // 200 from the last root write plus the 3 that the child's turn lays along x; the write before
    // it would give 103.
    EXPECT_NEAR(grandchild->transform().position().x, 203, 1e-4f);
}

TEST_F(Chain, AVersionStoredAfterAnOwnWriteStillSeesALaterParentMove) {
    // The physics step writes a body's pose and stores the version without reading the pose.
    child->transform().setPosition({1, 1, 1});
    // No pose is read between the child's own write and the root's move, so the version has to
    // notice the move even if the cached pose was already out of date.
    const uint64_t stored = child->transform().version();
    EXPECT_EQ(child->transform().version(), stored) << "reading twice is not a move";
    root->transform().setLocalPosition({0, 0, 50});
    EXPECT_NE(child->transform().version(), stored);
}

TEST_F(Chain, ReparentingKeepsOrFollowsTheWorldPoseAndChangesTheVersion) {
    GameObject* other = engine.createObject("Other");
    other->transform().setLocalPosition({0, 0, -20});
    // A uniform scale, so the child's world pose can still be expressed as position, rotation and
    // scale under this parent.
    other->transform().setLocalScale({2, 2, 2});
    const Vec3 world = grandchild->transform().position();
    const uint64_t before = grandchild->transform().version();

    child->setParent(other, true);
    // The version changes although the world pose does not: a new parent counts as a change in
    // itself.
    EXPECT_NE(grandchild->transform().version(), before);
    for (GameObject* g : {child, grandchild}) expectMatches(*g);
    EXPECT_NEAR(glm::length(grandchild->transform().position() - world), 0, 1e-3f);

    // Under other, the child's world position (10, 2, 0) became the local ((10, 2, 0) - (0, 0,
    // -20)) / 2 = (5, 1, 10). With false that local pose is kept as it stands, so below the root
    // the child moves to x = 10 + 5 = 15.
    child->setParent(root, false);
    for (GameObject* g : {child, grandchild}) expectMatches(*g);
    // Without keeping the world pose, the local pose now hangs off the root again.
    EXPECT_NEAR(child->transform().position().x, 10 + child->transform().localPosition().x, 1e-4f);

    // A write to the old parent no longer reaches the moved subtree.
    const uint64_t settled = grandchild->transform().version();
    other->transform().setLocalPosition({5, 5, 5});
    EXPECT_EQ(grandchild->transform().version(), settled);
}

TEST_F(Chain, ParentScaleReachesChildPositionAndLossyScale) {
    root->transform().setLocalScale({2, 3, 0.5f});
    child->transform().setLocalScale({1, 2, 4});
    expectMatches(*grandchild);
    // Lossy scale is the product of the scales axis by axis: 2 * 1, 3 * 2, 0.5 * 4. It ignores the
    // child's quarter turn; the column lengths of the world matrix would be 0.5, 6 and 8.
    const Vec3 s = grandchild->transform().lossyScale();
    EXPECT_NEAR(s.x, 2, 1e-5f);
    EXPECT_NEAR(s.y, 6, 1e-5f);
    EXPECT_NEAR(s.z, 2, 1e-5f);
    // The child's local y of 2 is stretched by the root's 3.
    EXPECT_NEAR(child->transform().position().y, 6, 1e-5f);
}

TEST_F(Chain, SetPositionUnderAMovedParentLandsWhereAsked) {
    (void)grandchild->transform().position();
    // The read above has filled the caches. setPosition must turn the world point into a local one
    // through the root's new rotation; worked out from the old pose, the point read back would
    // land elsewhere.
    root->transform().setLocalEulerAngles({0, 0, 90});
    grandchild->transform().setPosition({7, -3, 2});
    const Vec3 p = grandchild->transform().position();
    EXPECT_NEAR(p.x, 7, 1e-4f);
    EXPECT_NEAR(p.y, -3, 1e-4f);
    EXPECT_NEAR(p.z, 2, 1e-4f);
    expectMatches(*grandchild);
}

}  // namespace
