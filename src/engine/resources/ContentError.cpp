#include "engine/resources/ContentError.h"

namespace engine {
namespace {

std::string compose(const std::filesystem::path& file, std::string_view where,
                    std::string_view detail) {
    std::string out = file.string();
    out += ": ";
    if (!where.empty()) {
        out += where;
        out += ": ";
    }
    out += detail;
    return out;
}

}  // namespace

ContentError::ContentError(const std::filesystem::path& file, std::string_view where,
                           std::string_view detail)
    : std::runtime_error(compose(file, where, detail)), file_(file), where_(where) {}

}  // namespace engine
