#pragma once
// Records every log line (all levels, bare message text) while it lives; for tests and tools
// that need to check what the game said.

#include <spdlog/common.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(std::string_view substring) const { return count(substring) > 0; }
    // Number of lines that contain the substring.
    std::size_t count(std::string_view substring) const;
    void clear();

    class Sink;

  private:
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
