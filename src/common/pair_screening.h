#pragma once

// The screened sums and products of column pairs: one generator for every
// family of source columns (whole-molecule, grid, fragment and type-count
// columns).  A family hands over its source columns with their qualifying
// test; each pass (sums, then products) gives its file infix, caption,
// kept-column names and report note.
//
// A pass tries every pair f < l of qualifying columns in ascending order,
// correlates the pair's sum (or product) over the calibration rows with the
// property and keeps it when r^2 >= MinRSquared and its value is finite in
// every molecule row.  Kept columns fill the scratch table from column 1
// (their names in row 0, their values held beside it, column by column, so
// that millions of values never pass through the table's cells); at 1000
// kept columns, and always once at the end of the pass, the table goes to
// the next numbered chunk file (TablePrefix + infix + number + ".des":
// Round4 and ZeroReplacement, cut on, up to the first unused column) and
// is emptied.  Other threads form and write the chunk files while the pass
// goes on; their report notes follow in chunk order, and when the pass
// returns every file is written and noted (unless the caller keeps the last
// ones under way for its next pass).  After each outer column f the
// computation window's caption shows the progress.

#include <functional>
#include <string>
#include <vector>

#include "common/cell.h"
#include "common/table.h"

namespace talmiro {

struct Run;
class BackgroundDesFiles;

// A chunk file holds at most this many kept columns.
inline constexpr long kChunkColumnLimit = 1000;

// Puts a scratch table and PairTable into their starting state: `combined`
// dimensioned as rows 0..N+M+1 by columns 0..kChunkColumnLimit (unless it
// is so already), every column 1..1000 unused (the UnusedColumnMarker in
// row 0, the number 0 below), column 0 of rows 1..N+M the names of column 0
// of `names`; PairTable rows 1..3000 of columns 1 and 2 at 0, then the
// property (DescriptorTable column 1100) in column 2 of rows 1..N.  The
// window gets control once the table is dimensioned and once it is cleared.
void ResetCombinedTable(Run& run, Table2<Cell>& combined, const Table2<Cell>& names);

// Empties columns 1..count of a scratch table (rows 0..LastRow()), which
// leaves it as ResetCombinedTable does when only those were in use.
void ClearCombinedColumns(Table2<Cell>& combined, long count);

// A qualifying test of one source column: values[0..moleculeCount-1] are
// its rows 1..N+M, the first calibrationCount of them the calibration rows.
using ColumnQualifier = bool (*)(const double* values, long calibrationCount, long moleculeCount);

// Some calibration value has an absolute value above 0.001: the test of the
// whole-molecule, fragment and type-count columns.
bool HasCalibrationValueAboveMilli(const double* values, long calibrationCount, long moleculeCount);
// Every molecule value, calibration and prediction, is at least 0.0001: the
// test of the grid columns.
bool HasEveryValueAtLeastTenThousandth(const double* values, long calibrationCount,
                                       long moleculeCount);

// The source columns first..last of a table, rows 1..N+M, read once as
// dense doubles (Empty as 0) with their row-0 names, each column tested
// once.
class PairColumns {
public:
    PairColumns(const Run& run, const Table2<Cell>& source, long first, long last,
                ColumnQualifier qualifies);

    long First() const { return first_; }
    long Last() const { return last_; }
    long MoleculeCount() const { return molecules_; }
    // Rows 1..N+M of source column c (First() <= c <= Last()).
    const double* Values(long c) const;
    bool Qualifies(long c) const;
    // The text of source row 0 of column c.
    const std::string& Name(long c) const;

private:
    std::size_t Index(long c) const;

    long first_ = 1;
    long last_ = 0;
    long molecules_ = 0;
    std::vector<double> values_;
    std::vector<char> qualifies_;
    std::vector<std::string> names_;
};

enum class PairOperation { kSum, kProduct };

// What one pass of a family states: its operation, the infix of its chunk
// files, the literal its caption starts with, its note's message line and
// how it names a kept column and shows its progress.
struct PairPassSpec {
    PairOperation operation = PairOperation::kSum;
    std::string infix;        // such as "sw"
    std::string captionLead;  // such as "Computation of the sums (WM descriptors)       "
    std::string noteMessage;  // such as "The program saved the values of sums (WM descriptors)."
    // The kept column's name from the source column numbers f < l and the
    // sign ('+' or '*'); unset: the two row-0 names joined by the sign.
    std::function<std::string(long f, long l, char sign)> name;
    // The caption's part after the literal once outer column f is done,
    // such as "147 / 29300".
    std::function<std::string(long f)> progress;
};

struct PairPassResult {
    long pairs = 0;        // pairs correlated
    long keptColumns = 0;  // pairs kept over the whole pass
    long files = 0;        // chunk files (written or not)
};

// One pass over every pair of `columns` into the scratch table `combined`,
// which must be in its starting state (ResetCombinedTable) and is left so.
// The property is read from PairTable column 2 (rows 1..N), where
// ResetCombinedTable put it.  A chunk that cannot be written gets the
// not-saved note and the pass goes on.  Leaves PairTable column 1 and the
// correlation results as the last pair tried left them.
PairPassResult PairPass(Run& run, Table2<Cell>& combined, const PairColumns& columns,
                        const PairPassSpec& pass);
// The same pass with its chunk files started in `files`, where the last of
// them may still be under way when it returns: a member's next pass screens
// while they are written.  Its notes follow those of the files started
// before; files.Finish() writes and notes the rest, before any other line
// goes to the report.
PairPassResult PairPass(Run& run, Table2<Cell>& combined, const PairColumns& columns,
                        const PairPassSpec& pass, BackgroundDesFiles& files);

}  // namespace talmiro
