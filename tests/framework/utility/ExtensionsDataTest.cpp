// Random choice, JSON and collection helpers of the studio kit.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "framework/utility/Extensions.h"

namespace {

using framework::Extensions;

// ---- random choice ----

TEST(RandomChoice, ItemIsTheSharedGeneratorsIndexIntoTheList) {
    // The strings are all different, so a returned value identifies the index that was drawn.
    const std::vector<std::string> list{"a", "b", "c", "d", "e"};
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::seed(seed);
        int expected = engine::Random::range(0, 5);
        // Seeding again rewinds the shared generator, so the helper makes the same draw that
        // expected was taken from. This holds as long as the helper draws through range(0, 5) and
        // takes nothing beforehand.
        engine::Random::seed(seed);
        std::string got = Extensions::GetRandomItem(list);
        ASSERT_EQ(got, list[static_cast<size_t>(expected)]);
        seen.insert(got);
    }
    EXPECT_EQ(seen.size(), list.size()) << "the first and the last element are drawn too";
    EXPECT_THROW(Extensions::GetRandomItem(std::vector<int>{}), std::out_of_range);
}

// An empty component that gives the routines below an owner to run on.
struct Host : engine::ComponentOf<Host> {};

TEST(RandomChoice, UniqueItemRedrawsOncePerFrameUntilItDiffers) {
    // The 4 appears twice on purpose: an item is rejected for equalling the old value, not for
    // sitting at the same index.
    const std::vector<int> list{4, 4, 9};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The draws the routine will see: count the repeats of 4 before the first 9.
        engine::Random::seed(seed);
        int redraws = 0;
        while (list[static_cast<size_t>(engine::Random::range(0, 3))] == 4) {
            ++redraws;
        }
        engine::Engine e;
        auto* h = engine::GameObject::create("h")->addComponent<Host>();
        // Seeded after the engine and host exist, so that a draw made while building them could
        // not shift the sequence counted above.
        engine::Random::seed(seed);
        std::optional<int> got;
        // The first draw happens inside startRoutine, and each repeat costs one frame. For the
        // draws 4, 4, 9 redraws is 2: got is empty before both frames and holds 9 after the
        // second. With redraws at 0 no frame is run at all.
        h->startRoutine(Extensions::GetUniqueItem<int>(list, 4, [&](int v) { got = v; }));
        for (int frame = 0; frame < redraws; ++frame) {
            ASSERT_FALSE(got) << "completed after " << frame << " of " << redraws << " frames";
            e.frame();
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, 9);
    }
}

TEST(RandomChoice, UniqueItemWithNothingElseNeverCompletesAndEndsWithItsOwner) {
    engine::Engine e;
    auto* h = engine::GameObject::create("h")->addComponent<Host>();
    bool done = false;
    // The list holds nothing but the old value, so each draw is a repeat and the routine keeps
    // waiting for the next frame.
    h->startRoutine(Extensions::GetUniqueItem<int>({7}, 7, [&](int) { done = true; }));
    e.runFrames(50);
    EXPECT_FALSE(done);
    EXPECT_EQ(e.routineCount(), 1u);
    // Destroying the owner is what ends such a routine; the frames after it give the engine time
    // to drop it from the count.
    e.destroy(&h->gameObject());
    e.runFrames(2);
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(RandomChoice, UniqueItemWithANullOldTakesAnyItemAtOnce) {
    engine::Engine e;
    auto* h = engine::GameObject::create("h")->addComponent<Host>();
    int a = 1;
    // One element is null itself, to show that a null old value switches the comparison off
    // instead of rejecting null elements.
    const std::vector<int*> list{nullptr, &a};
    std::set<int*> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::seed(seed);
        bool done = false;
        h->startRoutine(Extensions::GetUniqueItem<int*>(list, nullptr, [&](int* p) {
            seen.insert(p);
            done = true;
        }));
        // No frame has been run, so the callback must have fired within startRoutine.
        ASSERT_TRUE(done);
    }
    EXPECT_EQ(seen.size(), 2u) << "even the null element may come back";
}

