#include "common/descriptor_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"

namespace talmiro {

namespace fs = std::filesystem;

namespace {

// A TAB, CR or LF in a text would add a column or a line to the file.
std::string Flattened(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

// A product beyond the double range (|x| above about 1e304) rounds to no
// finite number; such a value has no digits left to round, so it stays.
double FiniteOr(double rounded, double x) {
    return std::isfinite(rounded) ? rounded : x;
}

double Rounded(double x, DesRounding rounding) {
    switch (rounding) {
        case DesRounding::kRound4ZeroReplacement:
            return ZeroReplacement(FiniteOr(Round4(x), x));
        case DesRounding::kZeroReplacement:
            return ZeroReplacement(x);
        case DesRounding::kRound6:
            return FiniteOr(Round6(x), x);
        case DesRounding::kNone:
            break;
    }
    return x;
}

bool IsUnusedColumnMarker(const Cell& cell) {
    return cell.IsText() && cell.Text() == kUnusedColumnMarker;
}

std::vector<long> SelectedColumns(const DesColumns& columns, const Table2<Cell>& source) {
    std::vector<long> selected{0};
    switch (columns.form) {
        case DesColumnForm::kAll:
            for (long c = 1; c <= columns.last; ++c) selected.push_back(c);
            break;
        case DesColumnForm::kColumnZeroAndRange:
            for (long c = columns.first; c <= columns.last; ++c) selected.push_back(c);
            break;
        case DesColumnForm::kUpToUnusedColumn:
            for (long c = 1; c <= columns.last; ++c) {
                if (IsUnusedColumnMarker(source(kColumnNameRow, c))) break;
                selected.push_back(c);
            }
            break;
    }
    return selected;
}

// A fresh file beside the target that takes the target's name only once it
// is complete; until then (and when anything fails) the target keeps its
// old content, and the fresh file is removed.
class ReplacingFile {
public:
    explicit ReplacingFile(fs::path target) : target_(std::move(target)) {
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
    ~ReplacingFile() {
        if (file_ != nullptr) std::fclose(file_);
        if (!temporary_.empty()) {
            std::error_code ignored;
            fs::remove(temporary_, ignored);
        }
    }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

    void Write(std::string_view text) {
        if (file_ == nullptr || failed_ || text.empty()) return;
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    }

    // Closes the fresh file and gives it the target's name; false (and the
    // target unchanged) when anything went wrong.
    bool Commit() {
        if (file_ == nullptr) return false;
        bool ok = !failed_ && std::fflush(file_) == 0 && std::ferror(file_) == 0;
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        if (!ok) return false;
        std::error_code error;
        fs::rename(temporary_, target_, error);
        if (error) return false;
        temporary_.clear();
        return true;
    }

private:
    fs::path target_;
    fs::path temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

constexpr std::size_t kWriteChunk = 1 << 20;

// The text of a file as it is formed, handed to the file in large pieces.
class FileText {
public:
    explicit FileText(ReplacingFile& out) : out_(out), buffer_(kWriteChunk + 65536) {}

    // Room for n more characters at the end of the text; Extend tells how
    // many were written there.
    char* Room(std::size_t n) {
        if (used_ + n > buffer_.size()) {
            Flush();
            if (n > buffer_.size()) buffer_.resize(n);
        }
        return buffer_.data() + used_;
    }
    void Extend(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    void Append(std::string_view text) {
        if (text.empty()) return;
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void Append(char c) {
        *Room(1) = c;
        ++used_;
    }
    void FlushIfFull() {
        if (used_ >= kWriteChunk) Flush();
    }
    void Flush() {
        out_.Write(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

private:
    ReplacingFile& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// DesCellText of a value of a Round4-and-zero-replacement file, formed in
// place at the end of the text: the same characters without the
// temporaries, for the millions of cells of the chunk files.  False, and
// nothing written, when the value takes the general conversion.
bool AppendRound4Value(double x, bool cut, FileText& text) {
    char* start = text.Room(kRound4TextRoom);
    char* end = WriteRound4ZeroReplacementText(x, start);
    if (end == nullptr) return false;
    const std::size_t length = static_cast<std::size_t>(end - start);
    if (cut && length > 10) {
        // CutCell of a number text: at least 10 characters and the whole
        // integer part, never ending in the point.
        const char* point = std::find(start, end, '.');
        const std::size_t integerEnd = static_cast<std::size_t>(point - start);
        end = start + std::max<std::size_t>(10, integerEnd);
        if (end[-1] == '.') --end;
    }
    text.Extend(end);
    return true;
}

// Rows 0..lastRow of `columns` cells each, every cell's text (appended by
// appendCell(row, position, text)) followed by a TAB, every row by CR LF,
// into a fresh file that replaces `path` once complete.
template <typename AppendCell>
bool WriteRows(const fs::path& path, long lastRow, std::size_t columns,
               const AppendCell& appendCell) {
    ReplacingFile out(path);
    if (!out.IsOpen()) return false;
    FileText text(out);
    for (long r = 0; r <= lastRow; ++r) {
        for (std::size_t i = 0; i < columns; ++i) {
            appendCell(r, i, text);
            text.Append('\t');
        }
        text.Append("\r\n");
        text.FlushIfFull();
    }
    text.Flush();
    return out.Commit();
}

}  // namespace

std::string DesFileName(Run& run, const std::string& suffix) {
    return TablePrefix(run) + suffix;
}

std::string DesCellText(const Cell& cell, long row, long column, DesRounding rounding, bool cut) {
    std::string text;
    if (row == kColumnNameRow && column == kMoleculeNameColumn) {
        text = "Cases";
    } else if (row == kColumnNameRow || column == kMoleculeNameColumn) {
        if (cell.IsText())
            text = Flattened(cell.Text());
        else if (cell.IsNumber())
            text = LocaleNumberText(cell);
    } else if (cell.IsText() && !cell.IsNumericText()) {
        text = Flattened(cell.Text());
    } else if (rounding == DesRounding::kNone && cell.IsNumber()) {
        // Kept in its own kind: a whole number without a point, a single
        // with its seven digits.
        text = FixedNumberText(cell);
    } else {
        const double x = cell.Number();
        if (rounding != DesRounding::kRound4ZeroReplacement ||
            !AppendRound4ZeroReplacementText(x, text))
            text = FixedNumberText(Rounded(x, rounding));
    }
    return cut ? CutCell(text) : text;
}

DesWriteResult WriteDesTable(Run& run, const DescriptorTableFile& file,
                             const Table2<Cell>& source) {
    DesWriteResult result;
    result.fileName = DesFileName(run, file.suffix);
    const long lastRow = run.CalibrationCount + run.PredictionCount;
    const std::vector<long> columns = SelectedColumns(file.columns, source);
    // A source too small is a fault of the caller: found before any file
    // is touched.
    for (long c : columns) source(lastRow, c);

    const bool fastValues = file.rounding == DesRounding::kRound4ZeroReplacement;
    result.written =
        WriteRows(run.PathOf(result.fileName), lastRow, columns.size(),
                  [&](long r, std::size_t i, FileText& text) {
                      const long c = columns[i];
                      const Cell& cell = source(r, c);
                      if (!(fastValues && r != kColumnNameRow && c != kMoleculeNameColumn &&
                            !cell.IsText() && AppendRound4Value(cell.Number(), file.cut, text)))
                          text.Append(DesCellText(cell, r, c, file.rounding, file.cut));
                  });
    return result;
}

DesWriteResult WriteDesColumns(Run& run, const std::string& suffix, const Table2<Cell>& names,
                               long columnCount, const std::vector<double>& values, bool cut) {
    DesWriteResult result;
    result.fileName = DesFileName(run, suffix);
    const long lastRow = run.CalibrationCount + run.PredictionCount;
    const std::vector<long> columns =
        SelectedColumns(DesColumns::UpToUnusedColumn(columnCount), names);
    // Too few names or values are a fault of the caller: found before any
    // file is touched.
    names(lastRow, kMoleculeNameColumn);
    const std::size_t rows = static_cast<std::size_t>(lastRow);
    if (values.size() < (columns.size() - 1) * rows)
        ThrowOutOfBounds("KeptColumnValues", lastRow, static_cast<long>(columns.size()) - 1, -1,
                         -1);

    result.written = WriteRows(
        run.PathOf(result.fileName), lastRow, columns.size(),
        [&](long r, std::size_t i, FileText& text) {
            const long c = columns[i];
            if (r == kColumnNameRow || c == kMoleculeNameColumn) {
                text.Append(
                    DesCellText(names(r, c), r, c, DesRounding::kRound4ZeroReplacement, cut));
                return;
            }
            const double x = values[(i - 1) * rows + static_cast<std::size_t>(r - 1)];
            if (!AppendRound4Value(x, cut, text))
                text.Append(DesCellText(Cell(x), r, c, DesRounding::kRound4ZeroReplacement, cut));
        });
    return result;
}

bool SavedFileNote(Run& run, const std::vector<std::string>& messageLines,
                   const std::vector<std::string>& fileNames, int indent) {
    const std::string blanks(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
    std::vector<std::string> lines{""};
    for (const std::string& message : messageLines) lines.push_back(blanks + message);
    std::string see = blanks + "See ";
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        if (i > 0) see += " and ";
        see += fileNames[i];
    }
    see += fileNames.size() == 1 ? " file." : " files.";
    lines.push_back(see);
    return AppendToReport(run, lines);
}

bool SavedFileNote(Run& run, const std::vector<std::string>& messageLines,
                   const std::string& fileName, int indent) {
    return SavedFileNote(run, messageLines, std::vector<std::string>{fileName}, indent);
}

bool NotSavedNote(Run& run, const std::string& fileName) {
    return AppendToReport(run, {"", "     The program could not save " + fileName + "."});
}

bool SaveDesTableWithNote(Run& run, const DescriptorTableFile& file, const Table2<Cell>& source,
                          const std::vector<std::string>& messageLines, int indent) {
    const DesWriteResult result = WriteDesTable(run, file, source);
    if (result.written)
        SavedFileNote(run, messageLines, result.fileName, indent);
    else
        NotSavedNote(run, result.fileName);
    return result.written;
}

}  // namespace talmiro
