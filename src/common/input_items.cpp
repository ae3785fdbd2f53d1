/*
 * Splits a text held whole in memory into comma- and line-separated items, keeping a cursor and
 * the current line's end so each item costs one search for a comma. Open and OpenText reset the
 * cursor and prime the line end, Next advances, and the free functions drain a reader into
 * strings.
 */
#include "common/input_items.h"

#include <cstring>
#include <utility>

#include "common/text_files.h"
#include "disk/regular_file.h"

namespace talmiro {

bool ItemReader::Open(const std::filesystem::path& path, const FileRules& rules, FileError* error) {
    open_ = false;
    position_ = 0;
    lastItemStart_ = 0;
    lineEnd_ = 0;
    if (!ReadRegularFile(path, content_, rules, FileAccess::ReadInput, error)) return false;
    // Primed here so the first search of Next is bounded by the first line rather than by the
    // whole text.
    lineEnd_ = LineEndFrom(0);
    open_ = true;
    return true;
}

void ItemReader::OpenText(std::string text) {
    content_ = std::move(text);
    position_ = 0;
    lastItemStart_ = 0;
    lineEnd_ = LineEndFrom(0);
    open_ = true;
}

std::size_t ItemReader::LineEndFrom(std::size_t p) const {
    const void* newline = std::memchr(content_.data() + p, '\n', content_.size() - p);
    return newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - content_.data())
                   : content_.size();
}

std::string_view ItemReader::Next() {
    const std::size_t size = content_.size();
    std::size_t p = position_;
    while (p < size && (content_[p] == ' ' || content_[p] == '\t')) ++p;
    std::size_t start = p;
    lastItemStart_ = start;
    // The item ends at the first comma before the line's end.  The library
    // searches a long text for one character far faster than a loop that
    // tests two; the line's end is kept for the line's further items.
    if (p < size) {
        // Past the kept line end the cursor is on a new line: for "a,b\nc" the end stays 3 for "a"
        // and "b", and is found anew, as 5, for "c".
        if (lineEnd_ < p) lineEnd_ = LineEndFrom(p);
        const void* comma = std::memchr(content_.data() + p, ',', lineEnd_ - p);
        p = comma ? static_cast<std::size_t>(static_cast<const char*>(comma) - content_.data())
                  : lineEnd_;
    }
    std::size_t end = p;
    while (end > start &&
           (content_[end - 1] == ' ' || content_[end - 1] == '\t' || content_[end - 1] == '\r'))
        --end;
    // Step past the comma or LF that ended the item; at the text's end the cursor stays at size,
    // so "a\n" gives just "a" and AtEnd then holds.
    position_ = p < size ? p + 1 : p;
    return std::string_view(content_).substr(start, end - start);
}

namespace {

std::vector<std::string> ItemsOf(ItemReader& reader) {
    std::vector<std::string> items;
    while (!reader.AtEnd()) items.emplace_back(reader.Next());
    return items;
}

}  // namespace

bool ReadAllItems(const std::filesystem::path& path, std::vector<std::string>& items,
                  const FileRules& rules) {
    items.clear();
    ItemReader reader;
    if (!reader.Open(path, rules)) return false;
    items = ItemsOf(reader);
    return true;
}

std::vector<std::string> ItemsOfText(std::string text) {
    ItemReader reader;
    reader.OpenText(std::move(text));
    return ItemsOf(reader);
}

std::vector<std::string> ItemsOfLines(const std::vector<std::string>& lines) {
    return ItemsOfText(CrLfText(lines));
}

}  // namespace talmiro
