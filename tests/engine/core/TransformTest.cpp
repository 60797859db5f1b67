/*
 * Compares the world matrix, position and rotation that Transform caches with values worked out
 * afresh from the local ones, bit for bit. One test feeds awkward and random locals through a
 * chain of three objects. The other keeps a small tree current by reading it, changes something
 * above, and checks which caches go stale and that the next read is right. Reference is the
 * yardstick for matrices and positions, and since it asks a Transform for nothing but its parent
 * and local values, a stale cache cannot leak into what is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/GameHarness.h"

using namespace engine;
using poptown::test::GameHarness;

namespace {
// The world matrix as the general products give it, from the local values up.
glm::mat4 Reference(const Transform* t) {
    // The order is fixed: with column vectors the scale acts first, then the rotation, then the
    // translation.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                            glm::scale(glm::mat4(1.0f), t->localScale());
    // Grouping matters, as float products are not associative: a grandchild comes out as (grand *
    // parent) * child, and another grouping could differ in the last bit.
    return t->parent() ? Reference(t->parent()) * local : local;
}

// Compares bytes because == would call 0.0f and -0.0f equal and a NaN unequal to itself. A NaN
// passes here when its bits agree too.
bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Describe(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    char text[256];
    // The signs are printed as digits of their own so that a failure differing in nothing but a
    // sign can be told from the text. snprintf cuts the text at the buffer's size.
    std::snprintf(text, sizeof text, "p(%g %g %g) q(%g %g %g %g) s(%g %g %g) signs p%d%d%d q%d%d%d%d s%d%d%d", p.x, p.y,
                  p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z, std::signbit(p.x), std::signbit(p.y), std::signbit(p.z),
                  std::signbit(q.w), std::signbit(q.x), std::signbit(q.y), std::signbit(q.z), std::signbit(s.x),
                  std::signbit(s.y), std::signbit(s.z));
    return text;
}

class TransformTest : public ::testing::Test {
protected:
    // A member, so it is built before the test body creates any object and outlives the body.
    GameHarness h;
};
} // namespace

// The cached world values must be the very floats of translate * rotate * scale and the parent's
// product, zeros' signs included, whichever of position() or the matrix is asked first.
TEST_F(TransformTest, WorldValuesAreTheGeneralProductsBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // GLM takes w first. So {1, 0, 0, 0} and {-1, 0, 0, 0} are both no turn, {-0.0f, 0, 0, -1} is
    // a half turn about z, and the last entry is a third of a turn about a diagonal.
    std::vector<glm::quat> turns = {{1, 0, 0, 0},      {-1, 0, 0, 0},    {1, -0.0f, -0.0f, -0.0f}, {-0.0f, 0, 0, -1},
                                    {0, -1, -0.0f, 0}, {0, 0, 1, -0.0f}, {0.5f, -0.5f, 0.5f, -0.5f}};
    // Four axes by five angles add 20 turns to the 7 above. Sines and cosines of these angles are
    // rounded, so the matrices get entries that are almost but not quite 0 or 1.
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0)})
        for (float degrees : {90.0f, 180.0f, 270.0f, -90.0f, 45.0f})
            turns.push_back(glm::angleAxis(glm::radians(degrees), axis));
    // Infinity and NaN expose a skipped multiplication: inf * 0 is NaN, so a shortcut that leaves
    // out a zero term gives other bits.
    const std::vector<glm::vec3> places = {{0, 0, 0},     {-0.0f, -0.0f, -0.0f}, {-0.0f, 2, -3}, {1.5f, -0.0f, 0},
                                           {-4, -5, -6},  {1e30f, -1e-30f, 7},   {inf, 0, 0},   {0, nan, 0}};
    // The huge values overflow once combined: a grand scale of -1e30 on a child's x of 1e30 gives
    // -1e60, which a float holds as minus infinity.
    const std::vector<glm::vec3> scales = {{1, 1, 1},    {-1, 1, -1},    {0, 1, 1},          {-0.0f, -0.0f, 2},
                                           {2, 3, 0.5f}, {1e-30f, 1, 1}, {-1e30f, 1e30f, 1}, {1, inf, 1}};
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> any(-3, 3);
    // About one value in four becomes a zero, half of those negative. The argument is drawn before
    // this runs, whether or not it is then used.
    auto pick = [&](float v) { return rng() % 4 == 0 ? (rng() % 2 ? 0.0f : -0.0f) : v; };

    Transform* grand = GameObject::Create("grand")->transform();
    Transform* parent = GameObject::Create("parent", grand)->transform();
    Transform* child = GameObject::Create("child", parent)->transform();
    auto check = [&](const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
        child->SetLocalPosition(p), child->SetLocalRotation(q), child->SetLocalScale(s);
        // The rotation is read back from the child, so the message shows what it holds.
        const std::string what = Describe(p, child->localRotation(), s);
        // Taken after the setters, while grand still has the values of the previous check. The
        // child is thus also tried below an ancestor with different locals.
        const glm::mat4 expected = Reference(child);
        // Column 3 of the matrix is the translation, which is the world position.
        EXPECT_TRUE(SameBits(child->position(), glm::vec3(expected[3]))) << what;
        EXPECT_TRUE(SameBits(child->localToWorldMatrix(), expected)) << what;
        // A root's matrix is its local one.
        grand->SetLocalPosition(p), grand->SetLocalRotation(q), grand->SetLocalScale(s);
        EXPECT_TRUE(SameBits(grand->position(), glm::vec3(Reference(grand)[3]))) << what;
        EXPECT_TRUE(SameBits(grand->localToWorldMatrix(), Reference(grand))) << what;
        // The child was current when grand changed, and parent between them was not touched, so a
        // mark that fails to pass through parent shows here.
        EXPECT_TRUE(SameBits(child->position(), glm::vec3(Reference(child)[3]))) << what;
        EXPECT_TRUE(SameBits(child->localToWorldMatrix(), Reference(child))) << what;
    };
    // 27 turns by 8 places by 8 scales make 1728 checks, with parent still as it was created.
    for (const auto& q : turns)
        for (const auto& p : places)
            for (const auto& s : scales) check(p, q, s);
    for (int i = 0; i < 3000; ++i) {
        parent->SetLocalPosition({pick(any(rng)), pick(any(rng)), pick(any(rng))});
        // The 0.01 keeps the quaternion from having no length when the four picks are all zero.
        parent->SetLocalRotation(glm::quat(pick(any(rng)), pick(any(rng)), pick(any(rng)), pick(any(rng)) + 0.01f));
        parent->SetLocalScale({pick(any(rng)), any(rng), pick(any(rng))});
        check({pick(any(rng)), pick(any(rng)), pick(any(rng))},
              glm::quat(pick(any(rng)), pick(any(rng)), pick(any(rng)), pick(any(rng)) + 0.01f),
              {pick(any(rng)), pick(any(rng)), pick(any(rng))});
    }
}

// Only the descendants with a current value are marked when something above moves; each must still
// follow every change above it, through re-parenting and destruction of marked ones.
TEST_F(TransformTest, ChangesAboveReachEveryCachedValueBelow) {
    // The tree is root > a, with b and c under a, then d under b and e under d.
    GameObject* rootGo = GameObject::Create("root");
    Transform* root = rootGo->transform();
    Transform* a = GameObject::Create("a", root)->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    Transform* c = GameObject::Create("c", a)->transform();
    GameObject* dGo = GameObject::Create("d", b);
    Transform* d = dGo->transform();
    Transform* e = GameObject::Create("e", d)->transform();
    for (Transform* t : {root, a, b, c, d, e}) {
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    }
    std::vector<Transform*> all = {root, a, b, c, d, e};
    // Reading each listed transform also leaves its cache current, so the step that follows starts
    // with values that it has to mark stale.
    auto allRight = [&](const char* step) {
        for (Transform* t : all) {
            EXPECT_TRUE(SameBits(t->localToWorldMatrix(), Reference(t))) << step << " " << t->gameObject()->name();
            EXPECT_TRUE(SameBits(t->position(), glm::vec3(Reference(t)[3]))) << step;
            // World rotation is the parent's times the local one and takes no scale. The list runs
            // from parents to children, so the parent's rotation used here has already been
            // checked.
            const glm::quat r = t->rotation(), s = t->parent() ? t->parent()->rotation() * t->localRotation() : t->localRotation();
            EXPECT_EQ(std::memcmp(&r, &s, sizeof r), 0) << step;
        }
    };
    allRight("first reads");
    // Taken while c is current, so an equal stamp later shows that its world value was left alone.
    const uint64_t cStamp = c->worldStamp();
    b->SetLocalPosition({0, 5, 0}); // c is b's sibling: untouched
    EXPECT_TRUE(c->worldMatrixCurrent());
    EXPECT_EQ(c->worldStamp(), cStamp);
    // e is two levels below b and has not been read since, so the mark must have passed through d.
    EXPECT_FALSE(e->worldMatrixCurrent());
    allRight("sibling moved");
    // Only the deepest one read (its ancestors become current on the way), then the top moves.
    root->SetLocalPosition({4, 0, 0});
    EXPECT_TRUE(SameBits(e->position(), glm::vec3(Reference(e)[3])));
    root->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
    EXPECT_FALSE(e->worldMatrixCurrent());
    EXPECT_FALSE(d->worldMatrixCurrent());
    allRight("top moved");
    // A current one moves to another parent, then its old and new parents move.
    d->SetParent(c, true);
    allRight("re-parented");
    // Nothing hangs below b any more, while d and e must now follow c.
    b->SetLocalPosition({0, 0, 9});
    c->SetLocalScale({2, 2, 2});
    allRight("old and new parent moved");
    a->SetLocalScale({1, 3, 1});
    allRight("above both moved");
    // A current subtree goes while on its parent's list; the parent then moves.
    (void)e->position();
    // Made while the object lives. It must read null right after DestroyImmediate, with no frame
    // in between.
    const Ref<GameObject> gone(dGo);
    Object::DestroyImmediate(dGo);
    EXPECT_EQ(gone.get(), nullptr);
    // e went with its parent d, so both pointers must leave the list before allRight walks it
    // again.
    all = {root, a, b, c};
    c->SetLocalPosition({1, 1, 1});
    a->SetLocalPosition({2, 2, 2});
    allRight("after destruction");
    // Setting the world position under a moving parent: the parent's inverse each time it moved.
    for (int i = 0; i < 6; ++i) {
        // a moves when i is 1, 3 and 5. In the even rounds it stands still, so an inverse kept
        // from the round before must still be right.
        if (i % 2) a->SetLocalPosition({float(i), 0, 0});
        const glm::vec3 world(3, float(i), -1);
        c->SetPosition(world);
        // The w of 1 makes world a point, so the translation of a is undone as well.
        const glm::vec3 expected = glm::vec3(glm::inverse(Reference(a)) * glm::vec4(world, 1.0f));
        EXPECT_TRUE(SameBits(c->localPosition(), expected)) << i;
    }
    allRight("set by world position");
}
