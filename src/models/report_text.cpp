/*
 * Label padding by character count and two-decimal rounding for report lines.
 */
#include "models/report_text.h"

#include <cmath>

#include "common/utf8_text.h"

namespace talmiro {

std::string PadToField(std::string_view label, std::size_t width) {
    std::string text(label);
    const std::size_t length = CharacterCount(label);
    text.append(length <= width ? width - length : 1, ' ');
    return text;
}

double Round2HalfUp(double x) {
    // For example, 3.14159 becomes 314.659, which floors to 314, giving 3.14.
    return std::floor(x * 100.0 + 0.5) * 0.01;
}

}  // namespace talmiro
