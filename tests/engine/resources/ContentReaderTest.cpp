#include "engine/resources/ContentReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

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
    "long": "0123456789012345678901234567890123456789-and-more"
})");

ContentReader reader() {
    return ContentReader("content/resources/Level.json", kDoc);
}

TEST(ContentReader, ReadsWellTypedValues) {
    ContentReader r = reader();
    EXPECT_EQ(r.get<std::string>("name"), "Pyramid");
    EXPECT_EQ(r.get<float>("speed"), 1.5f);
    EXPECT_EQ(r.get<double>("count"), -2.0);
    EXPECT_EQ(r.get<int>("whole"), 4);
    EXPECT_TRUE(r.get<bool>("flag"));
    EXPECT_EQ(r.get<long long>("huge"), 3000000000LL);
    EXPECT_EQ(r.child("levels").size(), 2u);
    EXPECT_EQ(r.child("levels").at(0).get<int>("moveCount"), 25);
    EXPECT_EQ(r.child("levels").at(0).path(), "/levels/0");
    EXPECT_EQ(r.get<nlohmann::json>("levels")[1]["moveCount"], "12");
    EXPECT_EQ(r.get<int>("absent", 7), 7);
    EXPECT_FALSE(r.child("absent").present());
    EXPECT_TRUE(r.has("flag"));
    EXPECT_FALSE(r.has("absent"));
    EXPECT_EQ(r.child("levels").at(0).keys(), std::vector<std::string>{"moveCount"});
}

TEST(ContentReader, ErrorsNameFilePathAndExpectation) {
    struct Case {
        const char* name;
        std::function<void(const ContentReader&)> read;
        std::string message;  // after "content/resources/Level.json: "
    };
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
    };
    for (const Case& c : cases) {
        try {
            c.read(reader());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), "content/resources/Level.json: " + c.message)
                << c.name;
        }
    }
}

TEST(ContentReader, ErrorIsARuntimeErrorCarryingItsParts) {
    try {
        reader().get<int>("name");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const auto* content = dynamic_cast<const ContentError*>(&e);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->file(), "content/resources/Level.json");
        EXPECT_EQ(content->where(), "/name");
    }
}

}  // namespace
}  // namespace engine
