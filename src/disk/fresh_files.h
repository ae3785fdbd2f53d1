#pragma once

#include <filesystem>

#include "disk/file_identity.h"

namespace talmiro {

// The fresh files this program has made beside the names they are to take
// (NAME.new- and eight random letters and digits, disk/replacing_file.h)
// and has not yet named or removed.  A program ended by SIGINT, SIGTERM or
// SIGHUP removes them, and then ends by that signal as it would have
// without them: a chemist who stops a run with Ctrl-C, or a session that
// ends, finds no half-saved files in the folder.  What the program called
// saved has taken its name already and stays.  (A program killed outright,
// SIGKILL or a power loss, leaves them: nothing can help that, and no later
// run uses them.)
//
// The signals are taken over when the first fresh file is noted, each only
// while the program keeps its default action for it: one the program was
// started ignoring (nohup's SIGHUP) stays ignored, and one the program
// handles itself is left to it.
//
// A file is noted before it is made and forgotten once it has its name or
// is removed; a signal may come at any moment, on any thread, and the
// removal then takes only what the system allows a signal handler (no
// lock, no allocation).
//
// A name that others may take as well, as the empty file that claims a
// name meant to be new does (disk/replacing_file.h), is noted with the
// file it holds once that file is made, and a signal removes it only while
// the name holds that very file (looked at right before the removal):
// never what another program put there before that look, nor the file
// that took the name from the claim.
class FreshFileNote {
public:
    FreshFileNote() = default;
    // Notes `path` from now on.
    explicit FreshFileNote(const std::filesystem::path& path);
    // Notes `path` from now on, to be removed only while it holds `file`.
    FreshFileNote(const std::filesystem::path& path, const FileIdentity& file);
    // Forgets it.
    ~FreshFileNote();
    FreshFileNote(FreshFileNote&& other) noexcept;
    FreshFileNote& operator=(FreshFileNote&& other) noexcept;
    FreshFileNote(const FreshFileNote&) = delete;
    FreshFileNote& operator=(const FreshFileNote&) = delete;

    // The file has its name, or is gone, or is about to be replaced: a
    // signal no longer removes it.  False when a signal took it meanwhile:
    // the program is ending, and what the name holds is the signal's to
    // remove (nothing else may be put there).
    bool Forget();

    // Where a fresh file's path is kept for the signal handler.
    struct Slot;

private:
    FreshFileNote(const std::filesystem::path& path, const FileIdentity* file);

    Slot* slot_ = nullptr;
};

}  // namespace talmiro
