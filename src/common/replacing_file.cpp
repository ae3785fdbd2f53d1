#include "common/replacing_file.h"

#include <string>
#include <system_error>
#include <utility>

namespace talmiro {

namespace fs = std::filesystem;

ReplacingFile::ReplacingFile(fs::path target) : target_(std::move(target)) {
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
    // A link leading nowhere, a folder, a FIFO: nothing this program writes.
    const fs::file_status status = fs::status(target_, error);
    if (error || status.type() != fs::file_type::regular) return false;
    // Opened for writing without being cut, the file answers for its owner.
    std::FILE* probe = std::fopen(target_.c_str(), "r+b");
    if (probe == nullptr) return false;
    std::fclose(probe);
    fs::permissions(temporary_, status.permissions() & fs::perms::all, error);
    return !error;
}

bool ReplaceFileContent(const fs::path& target, std::string_view content) {
    ReplacingFile file(target);
    file.Write(content);
    return file.Commit();
}

}  // namespace talmiro
