#include "platform/Device.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct DeviceState {
    std::optional<fs::path> idFile;
    std::string id;
    bool reachable = true;
};
DeviceState& state() {
    static DeviceState s;
    return s;
}

// Not the engine's shared generator: a --seed replay must not give two devices one id. The
// kernel's generator asked straight: the crypto library's would first seed a generator of its
// own, which costs more than the rest of start-up's id work together.
std::string randomId() {
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device rd;
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(rd());
        }
    }
    std::string out;
    for (unsigned char b : bytes) {
        out += fmt::format("{:02x}", b);
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos) {
        return {};
    }
    size_t last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// Writes to a temporary file and renames it over the old one, so a crash leaves either the old
// file or the new one, never half of one.
bool store(const fs::path& file, const std::string& id) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
    }
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::warn("Cannot store the device id in {}: {}", file.string(),
                          std::strerror(errno));
        return false;
    }
    std::string text = id + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (ok) {
        fs::rename(tmp, file, ec);
        ok = !ec;
        err = ec.value();
    }
    if (!ok) {
        engine::Log::warn("Cannot store the device id in {}: {}", file.string(),
                          std::strerror(err));
        fs::remove(tmp, ec);
    }
    return ok;
}

}  // namespace

bool Device::isValidId(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string Device::loadOrCreateId(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string id = trimmed(text.str());
        if (in && isValidId(id)) {
            return id;
        }
        engine::Log::warn("Device id file {} is {}; making a new device id", file.string(),
                          id.empty() ? "empty or unreadable" : "corrupt");
    }
    std::string id = randomId();
    store(file, id);
    engine::Log::info("New device id {}", id);
    return id;
}

std::string Device::id() {
    DeviceState& s = state();
    fs::path file = engine::DataDir::get() / kIdFileName;
    if (!s.idFile || *s.idFile != file) {
        s.id = loadOrCreateId(file);
        s.idFile = file;
    }
    return s.id;
}

bool Device::isInternetReachable() {
    return state().reachable;
}
void Device::setInternetReachable(bool reachable) {
    state().reachable = reachable;
}

void Device::reset() {
    state() = DeviceState{};
}

}  // namespace platform
