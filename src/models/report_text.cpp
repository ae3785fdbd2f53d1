#include "models/report_text.h"

#include <cmath>

namespace talmiro {

std::string PadToField(std::string_view label, std::size_t width) {
    std::string text(label);
    text.append(label.size() <= width ? width - label.size() : 1, ' ');
    return text;
}

double Round2HalfUp(double x) {
    return std::floor(x * 100.0 + 0.5) * 0.01;
}

}  // namespace talmiro
