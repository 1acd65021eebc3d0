/*
 * Turns each event into one line of text and appends it through writeLine(), which opens the file
 * on first need and syncs when enough time has passed. Failures from opening, writing and syncing
 * all go through fail(). A failed open leaves fd_ negative, so the next event tries again.
 */
#include "platform/AnalyticsJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace platform {

AnalyticsJournal::AnalyticsJournal(std::filesystem::path file) : path_(std::move(file)) {}

AnalyticsJournal::~AnalyticsJournal() {
    if (fd_ >= 0) {
        if (unsynced_) {
            sync();
        }
        ::close(fd_);
    }
}

bool AnalyticsJournal::sync() {
    // Noted before the flush and kept if it fails, so a failing device is tried about once a
    // second and not for each event.
    lastSync_ = std::chrono::steady_clock::now();
    unsynced_ = false;
    if (::fdatasync(fd_) != 0) {
        fail("sync", errno);
        return false;
    }
    return true;
}

std::string AnalyticsJournal::line(const nlohmann::json& event) {
    // Strings come from game code and ad networks: replacing bad UTF-8 keeps dump() from
    // throwing, and JSON escaping keeps quotes and newlines from splitting a line.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AnalyticsJournal::open() {
    if (fd_ >= 0) {
        return true;
    }
    std::error_code ec;
    if (path_.has_parent_path()) {
        // The error code is ignored because a missing folder makes the open below fail, and that
        // failure is reported.
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail("open", errno);
        return false;
    }
    return true;
}

void AnalyticsJournal::fail(const char* what, int err) {
    // The flag stays up until writeLine() reaches its end again, so repeated failures in between
    // add no further warnings.
    if (!failing_) {
        engine::Log::warn("Analytics journal {}: cannot {} ({}); events are lost until it works",
                          path_.string(), what, std::strerror(err));
    }
    failing_ = true;
}

void AnalyticsJournal::write(const nlohmann::json& event) {
    writeLine(line(event));
}

void AnalyticsJournal::write(const nlohmann::ordered_json& event) {
    writeLine(event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AnalyticsJournal::writeLine(std::string text) {
    if (!open()) {
        return;
    }
    text.push_back('\n');
    // One write() per line: with O_APPEND the whole line lands at the end in one piece.
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write", errno);
            return;
        }
        // A write may take only part of the line: if 60 of 100 bytes go out, the loop continues
        // with the remaining 40.
        p += n;
        left -= static_cast<size_t>(n);
    }
    unsynced_ = true;
    constexpr auto kSyncEvery = std::chrono::seconds(1);
    // Lines written 0.2 and 0.9 seconds after a sync wait, and one at 1.0 flushes all three. A
    // failed sync returns before the recovery message.
    if (std::chrono::steady_clock::now() - lastSync_ >= kSyncEvery && !sync()) {
        return;
    }
    if (failing_) {
        engine::Log::info("Analytics journal {} is writable again", path_.string());
        failing_ = false;
    }
}

}  // namespace platform
