#pragma once

// The descriptor table file (".des"): the one tab-separated layout that every
// table handed over for outside statistics work shares, and the report notes
// that follow each saved file.
//
// Layout of a file written from a source table for a run with N calibration
// and M prediction molecules:
//   - the name is TablePrefix (first five characters of the table name)
//     followed by the suffix: table "alkanes17", suffix "who.des" gives
//     "alkanwho.des";
//   - exactly N+M+1 lines, for source rows 0..N+M; rows below them (scratch,
//     property or rank rows) are never written;
//   - every line holds the selected columns in ascending order, every cell
//     followed by one TAB (the last one too), the line ended by CR LF;
//   - cell (0, 0) is always "Cases";
//   - row 0 and column 0 (names): a text as held, Empty as nothing, a number
//     in LocaleNumberText; never rounded;
//   - value cells: Empty reads as 0, a text that holds a number as that
//     number; the value is rounded by the file's rounding and written in
//     FixedNumberText (a blank before a value of 0 or more, "-" before a
//     negative one, "." as separator, fixed notation).  A value cell holding
//     a text that is no number is written as that text;
//   - a TAB, CR or LF inside any text is written as a blank, so a bad name
//     can never add a column or a line;
//   - with the cut on, every cell text of 11 or more characters keeps its
//     first 10 (CutCell: a number text keeps at least its whole integer part).
//
// Writing never damages an earlier file: the text goes to a new file beside
// it, which replaces the file of that name only once complete and on disk,
// and only when the user may write that file (its permission bits stay).
// The lines of a large file are formed by a few threads (BandedFileWriter),
// byte for byte as one thread would form them, and the file is saved by the
// run's saver while the run goes on.  A file that cannot be written or
// flushed leaves the earlier one as it was and is reported by
// NotSavedNoteLines, never by SavedFileNoteLines.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/cell.h"
#include "common/run_state.h"
#include "common/table.h"
#include "disk/file_saver.h"

namespace talmiro {

struct Run;

// How the value cells (rows 1..N+M, columns other than 0) are rounded.
enum class DesRounding {
    // Round4, then an exact 0 becomes 0.0001: most descriptor families.
    kRound4ZeroReplacement,
    // Only an exact 0 becomes 0.0001: values the writer rounded before.
    kZeroReplacement,
    // Round6 (x * 10^6 + 0.5 rounded down): the grid families; a 0 stays " 0".
    kRound6,
    // Written as held (counts, percents, the similarity table).
    kNone,
};

// Which columns a file holds.
enum class DesColumnForm {
    // Columns 0..last.
    kAll,
    // Column 0, then columns first..last.
    kColumnZeroAndRange,
    // Columns 0..last, but each line stops before the first column c >= 1
    // whose row-0 cell is kUnusedColumnMarker.
    kUpToUnusedColumn,
};

struct DesColumns {
    DesColumnForm form = DesColumnForm::kAll;
    long first = 1;  // only for kColumnZeroAndRange
    long last = 0;

    static DesColumns All(long last) { return {DesColumnForm::kAll, 1, last}; }
    static DesColumns ColumnZeroAnd(long first, long last) {
        return {DesColumnForm::kColumnZeroAndRange, first, last};
    }
    static DesColumns UpToUnusedColumn(long last) {
        return {DesColumnForm::kUpToUnusedColumn, 1, last};
    }
};

// What a writing step states about one file: its suffix, its columns, its
// rounding and whether it cuts long cells.
struct DescriptorTableFile {
    std::string suffix;  // such as "who.des"
    DesColumns columns;
    DesRounding rounding = DesRounding::kRound4ZeroReplacement;
    bool cut = true;
};

// A file whose text is written, and its saving, which ends later.
struct DesWriteResult {
    std::string fileName;  // TablePrefix followed by the suffix, for the note
    Ticket save;

