#pragma once

// Files saved through the first door as a run saves them: handed to a saver
// of their own, and waited for; and the name steps of a disk that offers
// fewer ways to take a name.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "disk/file_saver.h"
#include "disk/regular_file.h"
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

// A name-step seam (FileRules::beforeNameStep, Run::BeforeNameStep).
using NameStepSeam = std::function<int(NameStep, const std::filesystem::path&)>;

// The name steps of a folder on a disk that offers neither a rename that
// does not replace (renameat2 answers EINVAL) nor hard links nor a second
// name for an open file (EPERM), as a VirtualBox shared folder answers.
// Every step is noted in `steps` when given (then the saves must be one
// thread's); `atStep` is called at each step the disk does offer (the
// claim, the rename over it), there to act, and fails the step with the
// error number it returns (0 lets it be).
inline NameStepSeam WithoutNoReplaceOrLinks(NameStepSeam atStep = nullptr,
                                            std::vector<NameStep>* steps = nullptr) {
    return [atStep = std::move(atStep), steps](NameStep step, const std::filesystem::path& name) {
        if (steps != nullptr) steps->push_back(step);
        if (step == NameStep::kRenameNoReplace) return EINVAL;
        if (step == NameStep::kHardLink || step == NameStep::kLinkOpenFile) return EPERM;
        return atStep ? atStep(step, name) : 0;
    };
}

}  // namespace talmiro::testing
