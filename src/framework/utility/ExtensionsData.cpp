/*
 * Draws random colours and signs from the engine's random source and tests whether a text holds a
 * JSON object or array. The JSON test trims the text and compares its outer brackets before the
 * costlier parse, whose errors are logged at debug level and turned into false.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utility/Extensions.h"

namespace framework {

engine::Color Extensions::GetRandomColor() {
    // Separate statements: the channels must take the draws in order.
    float r = engine::Random::value();
    float g = engine::Random::value();
    float b = engine::Random::value();
    return engine::Color(r, g, b, 1.0f);
}

int Extensions::GetRandomMinusOneOrOne() {
    // A draw of exactly 0.5 gives -1.
    return engine::Random::value() > 0.5f ? 1 : -1;
}

bool Extensions::IsValidJson(const char* text) {
    return text != nullptr && IsValidJson(std::string_view(text));
}

bool Extensions::IsValidJson(std::string_view text) {
    if (text.size() < 2) {
        return false;
    }
    // Vertical tab and form feed are trimmed here because the JSON parser does not take them as
    // white space.
    const std::string_view space = " \t\n\v\f\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return false;
    }
    std::string_view body = text.substr(first, text.find_last_not_of(space) - first + 1);
    bool object = body.front() == '{' && body.back() == '}';
    bool array = body.front() == '[' && body.back() == ']';
    // A bare value such as 12 would parse, but is refused here.
    if (body.size() < 2 || !(object || array)) {
        return false;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(body);
        (void)parsed;
        return true;
    } catch (const nlohmann::json::exception& e) {
        engine::Log::debug(e.what());
    } catch (const std::exception& e) {
        engine::Log::debug(fmt::format("Unexpected error while reading JSON: {}", e.what()));
    }
    return false;
}

}  // namespace framework
