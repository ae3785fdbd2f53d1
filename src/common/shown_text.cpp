#include "common/shown_text.h"

#include "common/utf8_text.h"

namespace talmiro {

namespace {

// A character as the UTF-8 rule takes it: one byte of ASCII, a whole valid
// character of more bytes, or one byte of none.
bool IsShownAsItIs(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character.front());
    if (character.size() == 1) return lead == '\t' || (lead >= 0x20 && lead < 0x7F);
    // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
    const auto second = static_cast<unsigned char>(character[1]);
    return !(lead == 0xC2 && second < 0xA0);
}

}  // namespace

std::string ShownAsWritten(std::string_view line, std::size_t characters) {
    std::string shown;
    std::size_t at = 0;
    for (std::size_t taken = 0; at < line.size() && taken < characters; ++taken) {
        const std::size_t length = LeadingCharacters(line.substr(at), 1).size();
        const std::string_view character = line.substr(at, length);
        // A byte of no valid character is a character of one byte that is
        // no ASCII: shown as "?" like a control.
        if (IsShownAsItIs(character))
            shown.append(character);
        else
            shown.push_back('?');
        at += length;
    }
    if (at < line.size()) shown += "...";
    return shown;
}

}  // namespace talmiro
