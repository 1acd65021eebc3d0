/*
 * Ties a folder on disk to an object's lifetime, from constructor to destructor.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace testsupport {

TempDir::TempDir(std::string_view tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("slotsort-" + std::string(tag) + "-XXXXXX"))
            .string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary folder like " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Filesystem errors land in `ignored`; one thrown from a destructor would terminate the test
    // run.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
