#include "common/utf8_text.h"

#include <algorithm>

namespace talmiro {

namespace {

// The bytes of the character that begins at `at`: as many as its lead byte
// says, fewer only where the text ends.  A byte that leads nothing (a
// continuation byte out of place, 0xF8..0xFF) is a character of its own, so
// every byte belongs to exactly one character.
std::size_t CharacterEnd(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    return std::min(at + length, text.size());
}

}  // namespace

std::string LeadingCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken)
        end = CharacterEnd(text, end);
    return std::string(text.substr(0, end));
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t end = 0; end < text.size(); end = CharacterEnd(text, end)) ++count;
    return count;
}

}  // namespace talmiro
