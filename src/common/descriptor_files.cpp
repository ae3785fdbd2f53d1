#include "common/descriptor_files.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "common/banded_file_writer.h"
#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"

namespace talmiro {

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

// A band of lines holds about this many cells: some hundred kilobytes of
// text, so that a few threads share even a file of a hundred lines.
constexpr long kBandCells = 16384;

long LinesPerBand(std::size_t columns) {
    return std::max(1L, kBandCells / std::max(1L, static_cast<long>(columns)));
}

// Appends lines first..last, every cell of a line appended by
// appendCell(r, position, text) and followed by a TAB, every line by CR LF.
template <typename AppendCell>
void AppendLines(long first, long last, std::size_t columns, TextBuffer& text,
                 const AppendCell& appendCell) {
    for (long r = first; r <= last; ++r) {
        for (std::size_t i = 0; i < columns; ++i) {
            appendCell(r, i, text);
            text.Append('\t');
        }
        text.Append("\r\n");
    }
}

// DesCellText of a value of a Round4-and-zero-replacement file, formed in
// place at the end of the text: the same characters without the
// temporaries, for the millions of cells of the chunk files.  False, and
// nothing written, when the value takes the general conversion.
bool AppendRound4Value(double x, bool cut, TextBuffer& text) {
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

}  // namespace

// What the lines of a chunk file are formed from, taken over from the pass
// so that they can be formed while the pass goes on: the texts of row 0
// and of column 0, and the kept columns' values.
struct ColumnsFileLines {
    std::string header;              // line 0, with its CR LF
    std::vector<std::string> names;  // column 0 of rows 1..N+M
    std::size_t columns = 0;         // written columns, column 0 included
    std::size_t rows = 0;            // N+M
    bool cut = true;
    std::vector<double> values;  // as StartColumns takes them

