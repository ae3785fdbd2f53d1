/*
 * Keeps each input file's identity with the names it was read through, under one mutex; Holds
 * copies a file's names under the lock, then looks at them on disk outside it.
 */
#include "disk/run_inputs.h"

#include <optional>
#include <vector>

namespace talmiro {

void RunInputs::Note(const FileIdentity& file, const std::filesystem::path& name) {
    const std::lock_guard<std::mutex> lock(mutex_);
    names_.emplace(file, name.native());
}

void RunInputs::NoteFileAt(const std::filesystem::path& name) {
    if (const std::optional<FileIdentity> file = RegularFileAt(name)) Note(*file, name);
}

bool RunInputs::Holds(const FileIdentity& file) const {
    std::vector<std::string> names;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Pairs sort by file first, so this scan covers exactly this file's names.
        for (auto it = names_.lower_bound({file, std::string()});
             it != names_.end() && it->first == file; ++it)
            names.push_back(it->second);
    }
    // A name counts only while it still leads to this same file.
    for (const std::string& name : names)
        if (RegularFileAt(name) == file) return true;
    return false;
}

void RunInputs::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    names_.clear();
}

}  // namespace talmiro
