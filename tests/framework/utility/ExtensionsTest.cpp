// The list shuffle every board builder uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utility/Extensions.h"

namespace {

using framework::Extensions;

// Lists of no or one element have a single possible order, so the result is certain whatever the
// generator draws.
TEST(Shuffle, ShortListsStayAsTheyAre) {
    engine::Random::seed(7);
    std::vector<int> none;
    Extensions::Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{42};
    for (int i = 0; i < 20; ++i) {
        Extensions::Shuffle(one);
        EXPECT_EQ(one, std::vector<int>{42});
    }
}

// A fair swap gives 1000 of 2000 with a standard deviation near 22, so the limits lie over four
// deviations out. The fixed seed makes the count repeatable.
TEST(Shuffle, TwoElementsSwapAboutHalfTheTime) {
    engine::Random::seed(11);
    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> pair{1, 2};
        Extensions::Shuffle(pair);
        ASSERT_TRUE(pair == (std::vector<int>{1, 2}) || pair == (std::vector<int>{2, 1}));
        swapped += pair[0] == 2 ? 1 : 0;
    }
    EXPECT_GT(swapped, 900);
    EXPECT_LT(swapped, 1100);
}

TEST(Shuffle, EveryOrderOfFourComesUpAboutEquallyOften) {
    engine::Random::seed(13);
    std::map<std::vector<int>, int> seen;
    const int runs = 24 * 400;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> list{0, 1, 2, 3};
        Extensions::Shuffle(list);
        ++seen[list];
    }
    // The map holds only orders that came up, so a missing one would slip through the loop below;
    // hence the size check first. 9600 runs over 24 orders average 400.
    ASSERT_EQ(seen.size(), 24u);  // the unchanged order included
    for (const auto& [order, n] : seen) {
        EXPECT_GT(n, 300);
        EXPECT_LT(n, 500);
    }
}

TEST(Shuffle, TheSameSeedGivesTheSameOrder) {
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, b = a;
    engine::Random::seed(99);
    Extensions::Shuffle(a);
    // The first shuffle advanced the shared generator, so it has to be seeded again.
    engine::Random::seed(99);
    Extensions::Shuffle(b);
    EXPECT_EQ(a, b);
    // Sorting a copy shows that nothing was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
