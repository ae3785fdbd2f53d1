/*
 * Checks SaveFragmentTables and SaveSimilarityTable. SaveFragmentTables names the first
 * FragmentCount columns of the count and percent tables and writes them as alkannfr.des and
 * alkanvfr.des. SaveSimilarityTable writes alkanSIM.des from the percents, the shape moments,
 * chosen descriptors, the property and four run numbers. The step does not wait for its files:
 * FinishSaving waits for every save of the run, and each file's note reaches the report in the
 * order the saves began. The helpers rebuild the expected similarity lines from FillFragmentRun's
 * values, so each test compares whole files, cut names and all.
 */
#include "derived/fragment_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "fragment_run.h"
#include "support/held_flush.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::DesText;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Line = std::vector<std::string>;

// Concatenates line parts in order, so one similarity line is built from percents, moments,
// descriptors, property fields and zeros.
Line Joined(std::initializer_list<Line> parts) {
    Line all;
    for (const Line& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The twelve shape moments of molecule r as written: r + j/100, without
// trailing zeros.
Line Moments(long r) {
    // Single-precision r + j/100 printed without trailing zeros, so j = 10 reads ".1", not ".10".
    const Line decimals = {".01", ".02", ".03", ".04", ".05", ".06",
                           ".07", ".08", ".09", ".1",  ".11", ".12"};
    Line cells;
    for (const std::string& decimal : decimals) cells.push_back(" " + std::to_string(r) + decimal);
    return cells;
}

// Twelve moments, eight descriptors, then Property, mas and miu: 23 labels between the percent
// columns and the four run numbers.
const Line kSimilarityHeader = {"u01", "u02", "u03", "u04", "u05",      "u06", "u07", "u08",
                                "u09", "u10", "u11", "u12", "gsi",      "fmd", "smd", "tmd",
                                "cvo", "ahy", "xhy", "pro", "Property", "mas", "miu"};

// gsi, fmd, smd, tmd, cvo, ahy, xhy, pro of molecule r (column + r/10).
Line Descriptors(long r) {
    Line cells;
    // Eight of the ten filled descriptor columns. mas (column 2) and miu (column 125) follow the
    // property separately in each expected line.
    for (long c : {443, 68, 69, 70, 136, 208, 209, 234})
        cells.push_back(" " + std::to_string(c) + "." + std::to_string(r));
    return cells;
}

// One zero under each of the header's run numbers N, M, K and the entropy.
const Line kZeros = {" 0", " 0", " 0", " 0"};

// The count note then the percent note, each after a blank line; a saved similarity table adds
// none.
const std::vector<std::string> kFragmentNotes = {
    "",
    "     The program saved number of fragments for all identified",
    "     molecular fragments.",
    "     See alkannfr.des file.",
    "",
    "     The program saved the mass percents of all identified",
    "     molecular fragments.",
    "     See alkanvfr.des file.",
};

class FragmentTablesTest : public ::testing::Test {
protected:
    FragmentTablesTest() {
        // The written names come from this table name: "alkanes17" gives alkannfr.des,
        // alkanvfr.des and alkanSIM.des.
        run_->TableFileName = "alkanes17";
        testing::FillFragmentRun(*run_);
    }

    std::string Written(const std::string& name) { return testing::ReadRunFile(*run_, name); }
    std::vector<std::string> Report() { return testing::ReadRunReport(*run_); }
    // The similarity table, once its save and its note are done: true when
    // it is on disk.
    bool SimilaritySaved() {
        // The Ticket is empty when there is nothing to save. It is tested only after FinishSaving
        // has waited for the save, and tests call this after SaveFragmentTables.
        const Ticket save = SaveSimilarityTable(*run_);
        FinishSaving(*run_);
        // False when no Ticket was given or its save failed.
        return save && save->Saved();
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
};

// Three columns: all three files are compared whole, then the names the step leaves in the tables
// are checked.
TEST_F(FragmentTablesTest, ThreeFragmentColumns) {
    // A prediction molecule has no property, whatever the cell holds.
    testing::SetDescriptorCell(*run_, 4, kPropertyColumn, "9.9");

    SaveFragmentTables(*run_);

    FinishSaving(*run_);
    EXPECT_TRUE(SimilaritySaved());

    // Counts as held, an Empty count " 0"; never cut, so the 11-character
    // header and the 12-character name stand whole.
    EXPECT_EQ(Written("alkannfr.des"), DesText({
                                           {"Cases", "nCH3", "nC6H4ClBrNO", "nOH"},
                                           {"methane", " 1", " 0", " 0"},
                                           {"ethane", " 1", " 1", " 0"},
                                           {"cyclopropane", " 1", " 2", " 0"},
                                           {"n-butane", " 2", " 3", " 1"},
                                           {"isobutane", " 0", " 1", " 3"},
                                       }));
    // Percents as held, every cell cut to 10 characters: the header, the
    // name and " 15.2512345".
    EXPECT_EQ(Written("alkanvfr.des"), DesText({
                                           {"Cases", "pCH3", "pC6H4ClBrN", "pOH"},
                                           {"methane", " 10", " 5", " 0.5"},
                                           {"ethane", " 20", " 5", " 1"},
                                           {"cyclopropa", " 30", " 5", " 1.5"},
                                           {"n-butane", " 5", " 7.5", " 40"},
                                           {"isobutane", " 15.251234", " 0.0123", " 50"},
                                       }));
    // Then the moments, eight descriptors, the property (the token's
    // number, 0 for prediction molecules), mas, miu (Empty reads 0) and the
    // four run numbers N, M, K and the entropy over zeros.
    EXPECT_EQ(Written("alkanSIM.des"), DesText({
                                           Joined({{"Cases", "pCH3", "pC6H4ClBrN", "pOH"},
                                                   kSimilarityHeader,
                                                   {"3", "2", "3", "0.6931"}}),
                                           Joined({{"methane", " 10", " 5", " 0.5"},
                                                   Moments(1),
                                                   Descriptors(1),
                                                   {" 1.5", " 2.1", " 125.1"},
                                                   kZeros}),
                                           Joined({{"ethane", " 20", " 5", " 1"},
                                                   Moments(2),
                                                   Descriptors(2),
                                                   {" 2.5", " 2.2", " 125.2"},
                                                   kZeros}),
                                           Joined({{"cyclopropa", " 30", " 5", " 1.5"},
                                                   Moments(3),
                                                   Descriptors(3),
                                                   {" 3.5", " 2.3", " 125.3"},
                                                   kZeros}),
                                           Joined({{"n-butane", " 5", " 7.5", " 40"},
                                                   Moments(4),
                                                   Descriptors(4),
                                                   {" 0", " 2.4", " 0"},
                                                   kZeros}),
                                           Joined({{"isobutane", " 15.251234", " 0.0123", " 50"},
                                                   Moments(5),
                                                   Descriptors(5),
                                                   {" 0", " 2.5", " 125.5"},
                                                   kZeros}),
                                       }));
    EXPECT_EQ(Report(), kFragmentNotes);  // the similarity table has no note of its own

    // The names stay in the tables; the rows below the molecules are kept.
    EXPECT_EQ(run_->FragmentCounts(0, 2).Text(), "nC6H4ClBrNO");
    // Row 0 now holds the prefixed labels in place of the signatures, and column 0 holds the
    // molecule names. Row 9 (molecules + 4) keeps the unprefixed labels.
    EXPECT_EQ(run_->FragmentPercents(0, 3).Text(), "pOH");
    EXPECT_EQ(run_->FragmentPercents(5, 0).Text(), "isobutane");
    EXPECT_EQ(run_->FragmentPercents(9, 2).Text(), "C6H4ClBrNO");
}

// With FragmentCount 1 only column 1 is written and named, and K in the similarity header is 1.
TEST_F(FragmentTablesTest, OneFragmentColumnWritesOnlyTheFirst) {
    run_->FragmentCount = 1;
    SaveFragmentTables(*run_);
    FinishSaving(*run_);
    EXPECT_TRUE(SimilaritySaved());

    EXPECT_EQ(Written("alkannfr.des"), DesText({
                                           {"Cases", "nCH3"},
                                           {"methane", " 1"},
                                           {"ethane", " 1"},
                                           {"cyclopropane", " 1"},
                                           {"n-butane", " 2"},
                                           {"isobutane", " 0"},
                                       }));
    EXPECT_EQ(Written("alkanvfr.des"), DesText({
                                           {"Cases", "pCH3"},
                                           {"methane", " 10"},
                                           {"ethane", " 20"},
                                           {"cyclopropa", " 30"},
                                           {"n-butane", " 5"},
                                           {"isobutane", " 15.251234"},
                                       }));
    EXPECT_EQ(
        Written("alkanSIM.des"),
        DesText({
            Joined({{"Cases", "pCH3"}, kSimilarityHeader, {"3", "2", "1", "0.6931"}}),
            Joined({{"methane", " 10"},
                    Moments(1),
                    Descriptors(1),
                    {" 1.5", " 2.1", " 125.1"},
                    kZeros}),
            Joined({{"ethane", " 20"},
                    Moments(2),
                    Descriptors(2),
                    {" 2.5", " 2.2", " 125.2"},
                    kZeros}),
            Joined({{"cyclopropa", " 30"},
                    Moments(3),
                    Descriptors(3),
                    {" 3.5", " 2.3", " 125.3"},
                    kZeros}),
            Joined({{"n-butane", " 5"}, Moments(4), Descriptors(4), {" 0", " 2.4", " 0"}, kZeros}),
            Joined({{"isobutane", " 15.251234"},
                    Moments(5),
                    Descriptors(5),
                    {" 0", " 2.5", " 125.5"},
                    kZeros}),
        }));
    EXPECT_EQ(Report(), kFragmentNotes);
    // Only the columns written are named.
    EXPECT_EQ(run_->FragmentCounts(0, 2).Number(), 20.0);
}

// FragmentCount 0 writes no file and makes no report. An older alkanSIM.des stays as it was, and
// row 0 and column 0 keep what FillFragmentRun left.
TEST_F(FragmentTablesTest, NoFragmentColumnNoNameNoFileNoNote) {
    run_->FragmentCount = 0;
    WriteFile(dir_ / "alkanSIM.des", "an earlier run's table");
    SaveFragmentTables(*run_);
    FinishSaving(*run_);
    EXPECT_FALSE(SimilaritySaved());
    EXPECT_FALSE(fs::exists(dir_ / "alkannfr.des"));
    EXPECT_FALSE(fs::exists(dir_ / "alkanvfr.des"));
    EXPECT_EQ(Written("alkanSIM.des"), "an earlier run's table");
    EXPECT_FALSE(fs::exists(dir_ / kReportFileName));
    EXPECT_EQ(run_->FragmentCounts(0, 1).Number(), 10.0);
    EXPECT_TRUE(run_->FragmentPercents(1, 0).IsEmpty());
}

// A directory in a file's place fails that save with a note giving the system's reason, in that
// file's place among the notes. The percent table is still saved, and the directory is left.
TEST_F(FragmentTablesTest, AFileThatCannotBeWrittenGetsTheNotSavedNote) {
    fs::create_directory(dir_ / "alkannfr.des");
    fs::create_directory(dir_ / "alkanSIM.des");
    SaveFragmentTables(*run_);
    FinishSaving(*run_);
    EXPECT_FALSE(SimilaritySaved());
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "",
                            "     The program could not save alkannfr.des: Is a directory.",
                            "",
                            "     The program saved the mass percents of all identified",
                            "     molecular fragments.",
                            "     See alkanvfr.des file.",
                            "",
                            "     The program could not save alkanSIM.des: Is a directory.",
                        }));
    EXPECT_TRUE(fs::is_directory(dir_ / "alkannfr.des"));
}

