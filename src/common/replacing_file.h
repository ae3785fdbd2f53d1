#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace talmiro {

// A file written whole or not at all: the text goes to a fresh file beside
// the target, which takes the target's name only once complete.  Until then,
// and when anything fails, the target keeps what it held and the fresh file
// is removed.  An existing target is replaced only when it is a regular file
// that this process may write, as if it were written in place; the new file
// keeps its permission bits.  A target that is a symbolic link stays one:
// the file at the end of its chain of links is the one replaced, by a fresh
// file made beside it; a link that leads nowhere is refused.  A file with a
// second name (a hard link) is replaced under the target's name alone: the
// other name keeps the earlier content, as after any whole-file replacement.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when no fresh file could be made: nothing can be written.
    bool IsOpen() const { return file_ != nullptr; }

    void Write(std::string_view text);

    // Closes the fresh file and gives it the target's name; false (and the
    // target unchanged) when anything went wrong or the target may not be
    // replaced.
    bool Commit();

private:
    bool MayReplaceTarget();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Replaces the file at target by one holding content, through a
// ReplacingFile; true when it was written whole.
[[nodiscard]] bool ReplaceFileContent(const std::filesystem::path& target,
                                      std::string_view content);

}  // namespace talmiro
