#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "disk/regular_file.h"

namespace talmiro {

// Flushes the folder's names to disk (fsync of the folder), so that a name
// a file took, was given or lost there outlasts a crash or a power loss as
// the file's content does.  A file system that keeps no flush for folders
// (it answers EINVAL or ENOTSUP, as some network and FUSE file systems do)
// has nothing to flush.  A folder this process may write but not read (mode
// 0300, a drop box) cannot be opened to be flushed: then, when `fileThere`
// is an open file of that folder, the whole file system that holds it is
// flushed through it (syncfs, Linux), which takes the folder's names along.
// False, and `error` tells why, when the folder cannot be flushed either way
// or the system says the flush failed.  With rules.folders, the flush is
// shared with the other names given there meanwhile (FolderFlushes).
bool FlushFolderToDisk(const std::filesystem::path& folder, FileError& error,
                       const FileRules& rules = FileRules{},
                       const RegularFile* fileThere = nullptr);

// The folder's flush itself, made now: 0, or the system's error number
// (EINVAL or ENOTSUP where the file system keeps no flush for folders).
int FlushFolderNow(const std::filesystem::path& folder, const FileRules& rules,
                   const RegularFile* fileThere);

// The flushes of the folders that take the names of files saved side by
// side: a folder is flushed once for every name given in it before that
// flush began, rather than once per name.  Any thread may ask.
//
// A name given while a flush of its folder is under way may have come too
// late for it: that flush answers only for the names given before it began.
// So a name is first noted (Ask, right after it was given), and its answer
// is the first flush of the folder that begins after the note (Await):
// begun by the waiting thread when no flush of the folder is under way,
// else, once the one under way has ended, by one of the threads waiting
// for the next; all names noted while one flush was under way share the
// next.
class FolderFlushes {
public:
    // The number of the flush that answers for a name given in `folder`
    // just now: the first of its flushes to begin from now on.
    long Ask(const std::filesystem::path& folder);
    // Waits until flush number `answering` of the folder (or a later one)
    // has ended, beginning it when it is this thread's turn, and tells what
    // it came to, as FlushFolderToDisk does.
    bool Await(const std::filesystem::path& folder, long answering, FileError& error,
               const FileRules& rules, const RegularFile* fileThere);
    // Ask, then Await: for a name just given.
    bool Flush(const std::filesystem::path& folder, FileError& error, const FileRules& rules,
               const RegularFile* fileThere);

    // Tests only: how many threads wait now in Await for a flush under way
    // (of any folder) to end.
    int WaitingForAFlush();

private:
    struct Folder {
        long begun = 0;  // flushes of it begun, numbered 1, 2, ...
        long ended = 0;  // the last of them that ended
        bool underWay = false;
        int lastError = 0;  // what the last that ended came to
    };
    Folder& FolderAt(const std::filesystem::path& folder);

    std::mutex mutex_;
    std::condition_variable ended_;
    std::map<std::string, Folder> folders_;  // by the folder's path
    int waiting_ = 0;                        // threads waiting on ended_ (WaitingForAFlush)
};

}  // namespace talmiro
