#include "models/chemical_classes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "common/descriptor_columns.h"
#include "common/file_saver.h"
#include "common/number_rules.h"
#include "common/regular_file.h"
#include "common/replacing_file.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/utf8_text.h"

namespace talmiro {

namespace {

// ClassTable columns.
constexpr long kNameColumn = 1;
constexpr long kPropertyTokenColumn = 2;
constexpr long kClassColumn = 3;
constexpr long kPositionColumn = 4;

constexpr const char* kPredictionToken = "?";
constexpr const char* kLineEnd = "\r\n";

int Sign(double x) {
    return (x > 0.0) - (x < 0.0);
}

// The place of each subset of {b, c, d, e} (bit 0 b, bit 1 c, bit 2 d, bit 3 e) among the 16
// classes of a block: by size, and sets of one size by their members in the order b, c, d, e.
constexpr std::array<int, 16> kSubsetPosition = {0, 1, 2, 5,  3,  6,  8,  11,
                                                 4, 7, 9, 12, 10, 13, 14, 15};

// 48 A + 16 f + S + 1, or 0 when the indicators lie outside every pattern.
int ClassOfRow(Run& run, long row) {
    const auto count = [&](long column) { return run.DescriptorTable(row, column).Number(); };
    const double ohNhLevel = count(kOhBondCountColumn) + Sign(count(kNhBondCountColumn));
    const int hasNitrogenOxygenBond =
        Sign(count(kAromaticNoBondCountColumn) + count(kDoubleNoBondCountColumn));
    const int hasCarbonNitrogenMultipleBond =
        Sign(count(kDoubleCnBondCountColumn) + count(kTripleCnBondCountColumn));
    const int hasPhosphorus = Sign(count(kPhosphorusCountColumn));
    const int hasHalogen = Sign(count(kFluorineCountColumn) + count(kChlorineCountColumn) +
                                count(kBromineCountColumn) + count(kIodineCountColumn));
    const int aromaticLevel = Sign(count(kAromaticAtomCountColumn)) +
                              Sign(count(kHeavierThanCarbonAromaticAtomCountColumn));

    int level;
    if (ohNhLevel == 0.0)
        level = 0;
    else if (ohNhLevel == 1.0)
        level = 1;
    else if (ohNhLevel > 1.0)
        level = 2;
    else
        return 0;
    if (hasNitrogenOxygenBond < 0 || hasCarbonNitrogenMultipleBond < 0 || hasPhosphorus < 0 ||
        hasHalogen < 0 || aromaticLevel < 0)
        return 0;
    const int subset = hasNitrogenOxygenBond | (hasCarbonNitrogenMultipleBond << 1) |
                       (hasPhosphorus << 2) | (hasHalogen << 3);
    return 48 * level + 16 * aromaticLevel + kSubsetPosition[static_cast<std::size_t>(subset)] + 1;
}

// Ascending class, and table order within a class.  The rows move whole.
void SortClassTable(Run& run) {
    Table2<Cell>& table = run.ClassTable;
    const long rows = table.LastRow();
    std::vector<long> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 1L);
    std::stable_sort(order.begin(), order.end(), [&table](long a, long b) {
        return table(a, kClassColumn).Number() < table(b, kClassColumn).Number();
    });
    Table2<Cell> sorted(table.Name(), rows, kPositionColumn);
    for (long r = 1; r <= rows; ++r) {
        const long from = order[static_cast<std::size_t>(r - 1)];
        for (long column = kNameColumn; column <= kPositionColumn; ++column)
            sorted(r, column) = std::move(table(from, column));
    }
    table = std::move(sorted);
}

long ClassAt(Run& run, long row) {
    return WholeNumber<long>(run.ClassTable(row, kClassColumn).Number()).value_or(0);
}

bool IsPredictionRow(Run& run, long row) {
    const Cell& token = run.ClassTable(row, kPropertyTokenColumn);
    return token.IsText() && token.Text() == kPredictionToken;
}

// A measured value, 0 included; a token that is no number counts nowhere.
bool IsMeasuredRow(Run& run, long row) {
    const Cell& token = run.ClassTable(row, kPropertyTokenColumn);
    return !IsPredictionRow(run, row) && (token.IsNumber() || token.IsNumericText());
}

std::string ClassTableName(Run& run) {
    std::string name = TablePrefix(run) + "Classes";
    // An earlier run's class table picked as the input table must not be overwritten by its
    // own classes.
    if (name == run.TableFileName) name += "_2";
    return name;
}

// The first character of the table name, then c and p, cut to 5 characters: c = 12, p = 3 give
// "a123", c = 150, p = 20 give "a1502".
std::string LargestClassBaseName(Run& run, long calibrated, long predicted) {
    const std::string counts = std::to_string(calibrated) + std::to_string(predicted);
    return LeadingCharacters(run.TableFileName, 1) + counts.substr(0, 4);
}

bool HoldsExactly(const std::filesystem::path& path, const std::string& content,
                  const FileRules& rules) {
    // The name's own file, never what a link there leads to; its length is
    // asked of the opened file, so a file of another length is never read.
    RegularFile file(path, FileAccess::ReadOwn, rules);
    std::uintmax_t size = 0;
    if (!file.IsOpen() || !file.Length(size) || size != content.size()) return false;
    std::string existing;
    return file.ReadAll(existing) && existing == content;
}

struct SavedTable {
    std::string name;
    bool saved = false;
    FileError error;  // why it was not
};

// What the class and largest-class files are to hold, formed on the run's thread and saved on
// a thread of the run's saver: nothing in it refers to the run.
struct ClassFiles {
    std::filesystem::path folder;
    std::string inputTable;  // the QSPR table's name, which no class table takes
    FileRules rules;
    std::string classTableName;
    std::string classTableContent;
    long groupCount = 0;
    struct GroupTable {
        std::string base;  // the name it is given when nothing holds it
        std::string content;
    };
    std::vector<GroupTable> groupTables;  // one per strictly better group, in order
};

// What the class and largest-class files came to, for the notice.
struct ClassFilesOutcome {
    bool classTableSaved = false;
    FileError classTableError;
    std::vector<SavedTable> largestClassTables;  // one per strictly better group, in order
};

// A group's table never replaces a file this run did not write: it takes its own name when
// nothing holds it, and otherwise the first free name of "_2", "_3", ... after it, skipping the
// input table's name.  A free name is taken only while it is still free (a second run in the
// folder may take it while the table goes to disk): when it is taken meanwhile, it is looked at
// again and the next free name looked for.  A name that holds a regular file with exactly the
// content (not through a link) is kept and named, so a rerun adds no copies of its tables.  The
// name itself is looked at, as every writer of the run looks at it: a link there, a folder or a
// FIFO is a file this run did not write.  A name this run saved a table under before is its own
// to replace.
SavedTable SaveGroupTable(const ClassFiles& files, const ClassFiles::GroupTable& table,
                          const std::set<std::string>& ownFiles) {
    for (long k = 1;;) {
        const std::string candidate = k == 1 ? table.base : table.base + "_" + std::to_string(k);
        if (candidate == files.inputTable) {
            ++k;
            continue;
        }
        const std::filesystem::path path = files.folder / candidate;
        NameRule rule = NameRule::kReplace;
        if (!ownFiles.contains(candidate)) {
            const NameHolds holds = WhatTheNameHolds(path);
            if (holds.kind == NameHolds::Kind::kRegularFile &&
                HoldsExactly(path, table.content, files.rules))
                return {candidate, true, {}};
            // A name that cannot be looked at is tried, and a failed write is reported.
            if (holds.kind != NameHolds::Kind::kNothing &&
                holds.kind != NameHolds::Kind::kUnknown) {
                ++k;
                continue;
            }
            rule = NameRule::kFresh;
        }
        FileError error;
        if (SaveFileContent(path, table.content, rule, files.rules, &error))
            return {candidate, true, {}};
        if (rule == NameRule::kFresh && error.number == EEXIST) continue;
        return {candidate, false, error};
    }
}

// Saves the class table, then each group's table in turn (the names of the later ones depend on
// what the earlier ones took).  On a thread of the run's saver.
void SaveClassFiles(const ClassFiles& files, ClassFilesOutcome& outcome) {
    outcome.classTableSaved =
        SaveFileContent(files.folder / files.classTableName, files.classTableContent,
                        NameRule::kReplace, files.rules, &outcome.classTableError);
    std::set<std::string> ownFiles;
    for (const ClassFiles::GroupTable& table : files.groupTables) {
        SavedTable saved = SaveGroupTable(files, table, ownFiles);
        if (saved.saved) ownFiles.insert(saved.name);
        outcome.largestClassTables.push_back(std::move(saved));
    }
}

std::string RowLine(Run& run, long row) {
    return run.ClassTable(row, kNameColumn).Text() + "\t" +
           run.ClassTable(row, kPropertyTokenColumn).Text();
}

// Sorts the molecules by class and forms the class table file, an empty line after every group
// but the last.
void FormClassTable(Run& run, ClassFiles& files) {
    run.Progress->SetCaption("Wait few minutes ...");
    SortClassTable(run);
    const long rows = run.ClassTable.LastRow();

    std::string content = std::string("Cases\tProperty\tClass") + kLineEnd;
    for (long r = 1; r <= rows; ++r) {
        content += RowLine(run, r) + "\t" + LocaleNumberText(ClassAt(run, r)) + kLineEnd;
        if (r < rows && ClassAt(run, r) < ClassAt(run, r + 1)) content += kLineEnd;
        if (r == rows || ClassAt(run, r) < ClassAt(run, r + 1)) ++files.groupCount;
    }
    files.classTableName = ClassTableName(run);
    files.classTableContent = std::move(content);
}

// Scores every class group c * sqrt(p + 1) and forms a QSPR table of each group that beats all
// before it.  With a single group nothing is scored: there is no class to single out.
void FormLargestClassTables(Run& run, ClassFiles& files) {
    if (files.groupCount < 2) return;
    const long rows = run.ClassTable.LastRow();
    // Scores are compared squared, c^2 (p + 1), in whole numbers: 1 * sqrt(18) and 3 * sqrt(2)
    // are one score, which double square roots would tell apart.
    std::int64_t bestSquaredScore = 0;
    long calibrated = 0;
    long predicted = 0;
    long groupStart = 1;
    for (long r = 1; r <= rows; ++r) {
        if (IsPredictionRow(run, r))
            ++predicted;
        else if (IsMeasuredRow(run, r))
            ++calibrated;
        if (r < rows && ClassAt(run, r) == ClassAt(run, r + 1)) continue;

        const std::int64_t squaredScore = static_cast<std::int64_t>(calibrated) * calibrated *
                                          (static_cast<std::int64_t>(predicted) + 1);
        if (squaredScore > bestSquaredScore) {
            bestSquaredScore = squaredScore;
            std::string content = std::string("Cases\tProperty") + kLineEnd;
            for (long g = groupStart; g <= r; ++g) content += RowLine(run, g) + kLineEnd;
            files.groupTables.push_back(
                {LargestClassBaseName(run, calibrated, predicted), std::move(content)});
        }
        calibrated = 0;
        predicted = 0;
        groupStart = r + 1;
    }
}

std::vector<std::string> ClassificationNotice(const ClassFiles& files,
                                              const ClassFilesOutcome& outcome) {
    std::vector<std::string> lines = {"", "", "ATTENTION!"};
    if (outcome.classTableSaved) {
        lines.push_back("The saved table " + files.classTableName +
                        " includes the identified chemical classes");
        lines.push_back("in the original database.");
    } else {
        lines.push_back("The table " + files.classTableName +
                        " of the identified chemical classes could not be saved: " +
                        outcome.classTableError.Reason() + ".");
    }
    lines.push_back("");
    const std::vector<SavedTable>& tables = outcome.largestClassTables;
    for (std::size_t k = 0; k + 1 < tables.size(); ++k)
        if (!tables[k].saved)
            lines.push_back("The new QSPR table " + tables[k].name +
                            " could not be saved: " + tables[k].error.Reason() + ".");
    if (!tables.empty()) {
        const SavedTable& best = tables.back();
        if (best.saved) {
            lines.push_back("The new QSPR table " + best.name +
                            " includes the largest chemical class");
            lines.push_back("in the original database.");
        } else {
            lines.push_back(
                "The new QSPR table " + best.name +
                " of the largest chemical class could not be saved: " + best.error.Reason() + ".");
        }
    } else if (files.groupCount < 2) {
        lines.push_back("The analyzed database includes only one chemical class.");
    } else {
        lines.push_back("No chemical class includes a molecule with a measured property.");
    }
    lines.push_back("");
    return lines;
}

}  // namespace