    void AppendLines(long first, long last, TextBuffer& text) const {
        if (first == kColumnNameRow) {
            text.Append(header);
            ++first;
        }
        if (first > last) return;
        // The band's values row by row first, read column by column, each
        // column's run of rows at once: one value a column per row would
        // wait on memory at every value.
        const std::size_t lines = static_cast<std::size_t>(last - first + 1);
        const std::size_t valueColumns = columns - 1;
        std::vector<double> band(lines * valueColumns);
        for (std::size_t i = 0; i < valueColumns; ++i) {
            const double* column = values.data() + i * rows + static_cast<std::size_t>(first - 1);
            for (std::size_t k = 0; k < lines; ++k) band[k * valueColumns + i] = column[k];
        }
        for (std::size_t k = 0; k < lines; ++k) {
            const long r = first + static_cast<long>(k);
            text.Append(names[static_cast<std::size_t>(r - 1)]);
            text.Append('\t');
            for (std::size_t i = 0; i < valueColumns; ++i) {
                const double x = band[k * valueColumns + i];
                if (!AppendRound4Value(x, cut, text))
                    text.Append(DesCellText(Cell(x), r, static_cast<long>(i + 1),
                                            DesRounding::kRound4ZeroReplacement, cut));
                text.Append('\t');
            }
            text.Append("\r\n");
        }
    }
};

// The writer's slices of waiting count from the start of the wait, and a
// large file takes tens of milliseconds to form, which what comes before or
// after it may add to: the window gets control at both ends too.
Ticket WaitForFileHandingOver(Run& run, BandedFileWriter& writer, long file) {
    run.HandOverToWindow();
    writer.Wait(file, *run.Monotonic, [&run] { run.HandOverToWindow(); });
    run.HandOverToWindow();
    return writer.SaveOf(file);
}

namespace {

// Once the save of a file that cuts its cells has ended, in its place among
// the report's blocks: a saved file is one of the run's files that cut
// names; a file not saved is none.
void NoteCutNameFileOnceSaved(Run& run, const DesWriteResult& result) {
    AppendToReportOnceSaved(run, {result.save}, [&run, result] {
        if (result.Saved()) NoteCutNameFile(run, result.fileName);
        return std::vector<std::string>{};
    });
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
    const auto appendCell = [&](long r, std::size_t i, TextBuffer& text) {
        const long c = columns[i];
        const Cell& cell = source(r, c);
        if (!(fastValues && r != kColumnNameRow && c != kMoleculeNameColumn && !cell.IsText() &&
              AppendRound4Value(cell.Number(), file.cut, text)))
            text.Append(DesCellText(cell, r, c, file.rounding, file.cut));
    };
    // The source stays as it is while this call waits for the file's text.
    BandedFileWriter writer(run.Saves);
    const long number = writer.Start(
        run.PathOf(result.fileName), lastRow, LinesPerBand(columns.size()),
        [&](long first, long last, TextBuffer& text) {
            AppendLines(first, last, columns.size(), text, appendCell);
        },
        run.Files());
    result.save = WaitForFileHandingOver(run, writer, number);
    if (file.cut) NoteCutNameFileOnceSaved(run, result);
    return result;
}

void NoteCutNameFile(Run& run, const std::string& fileName) {
    if (std::find(run.CutNameFiles.begin(), run.CutNameFiles.end(), fileName) ==
        run.CutNameFiles.end())
        run.CutNameFiles.push_back(fileName);
}

BackgroundDesFiles::BackgroundDesFiles(Run& run) : run_(run) {}

BackgroundDesFiles::~BackgroundDesFiles() {
    // Reached early only when a program fault unwinds the caller: the files
    // under way are still completed and told, so the report names what was
    // written before the fault's own block.
    try {
        Finish();
    } catch (...) {
    }
}

void BackgroundDesFiles::StartColumns(const std::string& suffix, const Table2<Cell>& names,
                                      long columnCount, std::vector<double> values, bool cut,
                                      std::function<void(const DesWriteResult&)> whenDone) {
    DesWriteResult result;
    result.fileName = DesFileName(run_, suffix);
    const long lastRow = run_.CalibrationCount + run_.PredictionCount;
    const std::vector<long> columns =
        SelectedColumns(DesColumns::UpToUnusedColumn(columnCount), names);
    // Too few names or values are a fault of the caller: found before any
    // file is touched.
    names(lastRow, kMoleculeNameColumn);
    const std::size_t rows = static_cast<std::size_t>(lastRow);
    if (values.size() < (columns.size() - 1) * rows)
        ThrowOutOfBounds("KeptColumnValues", lastRow, static_cast<long>(columns.size()) - 1, -1,
                         -1);

    // The names are read now: the caller reuses its table for the next file.
    auto lines = std::make_shared<ColumnsFileLines>();
    for (long c : columns) {
        lines->header += DesCellText(names(kColumnNameRow, c), kColumnNameRow, c,
                                     DesRounding::kRound4ZeroReplacement, cut);
        lines->header += '\t';
    }
    lines->header += "\r\n";
    for (long r = 1; r <= lastRow; ++r)
        lines->names.push_back(DesCellText(names(r, kMoleculeNameColumn), r, kMoleculeNameColumn,
                                           DesRounding::kRound4ZeroReplacement, cut));
    lines->columns = columns.size();
    lines->rows = rows;
    lines->cut = cut;
    lines->values = std::move(values);

    // The values of the files under way are held until each is written.
    while (writer_ && writer_->Unfinished() >= kMaxUnfinishedFiles) TellNext();
    if (!writer_) writer_ = std::make_unique<BandedFileWriter>(run_.Saves);
    const long number = writer_->Start(
        run_.PathOf(result.fileName), lastRow, LinesPerBand(columns.size()),
        [lines](long first, long last, TextBuffer& text) { lines->AppendLines(first, last, text); },
        run_.Files());
    started_.push_back({number, std::move(result), std::move(whenDone), std::move(lines)});
    TellDone();
}

void BackgroundDesFiles::TellDone() {
    while (!started_.empty() && writer_->IsDone(started_.front().number)) TellNext();
}

std::vector<double> BackgroundDesFiles::TakeSpareValues() {
    std::vector<double> spare;
    spare.swap(spareValues_);
    return spare;
}

void BackgroundDesFiles::Finish() {
    while (!started_.empty()) TellNext();
}

void BackgroundDesFiles::TellNext() {
    Started next = std::move(started_.front());
    started_.pop_front();
    next.result.save = WaitForFileHandingOver(run_, *writer_, next.number);
    if (next.lines->cut) NoteCutNameFileOnceSaved(run_, next.result);
    // The file is done: no thread reads its values any more.
    spareValues_ = std::move(next.lines->values);
    spareValues_.clear();
    if (next.whenDone) next.whenDone(next.result);
}

std::string SeeFilesLine(const std::vector<std::string>& fileNames, int indent) {
    std::string see(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
    see += "See ";
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        if (i > 0) see += " and ";
        see += fileNames[i];
    }
    see += fileNames.size() == 1 ? " file." : " files.";
    return see;
}

std::vector<std::string> SavedFileNoteLines(const std::vector<std::string>& messageLines,
                                            const std::vector<std::string>& fileNames, int indent) {
    const std::string blanks(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
    std::vector<std::string> lines{""};
    for (const std::string& message : messageLines) lines.push_back(blanks + message);
    lines.push_back(SeeFilesLine(fileNames, indent));
    return lines;
}

std::string NotSavedLine(const DesWriteResult& result) {
    return "     The program could not save " + result.fileName + ": " + result.Error().Reason() +
           ".";
}

std::vector<std::string> NotSavedNoteLines(const DesWriteResult& result) {
    return {"", NotSavedLine(result)};
}

void NoteOnceSaved(Run& run, const DesWriteResult& result,
                   const std::vector<std::string>& messageLines, int indent) {
    AppendToReportOnceSaved(run, {result.save}, [result, messageLines, indent] {
        return result.Saved() ? SavedFileNoteLines(messageLines, {result.fileName}, indent)
                              : NotSavedNoteLines(result);
    });
}

void SaveDesTableWithNote(Run& run, const DescriptorTableFile& file, const Table2<Cell>& source,
                          const std::vector<std::string>& messageLines, int indent) {
    NoteOnceSaved(run, WriteDesTable(run, file, source), messageLines, indent);
}

}  // namespace talmiro
