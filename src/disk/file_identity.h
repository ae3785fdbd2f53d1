#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace talmiro {

// Which file it is, as the system tells files apart: a second name of a
// file is the same file, a link to it is not.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The regular file the name leads to now, through its links: looked at,
// never opened, so nothing there can hold the run.  None when the name
// leads to nothing or to anything but a regular file.  (Defined with the
// other calls on files, in regular_file.cpp.)
std::optional<FileIdentity> RegularFileAt(const std::filesystem::path& name);

}  // namespace talmiro