TEST(RandomChoice, UniqueItemOnAnEmptyListFailsWithALogLine) {
    engine::Engine e;
    auto* h = engine::GameObject::create("h")->addComponent<Host>();
    engine::LogCapture log;
    bool done = false;
    // The failure stays inside the routine: nothing is thrown out of startRoutine, the callback is
    // not called, and the log line is the sign of it.
    h->startRoutine(Extensions::GetUniqueItem<int>({}, 1, [&](int) { done = true; }));
    EXPECT_FALSE(done);
    EXPECT_TRUE(log.contains("GetRandomItem: the list is empty"));
}

TEST(RandomChoice, ColourAndSignComeFromTheSharedGeneratorInOrder) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        engine::Random::seed(seed);
        // Declarators in one declaration are evaluated from left to right, so r, g and b are the
        // first three draws and s is the fourth.
        float r = engine::Random::value(), g = engine::Random::value(), b = engine::Random::value();
        float s = engine::Random::value();
        engine::Random::seed(seed);
        engine::Color c = Extensions::GetRandomColor();
        EXPECT_EQ(c.r, r);
        EXPECT_EQ(c.g, g);
        EXPECT_EQ(c.b, b);
        EXPECT_EQ(c.a, 1.0f);
        // Compares against the fourth draw, so it also proves that the colour used exactly three
        // and that alpha used none. A draw of exactly 0.5 gives -1, because the comparison is
        // strict.
        EXPECT_EQ(Extensions::GetRandomMinusOneOrOne(), s > 0.5f ? 1 : -1);
    }
}

TEST(RandomChoice, LetterCoversTheWholeAlphabetAndNothingElse) {
    // A fixed seed keeps the counts the same from run to run, so the limits below cannot fail by
    // chance now and then.
    std::mt19937 random(3);
    std::map<std::string, int> counts;
    // 37 symbols times 200 gives 7400 draws. The standard deviation of each count is about 14, so
    // the limits of 120 and 290 lie more than five deviations from the expected 200.
    for (int i = 0; i < 37 * 200; ++i) {
        std::string l = Extensions::GetRandomLetter(random);
        ASSERT_EQ(l.size(), 1u);
        ASSERT_NE(Extensions::kLetterAlphabet.find(l[0]), std::string_view::npos) << l;
        ++counts[l];
    }
    EXPECT_EQ(counts.size(), 37u);
    EXPECT_GT(counts["_"], 0);
    EXPECT_GT(counts["0"], 0);
    for (const auto& [letter, n] : counts) {
        EXPECT_GT(n, 120) << letter;  // about 200 each
        EXPECT_LT(n, 290) << letter;
    }
    // The caller's generator, not the shared one.
    engine::Random::seed(5);
    int before = engine::Random::range(0, 1000000);
    // Rewinds the shared generator before the call. If GetRandomLetter drew from it, the next
    // range would give the second number of the sequence instead of before.
    engine::Random::seed(5);
    Extensions::GetRandomLetter(random);
    EXPECT_EQ(engine::Random::range(0, 1000000), before);
}

TEST(RandomChoice, SwapValueExchanges) {
    std::string a = "left", b = "right";
    Extensions::SwapValue(a, b);
    EXPECT_EQ(a, "right");
    EXPECT_EQ(b, "left");
}

// ---- JSON ----

struct Point {
    int x = 0;
    float y = 0;
    std::vector<std::string> tags;
    // Compares all fields, the float exactly. The tests use values such as 1.5 that binary floats
    // hold without rounding, so a round trip through JSON can be compared this way.
    bool operator==(const Point&) const = default;
};
// The JSON library finds this function and from_json by argument-dependent lookup, so both have to
// stay in the same namespace as Point.
void to_json(nlohmann::json& j, const Point& p) {
    j = {{"x", p.x}, {"y", p.y}, {"tags", p.tags}};
}
// at throws when a key is missing and get_to throws on a wrong type; the typed validity checks
// depend on that. Fields are filled one by one, so {"x": 2} has already set x when the missing y
// throws.
void from_json(const nlohmann::json& j, Point& p) {
    j.at("x").get_to(p.x);
    j.at("y").get_to(p.y);
    j.at("tags").get_to(p.tags);
}

