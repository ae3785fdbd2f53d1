#include "common/descriptor_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/banded_file_writer.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "support/hand_over_watcher.h"
#include "support/held_flush.h"
#include "support/stepped_clock.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::FileNamesIn;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A run of table "alkanes17" with two calibration molecules and one
// prediction molecule: files hold rows 0..3.
class DesFileTest : public ::testing::Test {
protected:
    DesFileTest() {
        run_->TableFileName = "alkanes17";
        run_->CalibrationCount = 2;
        run_->PredictionCount = 1;
    }

    // A source of rows 0..4 (row 4 a scratch row that no file shows) and
    // columns 0..lastColumn, cells given row by row.
    static Table2<Cell> Source(long lastColumn, const std::vector<std::vector<Cell>>& rows) {
        Table2<Cell> table("Source", 4, lastColumn);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                table(static_cast<long>(r), static_cast<long>(c)) = rows[r][c];
        for (long c = 0; c <= lastColumn; ++c) table(4, c) = "scratch";
        return table;
    }

    // The file once every save of the run has ended.
    std::string Written(const std::string& fileName) {
        return testing::ReadRunFile(*run_, fileName);
    }
    // Whether the file's text is all written: the fresh file that is to
    // take the name, or the name once it took it, holds `text` whole. The
    // saver may rename the fresh file between the listing and its reading,
    // so the name itself is read after the fresh files.
    bool TextWritten(const std::string& fileName, const std::string& text) const {
        std::vector<std::string> entries;
        for (const std::string& entry : FileNamesIn(dir_.Path()))
            if (entry.starts_with(fileName + ".new-")) entries.push_back(entry);
        entries.push_back(fileName);
        for (const std::string& entry : entries) {
            std::ifstream in(dir_ / entry, std::ios::binary);
            const std::string held{std::istreambuf_iterator<char>(in), {}};
            if (held == text) return true;
        }
        return false;
    }
    // The report once every save of the run has ended and its note is in.
    std::vector<std::string> Report() { return testing::ReadRunReport(*run_); }
    // Waits for the file's save; true when it is on disk.
    bool Saved(const DesWriteResult& result) {
        run_->Saves.Wait(*result.save);
        return result.Saved();
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
};

const Cell kEmpty;

TEST_F(DesFileTest, Round4WithZeroReplacementCutAndUncut) {
    const std::string name30 = "abcdefghijklmnopqrstuvwxyz1234";
    const Table2<Cell> source =
        Source(4, {
                      {"Molecule", "abcdefghijkl", kEmpty, "dip", "mwt"},
                      {name30, 0.0, kEmpty, -0.00004, 0.00015},
                      {"n-butane", -0.00005, 0.00025, 0.12345, 7},
                      {"isobutane-x", -3.14159, 0.3, 12345.6789, 123456789012.5},
                  });
    // By hand: 0, Empty and |x| below 0.00005 round to 0 and become 0.0001;
    // the double nearest 0.00015 lies below the half (its product with
    // 10000 is 1.4999999999999998), so it goes down; -0.00005 * 10000,
    // 0.00025 * 10000 and 0.12345 * 10000 are exact halves (-0.5, 2.5,
    // 1234.5) and go away from zero; -3.14159 gives -3.1416.
    const std::string uncut = "Cases\tabcdefghijkl\t\tdip\tmwt\t\r\n" + name30 +
                              "\t 0.0001\t 0.0001\t 0.0001\t 0.0001\t\r\n"
                              "n-butane\t-0.0001\t 0.0003\t 0.1235\t 7\t\r\n"
                              "isobutane-x\t-3.1416\t 0.3\t 12345.6789\t 123456789012.5\t\r\n";
    // The cut keeps ten characters, but never drops integer digits.
    const std::string cut =
        "Cases\tabcdefghij\t\tdip\tmwt\t\r\n"
        "abcdefghij\t 0.0001\t 0.0001\t 0.0001\t 0.0001\t\r\n"
        "n-butane\t-0.0001\t 0.0003\t 0.1235\t 7\t\r\n"
        "isobutane-\t-3.1416\t 0.3\t 12345.678\t 123456789012\t\r\n";

    DesWriteResult result = WriteDesTable(*run_, {"who.des", DesColumns::All(4)}, source);
    EXPECT_TRUE(Saved(result));
    EXPECT_EQ(result.fileName, "alkanwho.des");
    EXPECT_EQ(Written("alkanwho.des"), cut);

    result = WriteDesTable(
        *run_, {"unc.des", DesColumns::All(4), DesRounding::kRound4ZeroReplacement, false}, source);
    EXPECT_TRUE(Saved(result));
    EXPECT_EQ(Written("alkanunc.des"), uncut);
}

TEST_F(DesFileTest, Round6NeverReplacesZeroAndTakesHalvesUpward) {
    const Table2<Cell> source = Source(3, {
                                              {"Cases", "M1", "M2", "M3"},
                                              {"m1", 0.0, 0.000001, kEmpty},
                                              {"m2", -0.0000015, 0.0000015, -0.0000004},
                                              {"m3", -0.0000005, 123.456789, 2.5},
                                          });
    // x * 10^6 + 0.5 rounded down: -1.5 + 0.5 gives -1, 1.5 + 0.5 gives 2,
    // -0.5 + 0.5 gives 0 (written " 0", never "-0").
    const std::string expected =
        "Cases\tM1\tM2\tM3\t\r\n"
        "m1\t 0\t 0.000001\t 0\t\r\n"
        "m2\t-0.000001\t 0.000002\t 0\t\r\n"
        "m3\t 0\t 123.45678\t 2.5\t\r\n";
    WriteDesTable(*run_, {"grd.des", DesColumns::All(3), DesRounding::kRound6}, source);
    EXPECT_EQ(Written("alkangrd.des"), expected);
}

TEST_F(DesFileTest, TheThreeColumnForms) {
    const Table2<Cell> withMarkerIn3 = Source(5, {
                                                     {kEmpty, "a", "b", "xxx", "d", "xxx"},
                                                     {"m1", 1, 2, 3, 4, 5},
                                                     {"m2", 1, 2, 3, 4, 5},
                                                     {"m3", 1, 2, 3, 4, 5},
                                                 });
    struct Case {
        DesColumns columns;
        std::string expected;
    };
    const Case cases[] = {
        {DesColumns::All(5),
         "Cases\ta\tb\txxx\td\txxx\t\r\nm1\t 1\t 2\t 3\t 4\t 5\t\r\n"
         "m2\t 1\t 2\t 3\t 4\t 5\t\r\nm3\t 1\t 2\t 3\t 4\t 5\t\r\n"},
        {DesColumns::ColumnZeroAnd(3, 4),
         "Cases\txxx\td\t\r\nm1\t 3\t 4\t\r\nm2\t 3\t 4\t\r\nm3\t 3\t 4\t\r\n"},
        {DesColumns::UpToUnusedColumn(5),
         "Cases\ta\tb\t\r\nm1\t 1\t 2\t\r\nm2\t 1\t 2\t\r\nm3\t 1\t 2\t\r\n"},
    };
    for (const Case& c : cases) {
        WriteDesTable(*run_, {"frm.des", c.columns, DesRounding::kNone}, withMarkerIn3);
        EXPECT_EQ(Written("alkanfrm.des"), c.expected);
    }

    // "xxx" already in column 1: only "Cases" and the molecule names.
    const Table2<Cell> noneUsed = Source(3, {
                                                {"Cases", "xxx", "xxx", "xxx"},
                                                {"m1", 1, 2, 3},
                                                {"m2", 1, 2, 3},
                                                {"m3", 1, 2, 3},
                                            });
    WriteDesTable(*run_, {"pag.des", DesColumns::UpToUnusedColumn(3), DesRounding::kRound6, true},
                  noneUsed);
    EXPECT_EQ(Written("alkanpag.des"), "Cases\t\r\nm1\t\r\nm2\t\r\nm3\t\r\n");
}

TEST_F(DesFileTest, CellsAsHeldNamesAsNumbersAndTextsThatCouldBreakTheLayout) {
    const Table2<Cell> source =
        Source(4, {
                      {"x\ty", -30.1, 12.5, std::int16_t{7}, "a\r\nb"},
                      {"tab\tname", std::int16_t{3}, 0.1234567f, "-2.37", "n/a"},
                      {"line\nbreak", std::int32_t{-12}, kEmpty, kEmpty, 1.5},
                      {42.25, 0.0, -0.5, "  3.5 ", kEmpty},
                  });
    // A number in row 0 or column 0 has no leading blank; a value keeps its
    // kind (a whole number without a point, a single with seven digits); a
    // text that holds a number is written as that number, any other text as
    // it stands; TAB, CR and LF become blanks.
    const std::string expected =
        "Cases\t-30.1\t12.5\t7\ta  b\t\r\n"
        "tab name\t 3\t 0.1234567\t-2.37\tn/a\t\r\n"
        "line break\t-12\t 0\t 0\t 1.5\t\r\n"
        "42.25\t 0\t-0.5\t 3.5\t 0\t\r\n";
    WriteDesTable(*run_, {"non.des", DesColumns::All(4), DesRounding::kNone, false}, source);
    EXPECT_EQ(Written("alkannon.des"), expected);

    // ZeroReplacement alone: only an exact 0 (or Empty) changes.
    WriteDesTable(*run_, {"zer.des", DesColumns::All(4), DesRounding::kZeroReplacement, false},
                  source);
    EXPECT_EQ(Written("alkanzer.des"),
              "Cases\t-30.1\t12.5\t7\ta  b\t\r\n"
              "tab name\t 3\t 0.123456701636314\t-2.37\tn/a\t\r\n"
              "line break\t-12\t 0.0001\t 0.0001\t 1.5\t\r\n"
              "42.25\t 0.0001\t-0.5\t 3.5\t 0.0001\t\r\n");
}

// The chunk files are written from values held apart: the same bytes as
// the table holding them, whatever the value (beyond 1E11 included; no value that is not finite is
// ever kept), with the cut on and off, up to the first unused column.
TEST_F(DesFileTest, ValuesHeldApartGiveTheFileOfTheirTable) {
    const long columns = 300;
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> exponent(-6.0, 13.0);
    const double special[] = {0.0,   -0.0,           0.00004,           -0.00005,  0.00015,  1e11,
                              -1e11, 123456789012.5, 99999999999.99994, -12.34567, 1234567.5};
    Table2<Cell> table("Combined", 4, columns + 1);
    std::vector<double> values;
    for (long c = 1; c <= columns; ++c) {
        table(0, c) = "col" + std::to_string(c) + "+abcdefghij";
        for (long r = 1; r <= 3; ++r) {
            const std::size_t k = static_cast<std::size_t>(c * 3 + r);
            double x = std::pow(10.0, exponent(random)) * (k % 2 == 0 ? 1 : -1);
            if (k % 7 == 0) x = special[(k / 7) % std::size(special)];
            table(r, c) = x;
            values.push_back(x);
        }
    }
    table(0, columns + 1) = std::string(kUnusedColumnMarker);
    for (long r = 1; r <= 3; ++r) table(r, 0) = "molecule-name-" + std::to_string(r);

    for (bool cut : {true, false}) {
        const DescriptorTableFile file{"sq1.des", DesColumns::UpToUnusedColumn(columns + 1),
                                       DesRounding::kRound4ZeroReplacement, cut};
        ASSERT_TRUE(Saved(WriteDesTable(*run_, file, table)));
        const std::string expected = Written("alkansq1.des");
        DesWriteResult result;
        BackgroundDesFiles files(*run_);
        files.StartColumns("sq1.des", table, columns + 1, values, cut,
                           [&result](const DesWriteResult& done) { result = done; });
        files.Finish();
        EXPECT_TRUE(Saved(result));
        EXPECT_EQ(result.fileName, "alkansq1.des");
        EXPECT_EQ(Written("alkansq1.des"), expected) << "cut " << cut;
    }
}

// Files of many lines are formed in bands by several threads: the bytes
// are still each cell's text and a TAB, line after line, as the layout
// says, for the table files and for the chunk files alike; and the files
// written in the background are told in the order they were started, the
// one that could not be written too, whichever is done first.
TEST_F(DesFileTest, FilesOfManyLinesAndFilesWrittenInTheBackground) {
    const long molecules = 700, columns = 60;
    run_->CalibrationCount = 600;
    run_->PredictionCount = 100;
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> value(-2000.0, 2000.0);
    Table2<Cell> table("Combined", molecules + 1, columns + 1);
    std::vector<double> values;
    for (long c = 1; c <= columns; ++c) {
        table(0, c) = "c" + std::to_string(c);
        for (long r = 1; r <= molecules; ++r) {
            const double x = r % 11 == 0 ? 0.0 : value(random);
            table(r, c) = x;
            values.push_back(x);
        }
    }
    table(0, columns + 1) = std::string(kUnusedColumnMarker);
    for (long r = 1; r <= molecules; ++r) table(r, 0) = "molecule " + std::to_string(r);
    std::string expected;
    for (long r = 0; r <= molecules; ++r) {
        for (long c = 0; c <= columns; ++c)
            expected +=
                DesCellText(table(r, c), r, c, DesRounding::kRound4ZeroReplacement, true) + "\t";
        expected += "\r\n";
    }

    ASSERT_TRUE(Saved(WriteDesTable(*run_, {"who.des", DesColumns::All(columns)}, table)));
    EXPECT_TRUE(Written("alkanwho.des") == expected);

    fs::create_directory(dir_ / "alkanpq1.des");
    std::vector<std::string> told;
    {
        BackgroundDesFiles files(*run_);
        const auto tell = [this, &told](const DesWriteResult& result) {
            told.push_back(result.fileName + (Saved(result) ? " written" : " not written"));
        };
        // Many bands; one column, one band, done at once; a folder in the way.
        files.StartColumns("sq1.des", table, columns + 1, values, true, tell);
        files.StartColumns("sq2.des", table, 1, {values.begin(), values.begin() + molecules}, true,
                           tell);
        files.StartColumns("pq1.des", table, columns + 1, values, true, tell);
        files.Finish();
    }
    EXPECT_EQ(told, (std::vector<std::string>{"alkansq1.des written", "alkansq2.des written",
                                              "alkanpq1.des not written"}));
    EXPECT_TRUE(Written("alkansq1.des") == expected);
    EXPECT_TRUE(fs::is_directory(dir_ / "alkanpq1.des"));
    std::string firstColumn;
    for (long r = 0; r <= molecules; ++r)
        firstColumn +=
            DesCellText(table(r, 0), r, 0, DesRounding::kRound4ZeroReplacement, true) + "\t" +
            DesCellText(table(r, 1), r, 1, DesRounding::kRound4ZeroReplacement, true) + "\t\r\n";
    EXPECT_TRUE(Written("alkansq2.des") == firstColumn);
}

// A large file takes tens of milliseconds to form, and what follows it may
// go on as long: once a file's text is all written the window gets control,
// before the file is told and before the caller goes on, also when it was
// formed at once without a wait.
TEST_F(DesFileTest, TheWindowGetsControlOnceAFileIsComplete) {
    const Table2<Cell> source = Source(1, {{"", "v"}, {"m1", 1}, {"m2", 2}, {"m3", 3}});
    const std::string text = "Cases\tv\t\r\nm1\t 1\t\r\nm2\t 2\t\r\nm3\t 3\t\r\n";
    testing::HandOverWatcher<bool> tableWindow(
        [this, &text] { return TextWritten("alkanwho.des", text); });
    run_->Progress = &tableWindow;
    ASSERT_TRUE(Saved(WriteDesTable(*run_, {"who.des", DesColumns::All(1)}, source)));
    ASSERT_FALSE(tableWindow.seen.empty());
    EXPECT_TRUE(tableWindow.seen.back());

    testing::HandOverWatcher<bool> chunkWindow(
        [this, &text] { return TextWritten("alkansq1.des", text); });
    run_->Progress = &chunkWindow;
    std::vector<bool> seenWhenTold;
    BackgroundDesFiles files(*run_);
    files.StartColumns("sq1.des", source, 1, {1.0, 2.0, 3.0}, true,
                       [&](const DesWriteResult& result) {
                           seenWhenTold = chunkWindow.seen;
                           EXPECT_TRUE(Saved(result));
                       });
    files.Finish();
    ASSERT_FALSE(seenWhenTold.empty());
    EXPECT_TRUE(seenWhenTold.back());
}

// While the run waits for a descriptor file that is under way, the window
// gets control whenever the run's clock says a slice has passed, and not
// sooner, besides once as the wait begins and once the file is complete.
// A thread holds the lines of one band while the test steps the run's
// clock, each time until the run has looked at it twice (so it has done
// what the first look decided) or, were it to hand over by some other
// clock, has handed over twice.
TEST_F(DesFileTest, TheWindowGetsControlWhileTheRunWaitsForAFile) {
    using namespace std::chrono_literals;
    constexpr MonotonicClock::Duration kSlice = BandedFileWriter::kHandOverSlice;
    testing::SteppedClock clock;
    run_->Monotonic = &clock;
    const fs::path target = dir_ / "alkanwho.des";
    std::string text;
    for (long line = 0; line <= 40; ++line) text += "line\r\n";
    std::atomic<int> handOvers{0};
    using Seen = std::pair<MonotonicClock::Duration, bool>;  // when, and the text all written
    testing::HandOverWatcher<Seen> window([&] {
        ++handOvers;
        return Seen{clock.Elapsed(), TextWritten("alkanwho.des", text)};
    });
    run_->Progress = &window;

    std::atomic<bool> held{false};
    const std::thread::id runThread = std::this_thread::get_id();
    BandedFileWriter writer(run_->Saves, 2);
    const long file = writer.Start(target, 40, 4, [&](long first, long last, TextBuffer& text) {
        if (std::this_thread::get_id() != runThread && !held.exchange(true)) {
            // The wait has begun, after the hand-over that opens it.
            clock.AwaitReadings(0, handOvers, 1);
            for (const MonotonicClock::Duration step : {kSlice - 1ns, 1ns})
                clock.StepAndAwait(step, handOvers);
        }
        for (long line = first; line <= last; ++line) text.Append("line\r\n");
    });
    ASSERT_TRUE(testing::WaitUntil([&] { return held.load(); }));
    const Ticket save = WaitForFileHandingOver(*run_, writer, file);
    run_->Saves.Wait(*save);
    EXPECT_TRUE(save->Saved());
    EXPECT_EQ(window.seen, (std::vector<Seen>{{0ns, false}, {kSlice, false}, {kSlice, true}}));
}

// A file is called saved only once its flush has returned: while the
// flush is held (HeldFlushes), the report
// holds neither the file's note nor a block appended after it; once the
// flush returns, the note comes, then the later block.  A flush that fails
// makes the note say the file could not be saved.
TEST_F(DesFileTest, AFileIsCalledSavedOnlyOnceItsFlushHasReturned) {
    const Table2<Cell> source = Source(1, {{"", "v"}, {"m1", 1}, {"m2", 2}, {"m3", 3}});
    const std::vector<std::string> later = {"", "     a later block"};
    for (const int answer : {0, EIO}) {
        SCOPED_TRACE(answer);
        fs::remove(dir_ / kReportFileName);
        fs::remove(dir_ / "alkandon.des");
        ASSERT_TRUE(CreateReport(*run_, {"header"}));
        // Lives until every save of the run has ended (Report() waits).
        testing::HeldFlushes held;
        run_->BeforeFlush = held.Seam(testing::NamedLike("alkandon.des.new-"), answer);
        SaveDesTableWithNote(*run_, {"don.des", DesColumns::All(1)}, source,
                             {"The program saved the values of distances descriptors."});
        ASSERT_TRUE(AppendToReport(*run_, later));
        EXPECT_TRUE(held.WaitForHeld(1));
        WriteReportBlocksReady(*run_);
        EXPECT_EQ(ReadCrLfLines(dir_ / kReportFileName), std::vector<std::string>{"header"});
        held.LetGo();
        const std::vector<std::string> note =
            answer == 0 ? std::vector<std::string>{"",
                                                   "     The program saved the values of "
                                                   "distances descriptors.",
                                                   "     See alkandon.des file."}
                        : std::vector<std::string>{"",
                                                   "     The program could not save "
                                                   "alkandon.des: Input/output error."};
        std::vector<std::string> expected = {"header"};
        expected.insert(expected.end(), note.begin(), note.end());
        expected.insert(expected.end(), later.begin(), later.end());
        EXPECT_EQ(Report(), expected);
        EXPECT_EQ(fs::exists(dir_ / "alkandon.des"), answer == 0);
    }
}

TEST_F(DesFileTest, FileNamesTakeTheFirstFiveCharactersOfTheTableName) {
    EXPECT_EQ(DesFileName(*run_, "don.des"), "alkandon.des");
    run_->TableFileName = "ab";
    EXPECT_EQ(DesFileName(*run_, "who.des"), "abwho.des");
    run_->TableFileName = "esolA";
    EXPECT_EQ(DesFileName(*run_, "grd.des"), "esolAgrd.des");
}

TEST_F(DesFileTest, ASecondWriteLeavesOnlyTheSecondContentAndNoOtherFile) {
    Table2<Cell> source = Source(1, {{"", "v"}, {"m1", 1}, {"m2", 2}, {"m3", 3}});
    WriteDesTable(*run_, {"who.des", DesColumns::All(1)}, source);
    source(1, 1) = 9;
    EXPECT_TRUE(Saved(WriteDesTable(*run_, {"who.des", DesColumns::All(1)}, source)));
    EXPECT_EQ(Written("alkanwho.des"), "Cases\tv\t\r\nm1\t 9\t\r\nm2\t 2\t\r\nm3\t 3\t\r\n");
    EXPECT_EQ(FileNamesIn(dir_.Path()), std::set<std::string>{"alkanwho.des"});
}

TEST_F(DesFileTest, AFileThatCannotBeWrittenIsReportedAsNotSavedAndNothingIsLost) {
    const Table2<Cell> source = Source(1, {{"", "v"}, {"m1", 1}, {"m2", 2}, {"m3", 3}});

    // A folder holds the file's name: it stays, with what it holds.
    fs::create_directory(dir_ / "alkandon.des");
    WriteFile(dir_ / "alkandon.des" / "inside", "kept");
    SaveDesTableWithNote(*run_, {"don.des", DesColumns::All(1)}, source,
                         {"The program saved the values of distances descriptors."});
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "", "     The program could not save alkandon.des: Is a directory."}));
    EXPECT_EQ(ReadFile(dir_ / "alkandon.des" / "inside"), "kept");

    // A left-over of an interrupted write is neither used nor removed.
    WriteFile(dir_ / "alkanwho.des.new", "left-over");
    EXPECT_TRUE(Saved(WriteDesTable(*run_, {"who.des", DesColumns::All(1)}, source)));
    EXPECT_EQ(ReadFile(dir_ / "alkanwho.des.new"), "left-over");

    // A write that fails (a source too small for the rows or columns asked,
    // a value that is no finite number half-way through) keeps the earlier
    // file whole and leaves nothing behind.
    const std::string before = Written("alkanwho.des");
    EXPECT_THROW(WriteDesTable(*run_, {"who.des", DesColumns::All(2)}, source), InternalError);
    Table2<Cell> shortSource("Short", 2, 1);
    EXPECT_THROW(WriteDesTable(*run_, {"who.des", DesColumns::All(1)}, shortSource), InternalError);
    Table2<Cell> faulty = source;
    faulty(2, 1) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(WriteDesTable(*run_, {"who.des", DesColumns::All(1), DesRounding::kNone}, faulty),
                 InternalError);
    EXPECT_EQ(Written("alkanwho.des"), before);
    EXPECT_EQ(FileNamesIn(dir_.Path()),
              (std::set<std::string>{"alkandon.des", "alkanwho.des.new", "alkanwho.des",
                                     kReportFileName}));
}

