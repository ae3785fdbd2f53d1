#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace talmiro {

// The one way in to every file the program reads or appends to, and to any
// other file it opens by a name it did not make itself.  A name may hold a
// FIFO, a device or a folder, and may be swapped for one at any moment: a
// FIFO's opening would wait for a partner for ever, and a look at the name
// before the opening says nothing of what is opened after it.  So the name
// is opened without waiting (O_NONBLOCK; O_NOCTTY so that a terminal never
// becomes the program's, O_CLOEXEC so that no child inherits it), and the
// opened file itself is asked (fstat) whether it is a regular file; only
// then is it used.  Links are followed, as every reader here always
// followed them.
enum class FileAccess {
    Read,            // an existing file, for reading
    Write,           // an existing file, for writing in place: nothing is cut
    Append,          // an existing file, for writing at its end
    AppendOrCreate,  // for writing at its end, made empty when absent
    CreateNew,       // a file made now: a name already taken is refused
};

// Why a file could not be opened, read or written: the system's error
// number, or that the name holds something other than a regular file (then
// no error number tells it: a FIFO without a reader, say, answers ENXIO).
struct FileError {
    int number = 0;
    bool notRegular = false;

    // For the user, as the system words its own reasons: "Not a regular
    // file", "No space left on device", ...
    std::string Reason() const;
};

// An open regular file, closed when the object goes.
class RegularFile {
public:
    RegularFile() = default;
    // Opens path as access asks; IsOpen() tells whether it is a regular
    // file that could be opened so, Error() why not.
    RegularFile(const std::filesystem::path& path, FileAccess access);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }
    // Why the last operation that failed did.
    const FileError& Error() const { return error_; }

    // The length of the file now; false when it cannot be had.
    bool Length(std::uintmax_t& length);
    // Every byte from the current position to the end.  False (content
    // empty) when a read fails.
    bool ReadAll(std::string& content);
    // Writes all of text, however the system splits the write; false when
    // some of it could not be written (a full disk).
    bool WriteAll(std::string_view text);
    // Writes text whole or not at all: after a failed write the file is cut
    // back, on this same descriptor, to its length before, so that no part
    // of the text stays for a later write to continue.
    bool AppendWhole(std::string_view text);
    // Cuts the file to length (or makes it that long).
    bool CutTo(std::uintmax_t length);
    // Closes the file; false when the system reports that the last writes
    // failed.  Nothing is open afterwards, either way.
    bool Close();
    // Hands the descriptor over to the caller, who closes it.
    int Release();

private:
    bool Fail(int number);

    int descriptor_ = -1;
    FileError error_;
};

// Opens path as access asks, without waiting on it: the descriptor, which
// the caller closes, only when it is a regular file; otherwise -1, and
// error (when given) tells why.
int OpenRegularFile(const std::filesystem::path& path, FileAccess access,
                    FileError* error = nullptr);

}  // namespace talmiro
