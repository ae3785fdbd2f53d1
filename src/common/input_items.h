#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "disk/regular_file.h"

namespace talmiro {

// Reads a text file item by item, the one way every input file of the
// program is read.  An item is the text up to the next comma or line end (LF
// or CR LF); blanks and TABs at its start are skipped, and blanks, TABs and
// CR at its end are stripped.  An empty line gives one empty item and a line
// with k commas gives k + 1 items.  An item that begins with a double quote
// is read like any other.  The file is one of the run's inputs: the rules'
// RunInputs note it (FileAccess::ReadInput).  The whole file is read at Open, so an item view
// stays valid while the reader lives.
class ItemReader {
public:
    ItemReader() = default;
    explicit ItemReader(const std::filesystem::path& path, const FileRules& rules = FileRules{}) {
        Open(path, rules);
    }

    // False when the file cannot be opened or read; `error`, when given,
    // then tells why.
    bool Open(const std::filesystem::path& path, const FileRules& rules = FileRules{},
              FileError* error = nullptr);
    // Reads the items of a text held in memory, as Open reads a file.
    void OpenText(std::string text);
    bool IsOpen() const { return open_; }

    // The next item; "" once the file is exhausted.
    std::string_view Next();
    // Where the last item read starts in Text(), after its skipped blanks.
    std::size_t LastItemStart() const { return lastItemStart_; }
    // True once no character remains after the last item read.
    bool AtEnd() const { return position_ >= content_.size(); }
    // Every byte of the file as Open read it.
    std::string_view Text() const { return content_; }

private:
    std::string content_;
    std::size_t position_ = 0;
    std::size_t lastItemStart_ = 0;
    // The first LF (or the end of the text) at or after p.
    std::size_t LineEndFrom(std::size_t p) const;

    // Where the line of the last item ends (its LF, or the end of the text);
    // from the first line's end when the file is opened, so it never lies
    // behind the line the next item starts on unless that line is new.
    std::size_t lineEnd_ = 0;
    bool open_ = false;
};

// Every item of a file, in order, read as every reader of a file here
// reads (item first, end test after).  Empty when the file holds no character;
// false when it cannot be read.
bool ReadAllItems(const std::filesystem::path& path, std::vector<std::string>& items,
                  const FileRules& rules = FileRules{});

// Every item of a text held in memory, as ReadAllItems reads a file of it.
std::vector<std::string> ItemsOfText(std::string text);

// Every item of the lines, as ReadAllItems reads a file of these lines.
std::vector<std::string> ItemsOfLines(const std::vector<std::string>& lines);

}  // namespace talmiro
