#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "disk/file_identity.h"

namespace talmiro {

// The files a run reads as its inputs: the QSPR table, "descript.txt" and
// the MOPAC outputs.  A name the run writes that holds one of them (the
// table kept under a descriptor file's name, a second name of an output
// where the report goes) is never replaced or appended to: the input would
// be lost, or the run would read its own writing back.  Noted by the run's
// thread, asked by every thread that writes one of the run's files.
//
// A file is known by its identity and by the names it was read through.
// The system gives an identity freed by a deleted file to the next file
// made, so an identity is an input only while one of those names still
// leads to it: an output deleted during the run does not make a file the
// run makes later one of its inputs.  By the same rule an input moved
// during the run so that none of those names leads to it any more is no
// longer one: a name the run writes may then hold it, and replace it.
class RunInputs {
public:
    // Notes the file, read through `name`.
    void Note(const FileIdentity& file, const std::filesystem::path& name);
    // Notes the regular file the name leads to (through its links), if it
    // leads to one: looked at, never opened, so nothing there can hold the
    // run.
    void NoteFileAt(const std::filesystem::path& name);
    // Whether the file is one of the run's inputs now.
    bool Holds(const FileIdentity& file) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    // Each file with every name it was read through, by file: a name read
    // again is noted once.  An output is read three times (twice for a
    // table line ending in '*', which the pre-check passes over), twice
    // more when the first 3-D pass reaches it, and twice again at each
    // later 3-D pass that finds its size or time changed.
    std::set<std::pair<FileIdentity, std::string>> names_;
};

}  // namespace talmiro
