/*
 * Gives game code the device id, the network state, a way to quit, file searches and an MD5 of
 * text. Both searches read directories through one sorted listing that leaves out links to
 * directories, so their order is stable and they cannot run round a loop of links. They differ in
 * their walk: FindFile goes depth first and stops at its first hit, while GetFilesRecursively goes
 * level by level and collects the matches.
 */
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/utility/Extensions.h"
#include "platform/AndroidBridge.h"
#include "platform/Device.h"
#include "platform/Md5.h"

namespace framework {
namespace {

namespace fs = std::filesystem;
using platform::AndroidBridge;

// "*" any run of characters, "?" exactly one; the whole name must match.
bool wildcardMatch(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") {
        return true;  // the conventional "every file", with or without an extension
    }
    // starP is the last "*" met and starN the place in the name where the text after that star is
    // being tried. On a mismatch the star swallows one more character and matching resumes behind
    // it. With "aab" and "*ab", the try at 0 fails on the second "a", starN becomes 1, and "ab"
    // then matches to the end.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Cuts at the last dot only: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty name.
std::string_view withoutExtension(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

struct Listing {
    std::vector<fs::path> files;
    std::vector<fs::path> directories;  // real ones only, never links to them
};

// One directory's entries in name order, so walks do not depend on the file system's order.
Listing list(const fs::path& dir, const char* who) {
    Listing out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    // A read error ends the loop, and the entries gathered up to then are still returned after the
    // warning.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code typeEc;
        // The link test has to come first, because is_directory follows links and would report a
        // linked directory as a real one.
        if (e.is_symlink(typeEc)) {
            if (!e.is_directory(typeEc)) {
                out.files.push_back(e.path());
            }
        } else if (e.is_directory(typeEc)) {
            out.directories.push_back(e.path());
        } else {
            out.files.push_back(e.path());
        }
    }
    if (ec) {
        engine::Log::warn("{}: cannot read the directory {}: {}", who, dir.string(), ec.message());
    }
    std::sort(out.files.begin(), out.files.end());
    std::sort(out.directories.begin(), out.directories.end());
    return out;
}

// The files of a directory are tried before its subdirectories. The name is compared without its
// extension, so fileName must be given without one.
std::optional<std::string> findIn(std::string_view fileName, const fs::path& dir) {
    Listing here = list(dir, "FindFile");
    for (const fs::path& f : here.files) {
        if (withoutExtension(f.filename().string()) == fileName) {
            return f.string();
        }
    }
    for (const fs::path& sub : here.directories) {
        if (auto found = findIn(fileName, sub)) {
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string Extensions::DeviceID() {
    AndroidBridge::Object host = AndroidBridge::findClass(AndroidBridge::kActivityHost);
    AndroidBridge::Object activity = AndroidBridge::call<AndroidBridge::Object>(host, "getContext");
    AndroidBridge::Object resolver =
        AndroidBridge::call<AndroidBridge::Object>(activity, "getContentResolver");
    AndroidBridge::Object secure = AndroidBridge::findClass("android.provider.Settings$Secure");
    // The lookup needs the activity's content resolver, hence the chain above. The objects are
    // released only once the string has been fetched.
    std::string id = AndroidBridge::call<std::string>(secure, "getString", resolver, "android_id");
    AndroidBridge::release(host);
    AndroidBridge::release(activity);
    AndroidBridge::release(resolver);
    AndroidBridge::release(secure);
    return id;
}

bool Extensions::CheckNet() {
    return platform::Device::isInternetReachable();
}

void Extensions::Quit() {
    engine::Application::quit();
}

std::optional<std::string> Extensions::FindFile(std::string_view fileName,
                                                std::string_view directory) {
    std::error_code ec;
    // With an error code, a path that does not exist gives false instead of an exception.
    if (!fs::is_directory(fs::path(directory), ec)) {
        engine::Log::warn("FindFile: {} is not a directory", directory);
        return std::nullopt;
    }
    return findIn(fileName, fs::path(directory));
}

std::vector<std::string> Extensions::GetFilesRecursively(std::string_view path,
                                                         std::string_view pattern) {
    std::vector<std::string> result;
    std::error_code ec;
    if (!fs::is_directory(fs::path(path), ec)) {
        return result;
    }
    std::vector<fs::path> queue{fs::path(path)};
    // The queue grows inside the loop, so it is walked by index; the insert below may move its
    // storage and would invalidate iterators.
    for (size_t next = 0; next < queue.size(); ++next) {
        Listing here = list(queue[next], "GetFilesRecursively");
        for (const fs::path& f : here.files) {
            if (wildcardMatch(f.filename().string(), pattern)) {
                result.push_back(f.string());
            }
        }
        queue.insert(queue.end(), here.directories.begin(), here.directories.end());
    }
    return result;
}

// Hashes an ASCII form of the text in which each non-ASCII character is "?". Texts that differ
// only in such characters therefore share a hash.
std::string Extensions::CalculateMD5Hash(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ascii += static_cast<char>(c);
            ++i;
            continue;
        }
        // One "?" per character: a lead byte takes its continuation bytes with it.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut short ends at the first byte that is not a continuation: E2 82 41 gives
        // "?A". A stray continuation byte has length 1 and gives its own "?".
        size_t k = 1;
        while (k < length && i + k < text.size() &&
               (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) {
            ++k;
        }
        ascii += '?';
        i += k;
    }
    return platform::Md5::hex(ascii);
}

}  // namespace framework