void AssignChemicalClass(Run& run) {
    const long calibration = run.CalibrationCount;
    const long rows = calibration + run.PredictionCount;
    Table2<Cell>& table = run.ClassTable;
    table.Dimension(rows, kPositionColumn);
    for (long i = 1; i <= rows; ++i) {
        table(i, kNameColumn) = run.DescriptorTable(i, kMoleculeNameColumn);
        table(i, kPropertyTokenColumn) =
            i <= calibration ? run.DescriptorTable(i, kPropertyColumn) : Cell(kPredictionToken);
        table(i, kClassColumn) = Cell(std::int32_t{0});
        table(i, kPositionColumn) = Cell(static_cast<std::int32_t>(i));
    }
    for (long i = 1; i <= rows; ++i) {
        run.Progress->SetCaption("The classification of the molecule " +
                                 table(i, kNameColumn).Text());
        const int classNumber = ClassOfRow(run, i);
        if (classNumber != 0) table(i, kClassColumn) = Cell(std::int32_t{classNumber});
    }
}

// The tables are saved while the run goes on; the notice that names them
// is held in its place until they are saved, or could not be.
void ClassifyMolecules(Run& run) {
    AssignChemicalClass(run);
    auto files = std::make_shared<ClassFiles>();
    files->folder = run.Directory;
    files->inputTable = run.TableFileName;
    files->rules = run.Files();
    FormClassTable(run, *files);
    FormLargestClassTables(run, *files);
    auto outcome = std::make_shared<ClassFilesOutcome>();
    std::shared_ptr<const PendingSave> saved = run.Saves.Start([files, outcome](FileError&) {
        SaveClassFiles(*files, *outcome);
        return true;
    });
    AppendToReportOnceSaved(run, {std::move(saved)},
                            [files, outcome] { return ClassificationNotice(*files, *outcome); });
}

}  // namespace talmiro
