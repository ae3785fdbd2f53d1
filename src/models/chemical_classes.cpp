#include "models/chemical_classes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/descriptor_columns.h"
#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/utf8_text.h"
#include "disk/file_saver.h"
#include "disk/regular_file.h"
#include "disk/replacing_file.h"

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

// What the class and largest-class files are to hold, formed on the run's thread.
struct ClassFiles {
    std::filesystem::path folder;
    std::string inputTable;  // the QSPR table's name, which no class table takes
    std::string classTableName;
    std::string classTableContent;
    long groupCount = 0;
    struct GroupTable {
        std::string base;  // the name it is given when nothing holds it
        std::string content;
    };
    std::vector<GroupTable> groupTables;  // one per strictly better group, in order
};

// Where a group's table goes, found on the run's thread before any table is handed over.
struct GroupTablePlace {
    std::string name;
    long number = 1;  // of the name: 1 the base itself, k its "_k"
    NameRule rule = NameRule::kFresh;
    // The name holds a regular file with exactly the table: it is kept and named, and nothing
    // is saved.
    bool kept = false;
    // A later group's table takes the same name: this one, which that one would replace, is not
    // saved at all.
    bool superseded = false;
    Ticket save;  // once handed over
};

// The names this run gives its group tables: no table goes to another's name meanwhile.
using ClaimedNames = std::set<std::string>;

std::string GroupTableName(const std::string& base, long number) {
    return number == 1 ? base : base + "_" + std::to_string(number);
}

// What a name holds, for a group's table: exactly the table (its own file, not through a link),
// nothing (or something that cannot be looked at: it is tried, and a failed save is reported),
// or something else, which the table never replaces.
enum class TableName { kHoldsTheTable, kFree, kTaken };

TableName LookAtTableName(const std::filesystem::path& path, const std::string& content,
                          const FileRules& rules) {
    const NameHolds holds = WhatTheNameHolds(path);
    if (holds.kind == NameHolds::Kind::kRegularFile && HoldsExactly(path, content, rules))
        return TableName::kHoldsTheTable;
    if (holds.kind == NameHolds::Kind::kNothing || holds.kind == NameHolds::Kind::kUnknown)
        return TableName::kFree;
    return TableName::kTaken;
}

// A group's table never replaces a file this run did not write: it takes its own name when
// nothing holds it, and otherwise the first free name of "_2", "_3", ... after it, skipping the
// input table's name.  A name that holds exactly the table is kept and named, so a rerun adds no
// copies of its tables.  The name itself is looked at, as every writer of the run looks at it: a
// link there, a folder or a FIFO is a file this run did not write.  A name an earlier table of
// this run took is this one's to replace: the earlier table is then not saved at all.
std::vector<GroupTablePlace> PlaceGroupTables(const ClassFiles& files, const FileRules& rules) {
    std::vector<GroupTablePlace> places;
    std::map<std::string, std::size_t> claimant;  // by name: the table that takes it
    for (const ClassFiles::GroupTable& table : files.groupTables) {
        GroupTablePlace place;
        for (long k = 1;; ++k) {
            const std::string candidate = GroupTableName(table.base, k);
            if (candidate == files.inputTable) continue;
            place.name = candidate;
            place.number = k;
            if (const auto earlier = claimant.find(candidate); earlier != claimant.end()) {
                GroupTablePlace& replaced = places[earlier->second];
                replaced.superseded = true;
                // Replaced as the earlier table would have replaced what it kept; a name it was
                // to take fresh is taken fresh.
                place.rule = replaced.kept ? NameRule::kReplace : replaced.rule;
                break;
            }
            const TableName look = LookAtTableName(files.folder / candidate, table.content, rules);
            place.kept = look == TableName::kHoldsTheTable;
            if (look != TableName::kTaken) break;
        }
        claimant[place.name] = places.size();
        places.push_back(std::move(place));
    }
    return places;
}

