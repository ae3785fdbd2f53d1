#include "common/utf8_text.h"

namespace talmiro {

namespace {

bool Within(unsigned byte, unsigned low, unsigned high) {
    return byte >= low && byte <= high;
}

// The end of the character that begins at `at`: of a whole, valid UTF-8
// character, past its last byte; of any other byte, past that byte alone.
// A lead byte is trusted only once its continuation bytes are there, so a
// name in another code page (cp1251, Latin-1) is measured by its bytes
// instead of swallowing the letters after a byte that merely looks like a
// lead, and every byte still belongs to exactly one character.  The second
// byte's narrower range for E0, ED, F0 and F4 leaves out overlong forms,
// surrogates and code points above U+10FFFF, as decoders do.
std::size_t CharacterEnd(std::string_view text, std::size_t at) {
    // Past the end of the text a byte reads as 0, which continues nothing, so
    // a character cut off by the end is no whole one.
    const auto byteAt = [&](std::size_t offset) -> unsigned {
        return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0u;
    };
    const unsigned lead = byteAt(0);
    std::size_t length = 1;
    unsigned secondLow = 0x80;
    unsigned secondHigh = 0xBF;
    if (Within(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (Within(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (Within(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    }
    if (length == 1) return at + 1;
    if (!Within(byteAt(1), secondLow, secondHigh)) return at + 1;
    for (std::size_t offset = 2; offset < length; ++offset)
        if (!Within(byteAt(offset), 0x80, 0xBF)) return at + 1;
    return at + length;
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