    // Once the save has ended: whether the file is on disk under its name
    // (else any earlier file stays, but for a folder flush that failed
    // after the rename), and why not.
    bool Saved() const { return save && save->Saved(); }
    FileError Error() const { return save ? save->Error() : FileError{}; }
};

// The file name TablePrefix + suffix.
std::string DesFileName(Run& run, const std::string& suffix);

// Writes source rows 0..N+M (N = CalibrationCount, M = PredictionCount) as
// one descriptor table file in the run's directory, and hands it to the
// run's saver (Run::Saves): returns once the text is written, the save
// still under way.  Reports nothing itself but, once the save has ended, in
// its place among the report's blocks, notes a file that cuts its cells
// and was saved (NoteCutNameFile).  The source must have at least rows
// 0..N+M and the selected columns: a table too small is a program fault
// (InternalError), and then no file changes.  The window gets control while
// the file is formed and once its text is written.
DesWriteResult WriteDesTable(Run& run, const DescriptorTableFile& file, const Table2<Cell>& source);

// Adds a file written with its cells cut to Run::CutNameFiles, once.
void NoteCutNameFile(Run& run, const std::string& fileName);

class BandedFileWriter;
struct ColumnsFileLines;

// Waits for the text of a file of `writer`, as every descriptor table file
// is waited for: the window gets control as the wait begins, whenever the
// run's clock (Run::Monotonic) says BandedFileWriter::kHandOverSlice has
// passed while the file is under way, and once the text is written.  Gives
// the file's save, under way.
Ticket WaitForFileHandingOver(Run& run, BandedFileWriter& writer, long file);

// Descriptor table files written while the caller goes on: a few threads
// form and write them, and the caller hears of each once its text is
// written, on its own thread and in the order the files were started,
// through the file's whenDone (which holds its report note until the file's
// save has ended, NoteOnceSaved), so the report reads as if each file had
// been written at once.  The caller hands over to the window whenever it waits
// for a file and once the file is complete, before it is told.
class BackgroundDesFiles {
public:
    explicit BackgroundDesFiles(Run& run);
    // Finish, when it was not called.
    ~BackgroundDesFiles();
    BackgroundDesFiles(const BackgroundDesFiles&) = delete;
    BackgroundDesFiles& operator=(const BackgroundDesFiles&) = delete;

    // Starts the file WriteDesTable writes, with the columns up to the
    // first unused one (DesColumns::UpToUnusedColumn(columnCount)), Round4
    // and ZeroReplacement and the cut as given, of a table whose value cells
    // are held apart: the names come from `names` (row 0, columns
    // 1..columnCount, and column 0 of rows 1..N+M), the values of written
    // column c (1..) and row r (1..N+M) from values[(c - 1) * (N + M) + r - 1].
    // For the chunk files of the sums and products, whose millions of values
    // never need a cell of their own.  The names are read at once, the
    // values taken over.  First waits, while kMaxUnfinishedFiles files'
    // texts are not yet written (their values use the memory), and tells
    // them; a file being flushed holds no values.  Afterwards
    // tells every file that is done, up to the first one that is not.
    void StartColumns(const std::string& suffix, const Table2<Cell>& names, long columnCount,
                      std::vector<double> values, bool cut,
                      std::function<void(const DesWriteResult&)> whenDone);
    // Waits for every file started and tells each.
    void Finish();
    // The emptied values of a file told, to be filled again for the next
    // file without asking the system for fresh memory; empty when there is
    // none.
    std::vector<double> TakeSpareValues();

    static constexpr long kMaxUnfinishedFiles = 2;

private:
    struct Started {
        long number = 0;
        DesWriteResult result;
        std::function<void(const DesWriteResult&)> whenDone;
        std::shared_ptr<ColumnsFileLines> lines;
    };
    void TellDone();
    void TellNext();

    Run& run_;
    std::deque<Started> started_;  // not yet told, in the order started
    std::vector<double> spareValues_;
    std::unique_ptr<BandedFileWriter> writer_;
};

// The text of one cell as the file holds it (before the TAB); for tests and
// for writers that show a cell elsewhere.
std::string DesCellText(const Cell& cell, long row, long column, DesRounding rounding, bool cut);

// The line of a report note that names the files: "See <file> file.", or
// "See <a> and <b> files." with every name joined by " and ", after
// `indent` blanks (none when negative).
std::string SeeFilesLine(const std::vector<std::string>& fileNames, int indent = 5);

// The note after a saved file: an empty line, the message lines and then
// SeeFilesLine, every line indented by `indent` blanks (five unless the
// writer states otherwise).
// Message lines are given without their indent, such as "The program saved
// the values of distances descriptors.".
std::vector<std::string> SavedFileNoteLines(const std::vector<std::string>& messageLines,
                                            const std::vector<std::string>& fileNames,
                                            int indent = 5);

// "     The program could not save <file>: <reason>.": what the report
// says of a file that could not be written, once its save has ended.
std::string NotSavedLine(const DesWriteResult& result);
// In place of the note of a file that could not be written: an empty line,
// then NotSavedLine.
std::vector<std::string> NotSavedNoteLines(const DesWriteResult& result);

// The note of a file whose save is under way, held in its place among the
// report's blocks (AppendToReportOnceSaved) until the save has ended: then
// SavedFileNoteLines, or NotSavedNoteLines when the file is not on disk.
void NoteOnceSaved(Run& run, const DesWriteResult& result,
                   const std::vector<std::string>& messageLines, int indent = 5);

// WriteDesTable, then NoteOnceSaved.
void SaveDesTableWithNote(Run& run, const DescriptorTableFile& file, const Table2<Cell>& source,
                          const std::vector<std::string>& messageLines, int indent = 5);

}  // namespace talmiro