// Where a fresh group table goes when its name was taken while it went to disk (a second run in
// the folder): kept there when what took it holds exactly the table, else the next of "_k" after
// it that nothing holds, or that holds exactly the table, passing over the input table's name
// and the names this run gives its other tables.  On the saver's thread.  Each look passes over a
// name that holds a file, and a name is looked at in far less time than another program takes
// to make a file, so one ask ends; the file asks only so often (ReplacingFile::OnNameTaken).
ReplacingFile::NextName NextFreeGroupTableName(const ClassFiles& files, std::size_t table,
                                               long number, const FileRules& rules,
                                               std::shared_ptr<const ClaimedNames> claimed) {
    const ClassFiles::GroupTable& group = files.groupTables[table];
    return [folder = files.folder, inputTable = files.inputTable, base = group.base,
            content = group.content, number, rules,
            claimed](const std::string& taken) mutable -> std::optional<ReplacingFile::NameChoice> {
        std::string candidate = taken;
        while (true) {
            const TableName look = LookAtTableName(folder / candidate, content, rules);
            if (look == TableName::kHoldsTheTable) return ReplacingFile::NameChoice{candidate, true};
            // The name just taken is free no more, whatever the look says by now.
            if (look == TableName::kFree && candidate != taken)
                return ReplacingFile::NameChoice{candidate, false};
            do candidate = GroupTableName(base, ++number);
            while (candidate == inputTable || claimed->contains(candidate));
        }
    };
}

// Hands every class table to the run's saver, each one save alongside the others and the rest of
// the run.
std::vector<GroupTablePlace> SaveClassFiles(Run& run, const ClassFiles& files, Ticket& classTable) {
    const FileRules rules = run.Files();
    auto table = std::make_unique<ReplacingFile>(files.folder / files.classTableName,
                                                 NameRule::kReplace, rules);
    table->Write(files.classTableContent);
    classTable = run.Saves.Save(std::move(table));

    std::vector<GroupTablePlace> places = PlaceGroupTables(files, rules);
    auto claimed = std::make_shared<ClaimedNames>();
    for (const GroupTablePlace& place : places) claimed->insert(place.name);
    for (std::size_t k = 0; k < places.size(); ++k) {
        GroupTablePlace& place = places[k];
        if (place.kept || place.superseded) continue;
        auto group = std::make_unique<ReplacingFile>(files.folder / place.name, place.rule, rules);
        group->Write(files.groupTables[k].content);
        if (place.rule == NameRule::kFresh)
            group->OnNameTaken(NextFreeGroupTableName(files, k, place.number, rules, claimed));
        place.save = run.Saves.Save(std::move(group));
    }
    return places;
}

// What a group's table came to, once its save has ended.
SavedTable SavedGroupTable(const GroupTablePlace& place) {
    if (!place.save) return {place.name, true, {}};
    return {place.save->Name().filename().string(), place.save->Saved(), place.save->Error()};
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

std::vector<std::string> ClassificationNotice(const ClassFiles& files, const SaveTicket& classTable,
                                              const std::vector<GroupTablePlace>& places) {
    std::vector<std::string> lines = {"", "", "ATTENTION!"};
    if (classTable.Saved()) {
        lines.push_back("The saved table " + files.classTableName +
                        " includes the identified chemical classes");
        lines.push_back("in the original database.");
    } else {
        lines.push_back("The table " + files.classTableName +
                        " of the identified chemical classes could not be saved: " +
                        classTable.Error().Reason() + ".");
    }
    lines.push_back("");
    std::vector<SavedTable> tables;
    for (const GroupTablePlace& place : places) tables.push_back(SavedGroupTable(place));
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

// The tables are saved while the run goes on, side by side; the notice that names them is held
// in its place until they are saved, or could not be.
void ClassifyMolecules(Run& run) {
    AssignChemicalClass(run);
    auto files = std::make_shared<ClassFiles>();
    files->folder = run.Directory;
    files->inputTable = run.TableFileName;
    FormClassTable(run, *files);
    FormLargestClassTables(run, *files);
    Ticket classTable;
    auto places =
        std::make_shared<std::vector<GroupTablePlace>>(SaveClassFiles(run, *files, classTable));
    std::vector<Ticket> awaited = {classTable};
    for (const GroupTablePlace& place : *places)
        if (place.save) awaited.push_back(place.save);
    AppendToReportOnceSaved(run, std::move(awaited), [files, classTable, places] {
        return ClassificationNotice(*files, *classTable, *places);
    });
}

}  // namespace talmiro
