#include "engine/resources/Resources.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#if __has_include(<sys/stat.h>) && defined(__unix__)
#include <sys/stat.h>
#endif

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentParser.h"
#include "engine/resources/ContentReader.h"

#ifndef SLOTSORT_CONTENT_DIR
#define SLOTSORT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// A content file as last parsed, and what tells whether it changed since.
struct KeptFile {
    std::uintmax_t size = 0;
    fs::file_time_type written;
    fs::file_time_type readAt;  // when the text was last read or compared
    std::string text;
    std::shared_ptr<const nlohmann::json> doc;
};

struct Cache {
    std::mutex mutex;
    std::map<fs::path::string_type, KeptFile, std::less<>> files;  // by the path as given
    fs::path root = fs::path(SLOTSORT_CONTENT_DIR) / "resources";
    std::map<std::string, nlohmann::json> documents;  // by relative path
    // The document key each path asked of loadJson resolved to: documents stay for the run, so
    // a path is resolved against the file system (its links followed) only the first time.
    std::map<fs::path::string_type, std::string, std::less<>> resolved;
    std::optional<std::vector<Asset>> typed;  // every typed asset, sorted by path
};

Cache& cache() {
    static Cache c;
    return c;
}

// A regular file's size and modification time: one system call where there is stat (every level
// load looks at each content file it uses).
bool stampOf(const fs::path& file, std::uintmax_t& size, fs::file_time_type& written) {
#if __has_include(<sys/stat.h>) && defined(__unix__)
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    size = static_cast<std::uintmax_t>(st.st_size);
    const auto since = std::chrono::seconds(st.st_mtim.tv_sec) +
                       std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    written = std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since)));
    return true;
#else
    std::error_code sizeError, timeError;
    size = fs::file_size(file, sizeError);
    written = fs::last_write_time(file, timeError);
    return !sizeError && !timeError;
#endif
}

const nlohmann::json& documentLocked(Cache& c, const std::string& key, const fs::path& file) {
    auto it = c.documents.find(key);
    if (it == c.documents.end()) {
        it = c.documents.emplace(key, Resources::parseFile(file)).first;
    }
    return it->second;
}

std::vector<Asset> scanLocked(Cache& c) {
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    if (!fs::is_directory(c.root, ec)) {
        Log::warn("Resources folder {} does not exist", c.root.string());
        return {};
    }
    for (auto it = fs::recursive_directory_iterator(
             c.root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.emplace_back(fs::relative(it->path(), c.root, ec).generic_string(), it->path());
        }
    }
    if (ec) {
        Log::error("Cannot list the resources folder {}: {}", c.root.string(), ec.message());
    }
    std::sort(files.begin(), files.end());

    std::vector<Asset> assets;
    for (const auto& [relative, file] : files) {
        const nlohmann::json& doc = documentLocked(c, relative, file);
        // Plain documents (level lists and the like) live here too; only typed ones are assets.
        if (!doc.is_object() || !doc.contains("type")) {
            continue;
        }
        ContentReader(file, doc).get<std::string>("type");  // a non-text type is broken content
        assets.push_back({relative, file, doc});
    }
    return assets;
}

}  // namespace

void Resources::setRoot(fs::path root) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.root = std::move(root);
    c.documents.clear();
    c.resolved.clear();
    c.files.clear();
    c.typed.reset();
}

fs::path Resources::root() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.root;
}

namespace {
std::string readText(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        throw ContentError(file, "", "file not found");
    }
    // A folder, a device or a pipe named like a content file would never end or never parse.
    if (!fs::is_regular_file(file, ec)) {
        throw ContentError(file, "", "expected a regular file");
    }
    auto tooLarge = [&file](std::uintmax_t size) {
        return ContentError(file, "",
                            "expected at most " + std::to_string(Resources::kMaxFileBytes) +
                                " bytes, got " + std::to_string(size) + " or more");
    };
    std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > Resources::kMaxFileBytes) {
        throw tooLarge(size);
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char chunk[1 << 14];
    while (in) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked again while reading: the file may have grown since.
        if (text.size() > Resources::kMaxFileBytes) {
            throw tooLarge(text.size());
        }
    }
    if (!in.eof() || in.bad()) {
        throw ContentError(file, "", "cannot read the file");
    }
    return text;
}
}  // namespace

nlohmann::json Resources::parseFile(const fs::path& file) {
    return ContentParser::parse(readText(file), file);
}

std::shared_ptr<const nlohmann::json> Resources::cachedFile(const fs::path& file) {
    // File times move in steps of the file system's clock: a file rewritten within one step of
    // its last write keeps its time. Size and time alone tell only when the kept text was read
    // well after the file was written; otherwise the text is compared.
    constexpr auto kSettled = std::chrono::seconds(2);
    std::uintmax_t size = 0;
    fs::file_time_type written;
    const bool stamped = stampOf(file, size, written);
    // Looked up by the path's own text: no copy of it on every load's look at every file.
    const fs::path::string_type& key = file.native();
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        auto it = c.files.find(key);
        if (stamped && it != c.files.end() && it->second.size == size &&
            it->second.written == written && it->second.readAt - written > kSettled) {
            return it->second.doc;
        }
    }
    const fs::file_time_type readAt = fs::file_time_type::clock::now();
    std::string text = readText(file);
    std::lock_guard lock(c.mutex);
    auto it = c.files.find(key);
    if (it != c.files.end() && it->second.text == text) {
        it->second.size = size;
        it->second.written = written;
        it->second.readAt = readAt;
        return it->second.doc;
    }
    auto doc = std::make_shared<const nlohmann::json>(ContentParser::parse(text, file));
    if (stamped) {
        c.files[key] = {size, written, readAt, std::move(text), doc};
    }
    return doc;
}

nlohmann::json Resources::loadJson(const fs::path& relativePath) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (auto known = c.resolved.find(relativePath.native()); known != c.resolved.end()) {
        if (auto doc = c.documents.find(known->second); doc != c.documents.end()) {
            return doc->second;
        }
    }
    fs::path file = c.root / relativePath;
    std::error_code ec;
    if (!relativePath.has_extension() && !fs::exists(file, ec)) {
        file += ".json";
    }
    std::string key = fs::relative(file, c.root, ec).generic_string();
    if (ec || key.empty()) {
        key = file.generic_string();
    }
    const nlohmann::json& doc = documentLocked(c, key, file);
    c.resolved.insert_or_assign(relativePath.native(), std::move(key));
    return doc;
}

std::vector<Asset> Resources::loadAll(std::string_view type) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!c.typed) {
        c.typed = scanLocked(c);
    }
    std::vector<Asset> out;
    for (const Asset& a : *c.typed) {
        if (a.json.at("type").get_ref<const std::string&>() == type) {
            out.push_back(a);
        }
    }
    return out;
}

std::optional<Asset> Resources::load(std::string_view type) {
    std::vector<Asset> all = loadAll(type);
    if (all.empty()) {
        return std::nullopt;
    }
    return std::move(all.front());
}

void Resources::clearCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.documents.clear();
    c.resolved.clear();
    c.files.clear();
    c.typed.reset();
}

}  // namespace engine
