#pragma once
// The resources folder: settings assets as JSON files under content/resources/, read by path or
// by their "type" field, parsed once and kept for the run.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// One typed settings asset.
struct Asset {
    std::filesystem::path
        path;  // relative to the resources root, e.g. "Kestrio/KSMaxSettings.json"
    std::filesystem::path file;  // full path, for messages
    nlohmann::json json;
};

class Resources {
  public:
    // Defaults to the repository's content/resources. Changing it drops the cache.
    static void setRoot(std::filesystem::path root);
    static std::filesystem::path root();

    // A document by path under the root; ".json" may be left out. Throws ContentError when the
    // file is missing or malformed.
    static nlohmann::json loadJson(const std::filesystem::path& relativePath);

    // Every asset whose top-level "type" is type, sorted by relative path. Scanning parses every
    // JSON file under the root, so a malformed one throws ContentError.
    static std::vector<Asset> loadAll(std::string_view type);
    // The first of loadAll(type), if any.
    static std::optional<Asset> load(std::string_view type);

    static void clearCache();

    // Reads and parses one JSON file; ContentError names the file and the parser's position, or
    // the JSON path of a value that cannot be held. Files over kMaxFileBytes are refused.
    static nlohmann::json parseFile(const std::filesystem::path& file);
    // The same, parsed once and kept for the run: later calls hand out the kept document while
    // the file's size and modification time are unchanged (and, for a file written in the last
    // few seconds, whose time may not have moved yet, while its text is unchanged too). A file
    // that changed is parsed again, so testers can edit content while the game runs.
    static std::shared_ptr<const nlohmann::json> cachedFile(const std::filesystem::path& file);

    // The largest content file read: the shipped ones are a few kilobytes.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
};

}  // namespace engine
