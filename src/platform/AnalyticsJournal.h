#pragma once
// Appends analytics events to a JSON-lines file, one compact object per line, each line written
// before write() returns, so a crash or a kill of the game loses none. Syncing to the device
// (against a power cut) is done at most once a second and on close: a sync per event cost a
// disk flush for every tap of a level.

#include <chrono>
#include <filesystem>

#include "platform/AnalyticsSink.h"

namespace platform {

class AnalyticsJournal : public AnalyticsSink {
  public:
    explicit AnalyticsJournal(std::filesystem::path file);
    ~AnalyticsJournal() override;
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // A file that cannot be written is logged once and the event is lost; the game goes on.
    void write(const nlohmann::json& event) override;
    // The same for a document whose keys keep their insertion order.
    void write(const nlohmann::ordered_json& event);
    const std::filesystem::path& path() const { return path_; }

    // The exact text of one journal line (no newline): compact, invalid UTF-8 replaced.
    static std::string line(const nlohmann::json& event);

  private:
    void writeLine(std::string text);
    bool open();
    void fail(const char* what, int err);
    bool sync();

    std::filesystem::path path_;
    int fd_ = -1;
    bool failing_ = false;
    bool unsynced_ = false;
    std::chrono::steady_clock::time_point lastSync_{};
};

}  // namespace platform
