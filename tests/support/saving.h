#pragma once

// Files saved through the first door as a run saves them: handed to a saver
// of their own, and waited for.

#include <filesystem>
#include <memory>
#include <string_view>

#include "disk/file_saver.h"
#include "disk/replacing_file.h"

namespace talmiro::testing {

// Saves the file and waits for the save: true when it is on disk under its
// name, else `error` (when given) tells why not.  A program fault inside
// the save is thrown here.
inline bool SaveNow(std::unique_ptr<ReplacingFile> file, FileError* error = nullptr) {
    FileSaver saver;
    const Ticket ticket = saver.Save(std::move(file));
    saver.Wait(*ticket);
    if (ticket->Fault()) std::rethrow_exception(ticket->Fault());
    if (!ticket->Saved() && error != nullptr) *error = ticket->Error();
    return ticket->Saved();
}

// Saves `content` as the file at `target`.
inline bool SaveFileContent(const std::filesystem::path& target, std::string_view content,
                            NameRule rule = NameRule::kReplace,
                            const FileRules& rules = FileRules{}, FileError* error = nullptr) {
    auto file = std::make_unique<ReplacingFile>(target, rule, rules);
    file->Write(content);
    return SaveNow(std::move(file), error);
}

}  // namespace talmiro::testing
