/*
 * Writes a part's score to its label in two formats: the plain number at creation, and the
 * one-decimal multiplier once ChangeMyScore runs.
 */
#include "framework/combat/FinalPartBase.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/resources/ContentReader.h"
#include "engine/ui/Text.h"

namespace framework {

void FinalPartBase::onCreate() {
    if (scoreText) {
        scoreText->setText(engine::ContentReader::numberText(myScore));
    }
}

std::string FinalPartBase::multiplierText(float score) {
    if (!std::isfinite(score)) {
        return engine::ContentReader::numberText(score) + "x";
    }
    // to_chars ignores the locale, so the decimal point is "." everywhere.
    char buf[64];
    // The longest finite float needs 42 characters here (sign, 39 digits, point, one decimal), so
    // the buffer holds every value that gets this far.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), score, std::chars_format::fixed, 1);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0.0");
    return text + "x";
}

void FinalPartBase::ChangeMyScore(float score) {
    myScore = score;
    if (scoreText) {
        scoreText->setText(multiplierText(score));
    }
}

}  // namespace framework