TEST(Json, SerializeIsIndentedAndDeepCopyReadsItBack) {
    Point p{3, 1.5f, {"a", "b"}};
    // The keys come out as tags, x, y because the library's default object type sorts them, not in
    // the order to_json lists them.
    EXPECT_EQ(Extensions::SerializeObject(p),
              "{\n  \"tags\": [\n    \"a\",\n    \"b\"\n  ],\n  \"x\": 3,\n  \"y\": 1.5\n}");
    Point copy = Extensions::DeepCopyObjectWithJson(p);
    EXPECT_EQ(copy, p);
    // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, whose encoding is EF BF BD, and
    // serializing does not throw.
    EXPECT_EQ(Extensions::SerializeObject(std::string("bad \xff byte")),
              "\"bad \xEF\xBF\xBD byte\"");
}

TEST(Json, ValidityFollowsTheBracketsAndTheParser) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The refusals come in two kinds: text whose outer brackets are absent or do not pair up, and
    // text with matching outer brackets that the parser rejects. "{} {}" is of the second kind,
    // since it starts and ends correctly but holds two values.
    const Case cases[] = {
        {"{}", true},
        {"[]", true},
        {"  {\"a\": [1, 2]}\n\t", true},
        {"[1, {\"b\": null}]", true},
        {"", false},
        {"{", false},
        {" {", false},  // long enough, but a lone bracket once trimmed
        {"   ", false},
        {"42", false},  // valid JSON, but neither object nor array
        {"\"text\"", false},
        {"{]", false},
        {"[}", false},
        {"{\"a\":}", false},  // brackets right, parser refuses
        {"[1,]", false},
        {"{} {}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extensions::IsValidJson(c.text), c.valid);
        // Runs the same cases through a std::string argument, so both ways of passing text must
        // agree.
        EXPECT_EQ(Extensions::IsValidJson(std::string(c.text)), c.valid);
    }
    // The cast gives the null its pointer type, which selects the C string form; null text counts
    // as invalid and must not be read.
    EXPECT_FALSE(Extensions::IsValidJson(static_cast<const char*>(nullptr)));
}

