#include "common/text_files.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace talmiro {

namespace {

namespace fs = std::filesystem;

// The length of the file before an append, when it can be cut back to it: a
// regular file's size, or 0 when there is none yet and the append makes it.
// The size is asked first: it is had only of a regular file (through links),
// so the common case, a file that is there, costs one look at it.
std::optional<std::uintmax_t> LengthBeforeAppend(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t length = fs::file_size(file, error);
    if (!error) return length;
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found) return 0;
    return std::nullopt;
}

// Appends text whole or not at all: when the write fails part-way (a full
// disk), the file is cut back to its length before, so that no torn line is
// left for the next append to glue its own to.
bool AppendWhole(const fs::path& file, const std::string& text) {
    const std::optional<std::uintmax_t> lengthBefore = LengthBeforeAppend(file);
    std::ofstream out(file, std::ios::binary | std::ios::out | std::ios::app);
    if (!out) return false;
    out << text;
    out.close();
    if (!out.fail()) return true;
    const int reason = errno;
    std::error_code error;
    if (lengthBefore) fs::resize_file(file, *lengthBefore, error);
    errno = reason;
    return false;
}

}  // namespace

bool AppendCrLfLine(const std::filesystem::path& file, std::string_view line) {
    std::string text(line);
    text += "\r\n";
    return AppendWhole(file, text);
}

bool AppendCrLfLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) (text += line) += "\r\n";
    return AppendWhole(file, text);
}

}  // namespace talmiro
