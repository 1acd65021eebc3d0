/*
 * Runs one remap through all 24 variants, stores each result through a table of member pointers,
 * and on request logs them in the same order.
 */
#include "framework/utility/RemapFinder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/ContentReader.h"
#include "framework/utility/Extensions.h"
#include "framework/utility/RemapType.h"

namespace framework {

namespace {

// Field k holds the result of the member of value k.
constexpr float RemapFinder::*kFields[kRemapTypeCount] = {
    &RemapFinder::f1,  &RemapFinder::f2,  &RemapFinder::f3,  &RemapFinder::f4,  &RemapFinder::f5,
    &RemapFinder::f6,  &RemapFinder::f7,  &RemapFinder::f8,  &RemapFinder::f9,  &RemapFinder::f10,
    &RemapFinder::f11, &RemapFinder::f12, &RemapFinder::f13, &RemapFinder::f14, &RemapFinder::f15,
    &RemapFinder::f16, &RemapFinder::f17, &RemapFinder::f18, &RemapFinder::f19, &RemapFinder::f20,
    &RemapFinder::f21, &RemapFinder::f22, &RemapFinder::f23, &RemapFinder::f24,
};

}  // namespace

void RemapFinder::Remap(float value, float min1, float max1, float min2, float max2) {
    for (int k = 0; k < kRemapTypeCount; ++k) {
        // k is both the enum value and the table index: k = 2 is RemapType::f3 and writes field
        // f3. Changing the order of the enum or of kFields alone would put results in the wrong
        // fields.
        this->*kFields[k] =
            Extensions::Remap(static_cast<RemapType>(k), value, min1, max1, min2, max2);
    }
    if (!Log) {
        return;
    }
    std::string line;
    for (float RemapFinder::*field : kFields) {
        line += engine::ContentReader::numberText(this->*field);
    }
    engine::Log::debug(std::string_view(line));
}

}  // namespace framework
