#include <gmock/gmock.h>

#include <numeric>

#include "engine/core/LinkedSet.h"
#include "engine/math/Random.h"

namespace Engine {
namespace {

using testing::ElementsAre;

/// Counts the steps of the lookups that the set makes.
struct Steps {
    static inline std::size_t Taken = 0;
};

struct CountedHash {
    std::size_t operator()(int key) const {
        ++Steps::Taken;
        return std::hash<int>()(key);
    }
};

struct CountedEqual {
    bool operator()(int left, int right) const {
        ++Steps::Taken;
        return left == right;
    }
};

TEST(LinkedSet, KeepsTheOrderOfInsertionAndEachMemberOnce) {
    LinkedSet<int> set;
    for (const int key : {3, 1, 4, 1, 5}) set.insert(key);
    EXPECT_FALSE(set.insert(3)) << "it is there already";
    EXPECT_TRUE(set.erase(4));
    EXPECT_FALSE(set.erase(4));
    set.insert(4);
    EXPECT_THAT(set, ElementsAre(3, 1, 5, 4));
    EXPECT_TRUE(set.contains(5));
    EXPECT_EQ(set.size(), 4u);

    LinkedSet<int> moved = std::move(set);
    moved.erase(1);
    EXPECT_THAT(moved, ElementsAre(3, 5, 4));
}

// A queue of thousands that all leave, from anywhere in it, costs steps in proportion to its length and not to its
// square, as a list that is searched for each one does.
TEST(LinkedSet, RemovingEveryMemberTakesStepsInProportionToTheirNumber) {
    constexpr int MANY = 20'000;
    std::vector<int> keys(MANY);
    std::iota(keys.begin(), keys.end(), 0);
    LinkedSet<int, CountedHash, CountedEqual> set;
    for (const int key : keys) set.insert(key);
    for (int index = MANY - 1; index > 0; --index) std::swap(keys[index], keys[Random::Range(0, index + 1)]);

    Steps::Taken = 0;
    int erased = 0;
    for (const int key : keys) erased += set.erase(key);
    EXPECT_EQ(erased, MANY);
    EXPECT_TRUE(set.empty());
    EXPECT_LT(Steps::Taken, std::size_t{8} * MANY);
}

} // namespace
} // namespace Engine
