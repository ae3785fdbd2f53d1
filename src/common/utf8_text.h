#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talmiro {

// The one rule by which names and texts are cut and measured: by UTF-8
// characters, never inside one, so every file and report line stays valid
// UTF-8 and a field of a given width holds as many characters as it says.

// The first `count` characters of a UTF-8 text, or the whole text when it
// is shorter: a character is as many bytes as its lead byte says (fewer only
// where the text ends), so a name is never cut inside a character.
std::string LeadingCharacters(std::string_view text, std::size_t count);

// The characters of a UTF-8 text by the same rule: what a field of a given
// width in characters is filled up to.
std::size_t CharacterCount(std::string_view text);

}  // namespace talmiro
