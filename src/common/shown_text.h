#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talmiro {

// How many characters of a line of the user's file a report line quotes: a
// MOPAC output's lines are 80 wide, and a line of a file that is no output
// may run to megabytes.
inline constexpr std::size_t kShownLineCharacters = 100;

// A line of a file the user gave, as a report line quotes it: as written,
// but each control character other than TAB (C0, DEL, C1) and each byte that
// begins no valid UTF-8 character (utf8_text.h) shown as "?", so that no
// quoted byte moves the report's lines, rings a terminal or breaks its
// UTF-8; and cut after `characters` characters, never inside one, with
// "..." after a line so cut.
std::string ShownAsWritten(std::string_view line, std::size_t characters = kShownLineCharacters);

}  // namespace talmiro