// A file its owner made read-only is not replaced, though the folder would
// let anyone replace it, and the note says it was not saved.
TEST_F(DesFileTest, AReadOnlyFileIsLeftAsItIsAndReportedAsNotSaved) {
    const Table2<Cell> source = Source(1, {{"", "v"}, {"m1", 1}, {"m2", 2}, {"m3", 3}});
    fs::permissions(dir_.Path(), fs::perms::all);
    WriteFile(dir_ / "alkanwho.des", "protected earlier file\r\n");
    fs::permissions(dir_ / "alkanwho.des",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(testing::RunUnprivileged([&] {
        SaveDesTableWithNote(*run_, {"who.des", DesColumns::All(1)}, source,
                             {"The program saved the values of WM descriptors."});
        FinishSaving(*run_);
        return true;
    }));
    EXPECT_EQ(Written("alkanwho.des"), "protected earlier file\r\n");
    EXPECT_EQ(Report(),
              (std::vector<std::string>{
                  "", "     The program could not save alkanwho.des: Permission denied."}));
}

// A .des name that is a link to a file in another folder is replaced by the
// new table, a file of the working folder; the file the link led to keeps
// what it held, and the note says the table was saved.
TEST_F(DesFileTest, ALinkedNameIsReplacedAndTheFileItLedToKept) {
    const Table2<Cell> source = Source(1, {{"", "v"}, {"m1", 1}, {"m2", 2}, {"m3", 3}});
    TempDir elsewhere;
    WriteFile(elsewhere / "who.des", "earlier shared file\r\n");
    fs::create_symlink(elsewhere / "who.des", dir_ / "alkanwho.des");
    SaveDesTableWithNote(*run_, {"who.des", DesColumns::All(1)}, source,
                         {"The program saved the values of WM descriptors."});
    FinishSaving(*run_);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "alkanwho.des")));
    EXPECT_EQ(ReadFile(dir_ / "alkanwho.des"),
              "Cases\tv\t\r\nm1\t 1\t\r\nm2\t 2\t\r\nm3\t 3\t\r\n");
    EXPECT_EQ(ReadFile(elsewhere / "who.des"), "earlier shared file\r\n");
    EXPECT_EQ(Report(),
              (std::vector<std::string>{"", "     The program saved the values of WM descriptors.",
                                        "     See alkanwho.des file."}));
}

