/*
 * Checks typed reading from a JSON document, where each reader stands at one node and remembers
 * the path that led there. Stepping to a child or an index gives another reader, even if nothing
 * is there; a missing node becomes an error only when a value is demanded of it. Errors are thrown
 * as ContentError, with a message made of file name, path, what was expected and what was found.
 * The tests compare those messages word for word, so any change of wording must be made here as
 * well.
 */
#include "engine/resources/ContentReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// The values sit close to limits the tests probe: 3000000000 fits a long long but not an int,
// 3.5e38 fits a double but not a float, and one moveCount is text where the other is a number.
const nlohmann::json kDoc = nlohmann::json::parse(R"({
    "name": "Pyramid",
    "speed": 1.5,
    "whole": 4.0,
    "flag": true,
    "count": -2,
    "huge": 3000000000,
    "levels": [{"moveCount": 25}, {"moveCount": "12"}],
    "ints": [1, 2, "x"],
    "a/b~c": 1,
    "long": "0123456789012345678901234567890123456789-and-more",
    "wide": "012345678901234567890123456789012345678\u00e9-cut inside the letter",
    "big": 3.5e38,
    "tiny": 1e-300,
    "depth": 31,
    "position": [0, 1000000000, 0]
})");

// Every call starts again at the top of the document, so no test depends on where another one
// stepped.
ContentReader reader() {
    return ContentReader("content/resources/Level.json", kDoc);
}

TEST(ContentReader, ReadsWellTypedValues) {
    ContentReader r = reader();
    EXPECT_EQ(r.get<std::string>("name"), "Pyramid");
    EXPECT_EQ(r.get<float>("speed"), 1.5f);
    EXPECT_EQ(r.get<double>("count"), -2.0);
    // Written as 4.0 in the document, yet readable as an integer because it has no fraction; 1.5
    // is refused in the error cases below.
    EXPECT_EQ(r.get<int>("whole"), 4);
    EXPECT_TRUE(r.get<bool>("flag"));
    EXPECT_EQ(r.get<long long>("huge"), 3000000000LL);
    EXPECT_EQ(r.child("levels").size(), 2u);
    EXPECT_EQ(r.child("levels").at(0).get<int>("moveCount"), 25);
    EXPECT_EQ(r.child("levels").at(0).path(), "/levels/0");
    // Asking for raw JSON gives the subtree unconverted, so the text "12" stays text.
    EXPECT_EQ(r.get<nlohmann::json>("levels")[1]["moveCount"], "12");
    // The fallback stands in for a missing key only. A key that is present with the wrong type
    // still throws, as the case "present optional of wrong type" shows.
    EXPECT_EQ(r.get<int>("absent", 7), 7);
    // Stepping to a missing key does not throw, which lets callers ask whether it is there.
    EXPECT_FALSE(r.child("absent").present());
    EXPECT_TRUE(r.has("flag"));
    EXPECT_FALSE(r.has("absent"));
    EXPECT_EQ(r.child("levels").at(0).keys(), std::vector<std::string>{"moveCount"});
}

