#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talmiro::testing {

// The items of a text by the item reader's rule, worked out here one
// character at a time rather than by the reader: split at every comma and
// LF; blanks and TABs at an item's start skipped, blanks, TABs and CRs at
// its end stripped; the text after the last comma or LF is an item only
// when it holds a character.
inline std::vector<std::string> ItemsByTheRule(std::string_view text) {
    std::vector<std::string> items;
    std::string item;
    const auto close = [&] {
        const std::size_t first = item.find_first_not_of(" \t");
        item = first == std::string::npos ? "" : item.substr(first);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t' || item.back() == '\r'))
            item.pop_back();
        items.push_back(item);
        item.clear();
    };
    for (const char c : text) {
        if (c == ',' || c == '\n')
            close();
        else
            item += c;
    }
    if (!item.empty()) close();
    return items;
}

// The items of lines, each ended by its line end, by the same rule: a line
// with k commas gives k + 1 items, an empty line one empty item.
inline std::vector<std::string> ItemsByTheRule(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return ItemsByTheRule(std::string_view(text));
}

}  // namespace talmiro::testing
