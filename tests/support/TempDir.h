#pragma once
// A folder of one test's own under the system's temporary folder: its name is unique, so two
// builds testing at once never share a file, and it goes with everything in it when the test ends.

#include <filesystem>
#include <string_view>

namespace testsupport {

class TempDir {
  public:
    // `tag` says whose folder it is, should one ever be left behind.
    explicit TempDir(std::string_view tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