TEST(ContentReader, ErrorsNameFilePathAndExpectation) {
    struct Case {
        const char* name;
        // The lambdas below take auto&, which makes the reader's type dependent; that is why their
        // calls need the word template before get and as.
        std::function<void(const ContentReader&)> read;
        std::string message;  // after "content/resources/Level.json: "
    };
    // When a step on the way is missing or of the wrong type, the error names that step and not
    // the field asked for: at(3) of a two-element array reports /levels/3 as the missing object.
    // Cut text keeps 40 bytes, the opening quote and 39 digits, then three dots without a closing
    // quote; in "wide" that ends just before the two-byte letter. Range errors quote the number as
    // stored, so 1e-300 is not shown as the zero a float would make of it.
    const Case cases[] = {
        {"missing field", [](auto& r) { r.child("levels").at(0).template get<int>("moves"); },
         "/levels/0/moves: expected integer, got nothing"},
        {"wrong type in array element",
         [](auto& r) { r.child("levels").at(1).template get<int>("moveCount"); },
         "/levels/1/moveCount: expected integer, got string \"12\""},
        {"index past the end",
         [](auto& r) { r.child("levels").at(3).template get<int>("moveCount"); },
         "/levels/3: expected object, got nothing"},
        {"fraction for integer", [](auto& r) { r.template get<int>("speed"); },
         "/speed: expected integer from -2147483648 to 2147483647, got number 1.5"},
        {"integer out of range", [](auto& r) { r.template get<int>("huge"); },
         "/huge: expected integer from -2147483648 to 2147483647, got number 3000000000"},
        {"negative for unsigned", [](auto& r) { r.template get<unsigned>("count"); },
         "/count: expected integer from 0 to 4294967295, got number -2"},
        {"text for boolean", [](auto& r) { r.template get<bool>("name"); },
         "/name: expected boolean, got string \"Pyramid\""},
        {"boolean for string", [](auto& r) { r.template get<std::string>("flag"); },
         "/flag: expected string, got boolean true"},
        {"object for number", [](auto& r) { r.template get<float>("levels"); },
         "/levels: expected number, got array"},
        {"bad vector element", [](auto& r) { r.template get<std::vector<int>>("ints"); },
         "/ints/2: expected integer, got string \"x\""},
        {"child of a string", [](auto& r) { r.child("name").template get<int>("x"); },
         "/name: expected object, got string \"Pyramid\""},
        {"present optional of wrong type", [](auto& r) { r.template get<int>("name", 3); },
         "/name: expected integer, got string \"Pyramid\""},
        {"escaped key", [](auto& r) { r.template get<std::string>("a/b~c"); },
         "/a~1b~0c: expected string, got number 1"},
        {"long text is cut", [](auto& r) { r.template get<int>("long"); },
         "/long: expected integer, got string \"012345678901234567890123456789012345678..."},
        {"custom check",
         [](auto& r) { r.child("levels").at(0).child("moveCount").fail("a multiple of 10"); },
         "/levels/0/moveCount: expected a multiple of 10, got number 25"},
        {"whole document", [](auto& r) { r.template as<int>(); },
         "/: expected integer, got object"},
        {"long text is cut between letters", [](auto& r) { r.template get<int>("wide"); },
         "/wide: expected integer, got string \"012345678901234567890123456789012345678..."},
        {"too large for a float", [](auto& r) { r.template get<float>("big"); },
         "/big: expected a number from -3.4028235e+38 to 3.4028235e+38, got number 3.5e+38"},
        {"number below a range", [](auto& r) { r.child("tiny").between(0.01f, 100.0f); },
         "/tiny: expected a number from 0.01 to 100, got number 1e-300"},
        {"integer above a range", [](auto& r) { r.child("depth").between(2, 30); },
         "/depth: expected an integer from 2 to 30, got number 31"},
        {"array element out of range",
         [](auto& r) { r.child("position").at(1).between(-1e4f, 1e4f); },
         "/position/1: expected a number from -10000 to 10000, got number 1000000000"},
        {"range of the wrong type", [](auto& r) { r.child("name").between(0.0, 1.0); },
         "/name: expected number, got string \"Pyramid\""},
    };
    for (const Case& c : cases) {
        try {
            c.read(reader());
            // Reaching this line means the read succeeded. ADD_FAILURE records that and lets the
            // remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "content/resources/Level.json: " + c.message)
                << c.name;
        }
    }
}

