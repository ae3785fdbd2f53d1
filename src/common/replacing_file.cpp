#include "common/replacing_file.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

#include "common/regular_file.h"

namespace talmiro {

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows in one name before it calls
// the chain a loop.
constexpr int kMaxLinkHops = 40;

// The file the name stands for: the name itself, or the end of its chain of
// symbolic links, each taken from the folder of the link that holds it.  A
// user who links a table into the working folder keeps the link, and the
// file it leads to gets the new content.  A chain that ends nowhere, loops
// or cannot be read gives the name itself, which the permission probe then
// refuses as no file to replace.
fs::path FileTheNameLeadsTo(const fs::path& name) {
    fs::path path = name;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::not_found || error) return name;
        if (status.type() != fs::file_type::symlink) return path;
        fs::path next = fs::read_symlink(path, error);
        if (error) return name;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return name;
}

}  // namespace

ReplacingFile::ReplacingFile(fs::path target) : target_(FileTheNameLeadsTo(target)) {
    for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        fs::path candidate = target_;
        candidate += ".new" + (attempt == 0 ? std::string() : std::to_string(attempt));
        // Never reuse a name that something already holds, not even a
        // left-over of a run that was killed.
        std::error_code error;
        if (fs::exists(fs::symlink_status(candidate, error))) continue;
        if (error && error != std::errc::no_such_file_or_directory) return;
        file_ = std::fopen(candidate.c_str(), "wbx");
        if (file_ == nullptr) return;
        temporary_ = candidate;
    }
}

ReplacingFile::~ReplacingFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

void ReplacingFile::Write(std::string_view text) {
    if (file_ == nullptr || failed_ || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool ReplacingFile::Commit() {
    if (file_ == nullptr) return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && std::ferror(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok || !MayReplaceTarget()) return false;
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error) return false;
    temporary_.clear();
    return true;
}

// A rename asks only the folder: the target's own permission is asked here,
// just before it is replaced, as a write in place would ask it.
bool ReplacingFile::MayReplaceTarget() {
    std::error_code error;
    if (fs::symlink_status(target_, error).type() == fs::file_type::not_found) return true;
    if (error) return false;
    // Opened for writing without being cut, the file answers for its owner;
    // through the one way in, a FIFO put in its place is refused and never
    // waited on. A link leading nowhere, a folder, a FIFO: nothing this
    // program writes.
    const RegularFile probe(target_, FileAccess::Write);
    if (!probe.IsOpen()) return false;
    struct stat opened {};
    if (::fstat(probe.Descriptor(), &opened) != 0) return false;
    fs::permissions(temporary_, static_cast<fs::perms>(opened.st_mode) & fs::perms::all, error);
    return !error;
}

bool ReplaceFileContent(const fs::path& target, std::string_view content) {
    ReplacingFile file(target);
    file.Write(content);
    return file.Commit();
}

}  // namespace talmiro