TEST(SavedFileNoteLines, NotesIndentTheirLinesAndNameTheFiles) {
    EXPECT_EQ(SavedFileNoteLines({"The program saved the values of (weighted) WM descriptors."},
                                 {"alkanwho.des"}, 15),
              (std::vector<std::string>{
                  "", "               The program saved the values of (weighted) WM descriptors.",
                  "               See alkanwho.des file."}));
    EXPECT_EQ(SavedFileNoteLines({"The program saved the values of distances descriptors."},
                                 {"alkandon.des"}),
              (std::vector<std::string>{"",
                                        "     The program saved the values of distances "
                                        "descriptors.",
                                        "     See alkandon.des file."}));
    EXPECT_EQ(
        SavedFileNoteLines(
            {"The program saved the values of descriptors for similarity computation."},
            {"alkanSIM.des", "alkanSHP.des"}),
        (std::vector<std::string>{
            "", "     The program saved the values of descriptors for similarity computation.",
            "     See alkanSIM.des and alkanSHP.des files."}));
}

// The line that names the files, for the notes and the report's "In
// addition" block alike: one name takes "file.", more take "files.".
TEST(SeeFilesLine, NamesEveryFileAfterItsIndent) {
    const std::vector<std::string> one = {"a.des"};
    const std::vector<std::string> three = {"a.des", "b.des", "c.des"};
    EXPECT_EQ(SeeFilesLine(one), "     See a.des file.");
    EXPECT_EQ(SeeFilesLine(three, 2), "  See a.des and b.des and c.des files.");
    EXPECT_EQ(SeeFilesLine(one, 0), "See a.des file.");
    EXPECT_EQ(SeeFilesLine(one, -3), "See a.des file.");
}

}  // namespace
}  // namespace talmiro