TEST(Json, ParserErrorsAreLoggedOnceAsDebugLines) {
    engine::LogCapture log;
    // The outer brackets match, so the text reaches the parser and its error produces the one
    // line.
    EXPECT_FALSE(Extensions::IsValidJson("{\"a\":}"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, spdlog::level::debug);
    EXPECT_TRUE(log.contains("parse error"));
    log.clear();
    EXPECT_FALSE(Extensions::IsValidJson("nope"));  // refused before parsing: nothing said
    EXPECT_TRUE(log.lines().empty());
    Point p;
    EXPECT_FALSE(Extensions::IsValidJson<Point>("{\"a\":}", p));
    EXPECT_EQ(log.lines().size(), 1u) << "the typed check adds no line of its own";
    log.clear();
    // This text is correct JSON, but x cannot be read as an int. Such a conversion failure yields
    // false without a log line, unlike a syntax error.
    EXPECT_FALSE(Extensions::IsValidJson<Point>("{\"x\": \"three\"}"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(Json, TypedValidityReadsTheValueOrGivesTheDefault) {
    struct Case {
        const char* text;
        bool valid;
        Point value;
    };
    // The valid cases show that key order and surrounding blanks do not matter. The invalid ones
    // expect a default Point even where x could have been read.
    const Case cases[] = {
        {"{\"x\": 2, \"y\": 1.5, \"tags\": [\"t\"]}", true, {2, 1.5f, {"t"}}},
        {" {\"tags\": [], \"y\": 0, \"x\": -1} ", true, {-1, 0, {}}},
        {"{\"x\": 2}", false, {}},                              // missing fields
        {"{\"x\": \"2\", \"y\": 1, \"tags\": []}", false, {}},  // wrong type
        {"[1, 2]", false, {}},
        {"{", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled with values that no case expects, so a call that left out untouched, or only
        // partly overwritten, would be noticed.
        Point out{9, 9, {"stale"}};
        EXPECT_EQ(Extensions::IsValidJson<Point>(c.text, out), c.valid);
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(Extensions::IsValidJson<Point>(c.text), c.valid);
    }
    std::vector<int> numbers{5};
    // The target type is deduced from numbers here, and the old content 5 must be replaced, not
    // appended to.
    EXPECT_TRUE(Extensions::IsValidJson("[1, 2, 3]", numbers));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    Point out{1, 1, {}};
    EXPECT_FALSE(Extensions::IsValidJson<Point>(static_cast<const char*>(nullptr), out));
    EXPECT_EQ(out, Point{});
}

// ---- collections ----

TEST(Collections, CompareListsIsMultisetEqualityThatConsumesBoth) {
    // Holds both inputs, the expected answer and what is left in each list afterwards, since the
    // comparison removes the elements it matches.
    struct Case {
        std::vector<int> a, b;
        bool equal;
        std::vector<int> aAfter, bAfter;
    };
    // Matching runs from the back of a and stops at the first element that b lacks. For {3, 1, 1}
    // and {1, 3, 3} the last 1 is paired with b's only 1, leaving {3, 1} and {3, 3}; the next 1
    // finds no partner, so the 3s are not compared.
    const Case cases[] = {
        {{1, 2, 2}, {2, 1, 2}, true, {}, {}},
        {{}, {}, true, {}, {}},
        {{1, 2}, {2, 2}, false, {1}, {2}},  // 2 matched from the back, then 1 is missing
        {{2, 1}, {2, 2}, false, {2, 1}, {2, 2}},
        {{1, 2, 3}, {1, 2}, false, {1, 2, 3}, {1, 2}},  // counts differ: untouched
        {{3, 1, 1}, {1, 3, 3}, false, {3, 1}, {3, 3}},  // one 1 matched, the other not
    };
    for (const Case& c : cases) {
        // Works on copies, because the call consumes its arguments and the cases are const.
        std::vector<int> a = c.a, b = c.b;
        EXPECT_EQ(Extensions::CompareLists(a, b), c.equal);
        EXPECT_EQ(a, c.aAfter);
        EXPECT_EQ(b, c.bAfter);
    }
    // The first equal element of list2 is the one removed.
    std::vector<std::pair<int, char>> left{{1, 'x'}};
    std::vector<std::pair<int, char>> right{{1, 'x'}};
    EXPECT_TRUE(Extensions::CompareLists(left, right));
}

TEST(Collections, ShiftElementMovesOneAndSlidesTheOthers) {
    const std::vector<char> abcd{'a', 'b', 'c', 'd'};
    struct Case {
        int from, to;
        std::vector<char> result;
    };
    // The target index is the position in the result. Moving 3 to 1 takes d out, leaving a, b, c,
    // and puts it back at index 1: a, d, b, c. Moving 0 to 2 gives b, c, a, d in the same way.
    const Case cases[] = {
        {0, 2, {'b', 'c', 'a', 'd'}}, {3, 1, {'a', 'd', 'b', 'c'}}, {0, 3, {'b', 'c', 'd', 'a'}},
        {3, 0, {'d', 'a', 'b', 'c'}}, {1, 2, {'a', 'c', 'b', 'd'}}, {2, 2, {'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::ShiftElement(abcd, c.from, c.to), c.result) << c.from << c.to;
    }
    EXPECT_EQ(abcd, (std::vector<char>{'a', 'b', 'c', 'd'}));
    // The valid indexes of a four-element list are 0 to 3, so 4 is already out of range, and a
    // negative target is refused as well.
    EXPECT_THROW(Extensions::ShiftElement(abcd, 4, 0), std::out_of_range);
    EXPECT_THROW(Extensions::ShiftElement(abcd, 0, -1), std::out_of_range);

    auto shared = std::make_shared<std::vector<char>>(abcd);
    EXPECT_EQ(Extensions::ShiftElement(shared, 2, 2), shared) << "the very same list";
    // A real move builds a new list and leaves the shared one as it was, so other holders of the
    // pointer see no change.
    auto moved = Extensions::ShiftElement(shared, 0, 2);
    EXPECT_NE(moved, shared);
    EXPECT_EQ(*moved, (std::vector<char>{'b', 'c', 'a', 'd'}));
    EXPECT_EQ(*shared, abcd);
    // The indexes are equal, which would otherwise return the same list, so the range has to be
    // checked before that shortcut.
    EXPECT_THROW(Extensions::ShiftElement(shared, 5, 5), std::out_of_range);
    // A null list is reported as a bad argument, even though the indexes are equal here too.
    EXPECT_THROW(Extensions::ShiftElement(std::shared_ptr<std::vector<char>>{}, 0, 0),
                 std::invalid_argument);
}

TEST(Collections, SubArrayDeepCloneCopiesTheSliceAndSharesNothing) {
    const std::vector<std::vector<int>> data{{1}, {2, 2}, {3}, {4}};
    // The last argument is a length, not an end index: start 1 and length 2 give elements 1 and 2.
    EXPECT_EQ(Extensions::SubArrayDeepClone(data, 1, 2),
              (std::vector<std::vector<int>>{{2, 2}, {3}}));
    // Without a length the slice runs to the end of the data.
    EXPECT_EQ(Extensions::SubArrayDeepClone(data, 1),
              (std::vector<std::vector<int>>{{2, 2}, {3}, {4}}));
    // A start equal to the size is allowed and gives an empty slice; a start of 5, one further,
    // throws below.
    EXPECT_EQ(Extensions::SubArrayDeepClone(data, 4), (std::vector<std::vector<int>>{}));
    EXPECT_EQ(Extensions::SubArrayDeepClone(data, 0, 0), (std::vector<std::vector<int>>{}));
    auto clone = Extensions::SubArrayDeepClone(data, 0, 4);
    // Writes into a nested vector, since a clone that copied just the outer level would still
    // share the inner ones.
    clone[1][0] = 99;
    EXPECT_EQ(data[1][0], 2);
    // Start 3 is valid by itself, but 3 + 2 goes past the four elements. The slice is refused, not
    // shortened.
    EXPECT_THROW(Extensions::SubArrayDeepClone(data, 3, 2), std::out_of_range);
    EXPECT_THROW(Extensions::SubArrayDeepClone(data, -1, 1), std::out_of_range);
    EXPECT_THROW(Extensions::SubArrayDeepClone(data, 5), std::out_of_range);
    EXPECT_THROW(Extensions::SubArrayDeepClone(data, 0, -1), std::out_of_range);
}

TEST(Collections, PrintListLogsOneJoinedDebugLine) {
    engine::LogCapture log;
    Extensions::PrintList(std::vector<float>{1.5f, 0.1f, 3.0f});
    Extensions::PrintList(std::vector<std::string>{});
    ASSERT_EQ(log.lines().size(), 2u);
    // Floats are written in short form: 0.1f does not show the extra digits of its stored value,
    // and 3.0f loses its decimal part.
    EXPECT_EQ(log.lines()[0].text, "1.5, 0.1, 3");
    EXPECT_EQ(log.lines()[0].level, spdlog::level::debug);
    EXPECT_EQ(log.lines()[1].text, "");
}

TEST(Collections, HaveIndexIsTheRangeOfTheCount) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<int> none;
    const int array[2] = {5, 6};
    struct Case {
        int index;
        bool inThree, inArray;
    };
    // Index 2 is the case that separates the two: it is the last valid index of the vector and one
    // past the end of the array.
    for (Case c : {Case{-1, false, false}, Case{0, true, true}, Case{1, true, true},
                   Case{2, true, false}, Case{3, false, false}}) {
        EXPECT_EQ(Extensions::HaveIndex(three, c.index), c.inThree) << c.index;
        EXPECT_EQ(Extensions::HaveIndex(&three, c.index), c.inThree) << c.index;
        EXPECT_EQ(Extensions::HaveIndex(array, c.index), c.inArray) << c.index;
    }
    EXPECT_FALSE(Extensions::HaveIndex(none, 0));
    EXPECT_FALSE(Extensions::HaveIndex(static_cast<const std::vector<int>*>(nullptr), 0));
    // A bare nullptr has to compile as well, and it counts as having no indexes.
    EXPECT_FALSE(Extensions::HaveIndex(nullptr, 0));
}

}  // namespace

// ---- enumerations ----

enum class Season { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };
enum class Gap { Low = -2, Zero = 0, Five = 5, Nine = 9 };  // listed out of order below
// Has no member with value 0, so the default that ends the walk is a value outside the list.
enum class NoZero { One = 1, Two = 2, Three = 3 };

// An explicit specialization must be declared in a namespace that encloses its template. That is
// why the unnamed namespace is closed before these three and opened again after them.
template <>
struct framework::EnumMembers<Season> {
    // The outermost braces belong to std::array, the next pair to the array inside it, and the
    // innermost to each member.
    static constexpr std::array<EnumMember<Season>, 4> list{{{Season::Spring, "Spring"},
                                                             {Season::Summer, "Summer"},
                                                             {Season::Autumn, "Autumn"},
                                                             {Season::Winter, "Winter"}}};
};
template <>
struct framework::EnumMembers<Gap> {
    // Neither ascending nor descending, so the expected order in the tests can come just from
    // sorting by value.
    static constexpr std::array<EnumMember<Gap>, 4> list{
        {{Gap::Nine, "Nine"}, {Gap::Zero, "Zero"}, {Gap::Low, "Low"}, {Gap::Five, "Five"}}};
};
template <>
struct framework::EnumMembers<NoZero> {
    static constexpr std::array<EnumMember<NoZero>, 3> list{
        {{NoZero::One, "One"}, {NoZero::Two, "Two"}, {NoZero::Three, "Three"}}};
};

namespace {

TEST(Enumerations, NextAndPreviousWalkTheMembersByValueAndWrapThroughZero) {
    struct Case {
        Season v, next, previous;
    };
    // The walk up is 0, 1, 2, 3 and then the default 0, so Winter is followed by Spring. Reversed
    // it is 0, 3, 2, 1, 0; Spring is found at the front, which makes Winter its previous.
    for (Case c : {Case{Season::Spring, Season::Summer, Season::Winter},
                   Case{Season::Summer, Season::Autumn, Season::Spring},
                   Case{Season::Autumn, Season::Winter, Season::Summer},
                   Case{Season::Winter, Season::Spring, Season::Autumn}}) {
        EXPECT_EQ(Extensions::GetNextEnum(c.v), c.next);
        EXPECT_EQ(Extensions::GetPreviousEnum(c.v), c.previous);
    }
    // Ascending value is -2, 0, 5, 9, then the default 0.
    struct GapCase {
        Gap v, next, previous;
    };
    // Reversed: 0, 9, 5, 0, -2, so the lowest member has no previous (see below).
    for (GapCase c :
         {GapCase{Gap::Zero, Gap::Five, Gap::Nine}, GapCase{Gap::Five, Gap::Nine, Gap::Zero},
          GapCase{Gap::Nine, Gap::Zero, Gap::Five}}) {
        EXPECT_EQ(Extensions::GetNextEnum(c.v), c.next) << static_cast<int>(c.v);
        EXPECT_EQ(Extensions::GetPreviousEnum(c.v), c.previous) << static_cast<int>(c.v);
    }
}

TEST(Enumerations, StepsWithNothingAfterThemThrow) {
    // The walk for this type is 1, 2, 3, 0. Three is followed by the default, and the default
    // itself is last, so the next line throws.
    EXPECT_EQ(Extensions::GetNextEnum(NoZero::Three), NoZero{}) << "the appended default";
    EXPECT_THROW(Extensions::GetNextEnum(NoZero{}), std::invalid_argument);
    // Reversed, the walk is 0, 3, 2, 1, which leaves nothing after One.
    EXPECT_THROW(Extensions::GetPreviousEnum(NoZero::One), std::invalid_argument);
    EXPECT_EQ(Extensions::GetPreviousEnum(NoZero::Two), NoZero::One);
    EXPECT_THROW(Extensions::GetNextEnum(static_cast<Season>(7)), std::invalid_argument);
    EXPECT_THROW(Extensions::GetPreviousEnum(static_cast<Season>(7)), std::invalid_argument);
    // The value 1 lies between Zero and Five but is not a member; the search wants an exact match
    // and does not move on to the next higher one.
    EXPECT_THROW(Extensions::GetNextEnum(static_cast<Gap>(1)), std::invalid_argument);
    EXPECT_EQ(Extensions::GetNextEnum(Gap::Low), Gap::Zero);
    EXPECT_THROW(Extensions::GetPreviousEnum(Gap::Low), std::invalid_argument)
        << "a member below 0 comes last in the reversed walk";
}

}  // namespace
