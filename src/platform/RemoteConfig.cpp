/*
 * Keeps one process-wide set of text values by key, filled from a JSON file or by single calls,
 * and simulates the fetch after which the service counts as initialised. The fetch loads nothing:
 * values can be read before, during and after it. startFetch() schedules complete(), which sets
 * the initialised flag once and runs the callbacks that waited for it; callbacks registered later
 * go through MainLoop. reset() moves to a new generation, which makes a completion scheduled
 * earlier harmless.
 */
#include "platform/RemoteConfig.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/MainLoop.h"

namespace platform {
namespace {

using nlohmann::json;

struct RemoteState {
    // The transparent comparison lets find() and contains() take a string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> values;
    float delay = 0;
    // Set by the first startFetch() and cleared only by reset(), so it stays true after the fetch
    // has completed.
    bool fetching = false;
    bool initialized = false;
    // Bumped by reset() so a fetch still under way from before is ignored when it lands.
    unsigned generation = 0;
    std::vector<std::function<void()>> waiting;
};
RemoteState& state() {
    static RemoteState s;
    return s;
}

// The text a value stands for, or nothing for types the service does not carry.
std::optional<std::string> asText(const json& v) {
    switch (v.type()) {
        case json::value_t::string:
            return v.get<std::string>();
        case json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
            return std::to_string(v.get<std::int64_t>());
        case json::value_t::number_unsigned:
            return std::to_string(v.get<std::uint64_t>());
        case json::value_t::number_float: {
            double d = v.get<double>();
            // 3.0 in a file means the integer 3 to anyone reading it with an integer parser.
            if (std::trunc(d) == d && std::fabs(d) < 1e15) {
                return std::to_string(static_cast<std::int64_t>(d));
            }
            // Fractions keep the JSON library's notation, so 2.5 gives "2.5". So do whole numbers
            // from 1e15 up; the limit keeps the cast above well inside the 64-bit range.
            return v.dump();
        }
        // Null, arrays and objects end here, and loadFile() skips them.
        default:
            return std::nullopt;
    }
}

void complete(unsigned generation) {
    RemoteState& s = state();
    if (generation != s.generation || s.initialized) {
        return;
    }
    s.initialized = true;
    engine::Log::info("Remote configuration initialised ({} values)", s.values.size());
    std::vector<std::function<void()>> waiting;
    // Swapped out before any callback runs, because a callback may call reset() or register
    // another one, and neither may touch the vector being walked. The flag is already set, so a
    // callback registered from inside goes to MainLoop, not to this list.
    waiting.swap(s.waiting);
    for (auto& fn : waiting) {
        fn();
    }
}

}  // namespace

// A stored empty text counts as a value; the default is only for an absent key.
std::string RemoteConfig::getValue(std::string_view key, std::string_view defaultText) {
    const auto& values = state().values;
    auto it = values.find(key);
    return it == values.end() ? std::string(defaultText) : it->second;
}

bool RemoteConfig::hasValue(std::string_view key) {
    return state().values.contains(key);
}

void RemoteConfig::setValue(std::string key, std::string text) {
    state().values.insert_or_assign(std::move(key), std::move(text));
}

// Values are stored only after the whole file has been read and parsed, so a failure leaves the
// earlier ones as they were. A good file is merged in: its keys replace equal ones and the others
// stay.
bool RemoteConfig::loadFile(const std::filesystem::path& path) {
    auto unreadable = [&path] {
        engine::Log::warn("Remote configuration {}: cannot be read; every key keeps its default",
                          path.string());
        return false;
    };
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // Opening a folder as a stream succeeds on some systems, so it is tested separately; the
    // error-code overload reports trouble without throwing.
    if (!in || std::filesystem::is_directory(path, ec)) {
        return unreadable();
    }
    // In chunks, so a device or a pipe that never ends stops at the limit.
    std::string text;
    constexpr std::size_t kChunk = 64 * 1024;
    // Each round grows the text by a chunk and trims it to what arrived: 100,000 bytes come as
    // 65,536 and then 34,464, and the short read ends the loop. With <=, a file of exactly the
    // limit gets one more read, which finds the end, and is accepted.
    while (in && text.size() <= kMaxFileBytes) {
        std::size_t had = text.size();
        text.resize(had + kChunk);
        in.read(text.data() + had, static_cast<std::streamsize>(kChunk));
        text.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > kMaxFileBytes) {
        throw Refused("Remote configuration " + path.string() + ": larger than " +
                      std::to_string(kMaxFileBytes / (1024 * 1024)) +
                      " MiB (or it never ends); not read");
    }
    // Reaching the end sets the eof and fail bits but not bad, which means a real read error.
    if (in.bad()) {
        return unreadable();
    }
    // With exceptions switched off, malformed or empty text gives a discarded value instead of a
    // throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        engine::Log::warn("Remote configuration {}: not valid JSON; every key keeps its default",
                          path.string());
        return false;
    }
    if (!doc.is_object()) {
        engine::Log::warn(
            "Remote configuration {}: expected an object of key -> value, found {}; every key "
            "keeps its default",
            path.string(), doc.type_name());
        return false;
    }
    std::size_t taken = 0;
    for (const auto& [key, value] : doc.items()) {
        if (auto text = asText(value)) {
            setValue(key, std::move(*text));
            ++taken;
        } else {
            engine::Log::warn(
                "Remote configuration {}: \"{}\" is {}, not a string, number or boolean; "
                "skipped",
                path.string(), key, value.type_name());
        }
    }
    engine::Log::info("Remote configuration {}: {} values", path.string(), taken);
    return true;
}

// Takes effect at the next startFetch(), which reads the delay once; a fetch already scheduled
// keeps its time.
void RemoteConfig::setFetchDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        engine::Log::warn("Remote configuration fetch delay {} is not a time; using 0", seconds);
        seconds = 0;
    }
    state().delay = seconds;
}

float RemoteConfig::fetchDelay() {
    return state().delay;
}

void RemoteConfig::startFetch() {
    RemoteState& s = state();
    if (s.fetching || s.initialized) {
        return;
    }
    s.fetching = true;
    unsigned generation = s.generation;
    // Holds the generation by value. If this is scheduled in generation 0 and reset() moves on to
    // 1, complete() sees 0 against 1 and returns.
    auto done = [generation] { complete(generation); };
    if (!engine::Engine::exists()) {
        done();
    } else if (s.delay > 0) {
        engine::Engine::get().delayCall(nullptr, s.delay, done, true);
    } else {
        engine::Engine::get().post(done);
    }
}

bool RemoteConfig::isInitialized() {
    return state().initialized;
}

void RemoteConfig::onInitialized(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    if (state().initialized) {
        MainLoop::deliver(std::move(callback));
    } else {
        // Run from complete(), which is itself on the loop.
        state().waiting.push_back(std::move(callback));
    }
}

void RemoteConfig::reset() {
    RemoteState& s = state();
    // Read before the state is replaced: a fresh state starts at 0 again, which could match a
    // fetch still under way.
    unsigned next = s.generation + 1;
    s = RemoteState{};
    s.generation = next;
}

}  // namespace platform
