#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talmiro {

// The one rule by which names and texts are cut and measured: by UTF-8
// characters, never inside one, so a UTF-8 name stays valid UTF-8 in every
// file and report line, and a field of a given width holds as many
// characters as it says.  A byte that does not begin a whole, valid UTF-8
// character (C0, C1, F5..FF, a continuation byte out of place, a lead byte
// whose continuation bytes are missing, wrong or cut off by the end, an
// overlong form, a surrogate, a code point above U+10FFFF) is a character
// of its own, and so is each byte after it that begins no whole, valid
// character either: "\xE2\x82x" is three characters.  A name typed in
// another code page (cp1251, Latin-1) is then measured and cut by its
// bytes.

// The first `count` characters of a text by this rule, or the whole text
// when it is shorter: a valid character is taken whole or not at all.
std::string LeadingCharacters(std::string_view text, std::size_t count);

// The characters of a text by the same rule: what a field of a given width
// in characters is filled up to.
std::size_t CharacterCount(std::string_view text);

}  // namespace talmiro