// Values made in code rather than parsed can hold what no file can: they are refused the same way.
TEST(ContentReader, NumbersThatAreNotFiniteAreRefused) {
    const double kInf = std::numeric_limits<double>::infinity();
    // JSON text has no way to write infinity or NaN, so the document is built from C++ values. The
    // bytes ff fe never occur in valid UTF-8, and the JSON library by default throws its own error
    // when asked to print such a string.
    const nlohmann::json doc = {{"inf", kInf},
                                {"minf", -kInf},
                                {"nan", std::numeric_limits<double>::quiet_NaN()},
                                {"bad", std::string("\xff\xfe")}};
    ContentReader r("Made.json", doc);
    struct Case {
        const char* key;
        std::string message;
    };
    const Case cases[] = {{"inf", "Made.json: /inf: expected a finite number, got number inf"},
                          {"minf", "Made.json: /minf: expected a finite number, got number -inf"},
                          {"nan", "Made.json: /nan: expected a finite number, got number nan"}};
    for (const Case& c : cases) {
        try {
            r.get<double>(c.key);
            ADD_FAILURE() << c.key << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_THROW(r.get<float>(c.key), ContentError) << c.key;
        // NaN compares false with everything, so a test for below the minimum or above the maximum
        // would let it pass; it has to be refused separately.
        EXPECT_THROW(r.child(c.key).between(0.0, 1.0), ContentError) << c.key;
    }
    // Text that is not UTF-8 still makes a message rather than a library error.
    EXPECT_THROW(r.get<int>("bad"), ContentError);
}

TEST(ContentReader, ValuesWithinARangeAreRead) {
    ContentReader r = reader();
    // Both ends belong to the range: a range of the single value 1.5 accepts 1.5, and the next two
    // checks sit exactly on the lower and the upper end.
    EXPECT_EQ(r.child("speed").between(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(r.child("count").between(-2, 0), -2);
    EXPECT_EQ(r.child("depth").between(2, 31), 31);
    // With double bounds the value is read as a double, so 3.5e38 passes here though reading it as
    // a float fails.
    EXPECT_EQ(r.child("big").between(0.0, 1e39), 3.5e38);
}

TEST(ContentReader, ErrorIsARuntimeErrorCarryingItsParts) {
    try {
        reader().get<int>("name");
        // FAIL returns from the test at once, and throws nothing that the handler below could
        // mistake for the expected error.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Catching by the standard base type proves that general handlers see the error too; the
        // cast then recovers the file and path kept apart from the message.
        const auto* content = dynamic_cast<const ContentError*>(&e);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->file(), "content/resources/Level.json");
        EXPECT_EQ(content->where(), "/name");
    }
}

// A reader's path is the JSON pointer of its node below the node the first reader was given,
// however it was reached; a missing node is named by where it was looked for.
TEST(ContentReader, PathsNameTheNodeFromTheReadersTop) {
    // The array "same" holds equal values on purpose: a path found by searching for a matching
    // value would answer /same/0 for the second element. The key "b~/c" needs both escapes, ~0 for
    // the tilde and ~1 for the slash.
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "a": {"b~/c": [10, {"d": [1, [2, 3]]}], "e": null},
        "same": [10, 10],
        "f": []
    })");
    struct Case {
        const char* name;
        // Each case walks from the top reader to a node and returns the reader it ends on; it runs
        // once for the path and once more for the error.
        std::function<ContentReader(const ContentReader&)> reach;
        const char* path;
    };
    const Case cases[] = {
        {"the top itself", [](const ContentReader& r) { return r; }, ""},
        {"escaped key, then index",
         [](const ContentReader& r) { return r.child("a").child("b~/c").at(0); }, "/a/b~0~1c/0"},
        {"deep in arrays",
         [](const ContentReader& r) {
             return r.child("a").child("b~/c").at(1).child("d").at(1).at(1);
         },
         "/a/b~0~1c/1/d/1/1"},
        {"equal values apart", [](const ContentReader& r) { return r.child("same").at(1); },
         "/same/1"},
        {"a null value", [](const ContentReader& r) { return r.child("a").child("e"); }, "/a/e"},
        {"missing key", [](const ContentReader& r) { return r.child("a").child("zz"); }, "/a/zz"},
        {"missing escaped key", [](const ContentReader& r) { return r.child("x/y"); }, "/x~1y"},
        {"index past the end", [](const ContentReader& r) { return r.child("f").at(4); }, "/f/4"},
        {"index past the end, deep",
         [](const ContentReader& r) { return r.child("a").child("b~/c").at(1).child("d").at(7); },
         "/a/b~0~1c/1/d/7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reach(ContentReader("top.json", doc)).path(), c.path) << c.name;
        try {
            // Calling fail throws whether or not the node exists, so missing nodes can be checked
            // in the same way as present ones.
            c.reach(ContentReader("top.json", doc)).fail("a test value");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "top.json") << c.name;
            // The top node has an empty path but is reported as "/" in errors, so an empty
            // expected path is swapped for that.
            EXPECT_EQ(e.where(), *c.path ? c.path : "/") << c.name;
        }
    }
    // A reader given an inner node counts from there.
    ContentReader inner("inner.json", doc["a"]["b~/c"][1]);
    // From the document's own top this node would be /a/b~0~1c/1/d/1; the steps above the given
    // node are not known to the reader.
    EXPECT_EQ(inner.child("d").at(1).path(), "/d/1");
    EXPECT_EQ(inner.child("nope").path(), "/nope");
    EXPECT_EQ(inner.child("d").at(1).file(), "inner.json");
}

}  // namespace
}  // namespace engine
