#pragma once

#include <string>
#include <string_view>

namespace talmiro {

// A label in a report column of the given width in characters (UTF-8, as
// CharacterCount counts them): the label, then blanks up to the width.  A
// label longer than the field is written whole with one blank after it, so
// the next column never runs into it.  The significant fragment table and
// the 'frg' weighting-factor lines both pad their labels this way.
std::string PadToField(std::string_view label, std::size_t width);

// x * 100 + 0.5 rounded down, times 0.01.
double Round2HalfUp(double x);

}  // namespace talmiro