// The step does not wait for its files to reach the disk: with the first
// file's flush held (HeldFlushes), the step
// returns, and neither file's note is in the report yet (the second's is
// held behind the first's); once the flush is let go, the notes come in
// their place.
TEST_F(FragmentTablesTest, TheStepReturnsWhileItsFileIsFlushedAndTheNotesFollowInOrder) {
    // Lives until every save of the run has ended (Report() waits).
    testing::HeldFlushes held;
    // Only the save whose file is named like "alkannfr.des.new-" is held before its flush, and
    // alkannfr.des does not exist until it is let go.
    run_->BeforeFlush = held.Seam(testing::NamedLike("alkannfr.des.new-"));
    SaveFragmentTables(*run_);
    // The step has returned while that flush is still held, so it does not wait for its files.
    EXPECT_TRUE(held.WaitForHeld(1));
    // True only when all eight note lines stand together, in order, in the report as it is on
    // disk.
    const auto noted = [this] {
        const std::vector<std::string> lines = ReadCrLfLines(dir_ / kReportFileName);
        return std::search(lines.begin(), lines.end(), kFragmentNotes.begin(),
                           kFragmentNotes.end()) != lines.end();
    };
    // Writes the notes that are ready. The percent note waits behind the held count note, so
    // neither may be on disk yet.
    WriteReportBlocksReady(*run_);
    EXPECT_FALSE(fs::exists(dir_ / kReportFileName) && noted());
    EXPECT_FALSE(fs::exists(dir_ / "alkannfr.des"));
    // Once let go, Report() waits for both saves and finds the notes in counts-then-percents
    // order.
    held.LetGo();
    EXPECT_EQ(Report(), kFragmentNotes);
}

}  // namespace
}  // namespace talmiro
