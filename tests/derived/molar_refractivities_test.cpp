#include "derived/molar_refractivities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "derived/sums_products.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::FileNamesIn;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Three calibration molecules and one prediction molecule of table
// "alkanes1": the molar-refractivity table is "alkanmor.des".
class MolarRefractivityTest : public ::testing::Test {
protected:
    MolarRefractivityTest() {
        run_->TableFileName = "alkanes1";
        run_->CalibrationCount = 3;
        run_->PredictionCount = 1;
        for (long r = 1; r <= 4; ++r) testing::SetDescriptorCell(*run_, r, 0, kNames[r - 1]);
    }

    static constexpr const char* kNames[] = {"methane", "ethane", "propane", "isobutane"};

    // The note of a table the step leaves as it is, and why.
    static std::vector<std::string> LeftNote(const std::string& why) {
        return {"", "     The program left alkanmor.des unchanged: " + why};
    }

    // What the run wrote, once its saves have ended and their notes are in.
    void Table(const std::string& content) const { WriteFile(Path(), content); }
    std::string Table() { return testing::ReadRunFile(*run_, Path().filename().string()); }
    fs::path Path() const { return dir_ / "alkanmor.des"; }
    bool HasReport() {
        FinishSaving(*run_);
        return fs::exists(dir_ / kReportFileName);
    }
    std::vector<std::string> Report() { return testing::ReadRunReport(*run_); }

    // A header of `count` columns mr01, mr02, ... and four molecule lines
    // with the value 1.5 + column / 100 in every column.
    static std::string TableOfColumns(int count) {
        std::string header = "Cases", line;
        for (int c = 1; c <= count; ++c) {
            const std::string label = (c < 10 ? "0" : "") + std::to_string(c);
            header += "\tmr" + label;
            line += "\t1." + std::to_string(50 + c);
        }
        std::string text = header + "\n";
        for (const char* name : kNames) text += name + line + "\n";
        return text;
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
};

// Values with two digits before the point and a minus sign are read whole;
// "propane TAB 5.6 TAB 4.21" gives 5.6 and 4.21 and, under three names, a
// third value 0; lines may end in CR LF; the line after the last molecule
// is not read.
const char kThreeColumns[] =
    "Cases\tmr01\tmr02\tmr03\r\n"
    "methane\t5.65\t4.21\t1.07\r\n"
    "ethane 12.34  -1.5 6\n"
    "propane\t5.6\t4.21\n"
    "isobutane\t1.00\t2.00\t3.00\n"
    "extra\t9.99\t9.99\t9.99\n";

// By hand: sums and products of the pairs (1, 2), (1, 3), (2, 3); a 0 is
// written 0.0001 (and 0 takes part in the sums and products).
const char kThreeColumnsExtended[] =
    "Cases\tmr01\tmr02\tmr03\tmr(01+02)\tmr(01+03)\tmr(02+03)\tmr(01*02)\tmr(01*03)\tmr(02*03)"
    "\t\r\n"
    "methane\t 5.65\t 4.21\t 1.07\t 9.86\t 6.72\t 5.28\t 23.7865\t 6.0455\t 4.5047\t\r\n"
    "ethane\t 12.34\t-1.5\t 6\t 10.84\t 18.34\t 4.5\t-18.51\t 74.04\t-9\t\r\n"
    "propane\t 5.6\t 4.21\t 0.0001\t 9.81\t 5.6\t 4.21\t 23.576\t 0.0001\t 0.0001\t\r\n"
    "isobutane\t 1\t 2\t 3\t 3\t 4\t 5\t 2\t 3\t 6\t\r\n";

TEST_F(MolarRefractivityTest, ExtendsEveryPairInEveryRunWhateverTheOptions) {
    Table(kThreeColumns);
    run_->OptWmSumsProducts = 0;

    CombineWmDescriptors(*run_);

    EXPECT_EQ(Table(), kThreeColumnsExtended);
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "",
                            "     The program saved the values of sums and products of the molar "
                            "refractivities.",
                            "     See alkanmor.des file.",
                        }));
    EXPECT_FALSE(fs::exists(dir_ / "alkansw1.des"));
    // The scratch table is left empty for the sums and products.
    EXPECT_EQ(run_->CombinedTable(0, 1).Text(), "xxx");
    EXPECT_EQ(run_->CombinedTable(0, 9).Text(), "xxx");
}

TEST_F(MolarRefractivityTest, ASecondRunLeavesTheExtendedTableAsItIs) {
    Table(kThreeColumns);
    ExtendMolarRefractivities(*run_);
    FinishSaving(*run_);  // the end of the first run
    ExtendMolarRefractivities(*run_);

    EXPECT_EQ(Table(), kThreeColumnsExtended);
    const std::vector<std::string> report = Report();
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[3], "");
    EXPECT_EQ(report[4],
              "     The program left alkanmor.des unchanged: it already holds the sums and "
              "products of its columns.");
}

TEST_F(MolarRefractivityTest, AValueThatIsNoNumberLeavesTheTableWithANote) {
    // A comma in a name is harmless: the lines keep their places.
    const std::string names = "Cases\tmr01\tmr02\nme,thane\t1.5\t2.5\nethane\t1.25\t2\n";
    Table(names + "propane\t1\t2\nisobutane\t3\t4\n");
    ExtendMolarRefractivities(*run_);
    FinishSaving(*run_);
    EXPECT_EQ(ReadCrLfLines(Path())[1], "methane\t 1.5\t 2.5\t 4\t 3.75\t");

    // A decimal comma is no number.
    const std::string withComma = names + "propane\t1,5\t2\nisobutane\t3\t4\n";
    Table(withComma);
    ExtendMolarRefractivities(*run_);
    EXPECT_EQ(Table(), withComma);
    EXPECT_EQ(Report().back(),
              "     The program left alkanmor.des unchanged: \"1,5\" on line 4 is not a number.");
}

// A name is "mr" and two characters, a label of UTF-8 letters taken whole:
// "mrαβ" and "mr1é" give the labels "αβ" and "1é" (by hand: 1.5 + 2 = 3.5,
// 1.5 * 2 = 3, ...).
TEST_F(MolarRefractivityTest, LabelsAreTwoCharactersNeverPartOfOne) {
    Table(
        "Cases\tmr\xCE\xB1\xCE\xB2\tmr1\xC3\xA9\n"
        "methane\t1.50\t2.00\nethane\t1.00\t1.00\npropane\t2.50\t2.00\nisobutane\t0.50\t4.00\n");
    ExtendMolarRefractivities(*run_);
    EXPECT_EQ(Table(),
              "Cases\tmr\xCE\xB1\xCE\xB2\tmr1\xC3\xA9\tmr(\xCE\xB1\xCE\xB2+1\xC3\xA9)"
              "\tmr(\xCE\xB1\xCE\xB2*1\xC3\xA9)\t\r\n"
              "methane\t 1.5\t 2\t 3.5\t 3\t\r\n"
              "ethane\t 1\t 1\t 2\t 1\t\r\n"
              "propane\t 2.5\t 2\t 4.5\t 5\t\r\n"
              "isobutane\t 0.5\t 4\t 4.5\t 2\t\r\n");
}

TEST_F(MolarRefractivityTest, ThirtyOneColumnsAreExtendedAndThirtyTwoAreNot) {
    Table(TableOfColumns(31));
    ExtendMolarRefractivities(*run_);
    FinishSaving(*run_);
    const std::vector<std::string> lines = ReadCrLfLines(Path());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\t'), 962);  // "Cases" + 961
    EXPECT_EQ(lines[0].substr(lines[0].size() - 20), "mr(29*31)\tmr(30*31)\t");
    // 1.51 * 1.52 = 2.2952; 1.80 * 1.81 = 3.258.
    EXPECT_EQ(lines[4].substr(0, 21), "isobutane\t 1.51\t 1.52");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 8), "\t 3.258\t");
    EXPECT_NE(lines[1].find("\t 2.2952\t"), std::string::npos);

    const std::string wide = TableOfColumns(32);
    Table(wide);
    testing::WriteOwnReport(*run_, "");  // a new report for the 32 columns
    ExtendMolarRefractivities(*run_);
    EXPECT_EQ(Table(), wide);
    EXPECT_EQ(Report(), LeftNote("it names 32 columns and a table may hold the sums and products "
                                 "of 31 at most."));
}

// A table the step cannot extend is left as it is, and the report says why:
// the user's values are otherwise missing from the run without a word.
TEST_F(MolarRefractivityTest, ATableWithTooFewLinesOrTooManyColumnsIsLeftWithWhy) {
    struct Case {
        std::string content;
        std::string why;
    };
    const Case cases[] = {
        {"Cases\tmr01\tmr02\nmethane\t1\t2\nethane\t1\t2\npropane\t1\t2\n",
         "it has 3 molecule lines but the QSPR table has 4 molecules."},
        {"Cases\tmr01\r\nmethane\t1\r\n",
         "it has 1 molecule line but the QSPR table has 4 molecules."},
        {"Cases\tmr01\n", "it has 0 molecule lines but the QSPR table has 4 molecules."},
        {TableOfColumns(40),
         "it names 40 columns and a table may hold the sums and products of 31 at most."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        Table(c.content);
        ExtendMolarRefractivities(*run_);
        EXPECT_EQ(Table(), c.content);
        EXPECT_EQ(Report(), LeftNote(c.why));
    }
}

// The lines go to the molecules by their places, as ever, and the rewrite
// gives each line the table's name: a file in another order gives each
// molecule another's values, so the report names each line whose name is
// not the table's molecule at its place, with both names.
TEST_F(MolarRefractivityTest, ALineOfAnotherMoleculeIsNamedWithBothNames) {
    Table("Cases\tmr01\nethane\t1.10\nmethane\t2.20\npropane\t3.30\nisobutane\t4.40\n");
    ExtendMolarRefractivities(*run_);
    EXPECT_EQ(Table(),
              "Cases\tmr01\t\r\nmethane\t 1.1\t\r\nethane\t 2.2\t\r\n"
              "propane\t 3.3\t\r\nisobutane\t 4.4\t\r\n");
    EXPECT_EQ(Report(),
              (std::vector<std::string>{
                  "",
                  "     The lines of alkanmor.des go to the molecules by their places and never "
                  "by their names;",
                  "     these lines name another molecule than the QSPR table has at their place:",
                  "     line 2 names \"ethane\" where the table has \"methane\"",
                  "     line 3 names \"methane\" where the table has \"ethane\"",
                  "",
                  "     The program saved the values of sums and products of the molar "
                  "refractivities.",
                  "     See alkanmor.des file.",
              }));
}

// A file both short and in another order is left as it is, and the report
// says both: the lines it has that name other molecules, then why it was
// left.  Completed as it stands, the file would still give each of them to
// another molecule.
TEST_F(MolarRefractivityTest, AShortTableOfOtherMoleculesIsNamedAsBoth) {
    const std::string content = "Cases\tmr01\nmethane\t1.10\npropane\t2.20\nethane\t3.30\n";
    Table(content);
    ExtendMolarRefractivities(*run_);
    EXPECT_EQ(Table(), content);
    EXPECT_EQ(Report(),
              (std::vector<std::string>{
                  "",
                  "     The lines of alkanmor.des go to the molecules by their places and never "
                  "by their names;",
                  "     these lines name another molecule than the QSPR table has at their place:",
                  "     line 3 names \"propane\" where the table has \"ethane\"",
                  "     line 4 names \"ethane\" where the table has \"propane\"",
                  "",
                  "     The program left alkanmor.des unchanged: it has 3 molecule lines but the "
                  "QSPR table has 4 molecules.",
              }));
}

// Names are compared as the descriptor files cut them, to 10 characters and
// never inside one, so a file whose names a run cut matches its table; a
// line without its name, whose first value reads as its name, is another
// molecule's.
TEST_F(MolarRefractivityTest, NamesAreComparedAsTheDescriptorFilesCutThem) {
    const std::string greek =
        "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA";
    testing::SetDescriptorCell(*run_, 1, 0, "2-methylbutane");
    testing::SetDescriptorCell(*run_, 2, 0, greek + "\xCE\xBB");  // 11 letters
    testing::SetDescriptorCell(*run_, 3, 0, "2-methylbut-1-ene");
    Table("Cases\tmr01\n2-methylbu\t1.10\n" + greek + "\t2.20\n2-methylbutane\t3.30\n\t4.40\n");
    ExtendMolarRefractivities(*run_);
    const std::vector<std::string> report = Report();
    ASSERT_GE(report.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(report.begin() + 3, report.begin() + 4),
        (std::vector<std::string>{"     line 5 names \"4.40\" where the table has \"isobutane\""}));
    EXPECT_EQ(report[4], "");
}

// Fifty lines are named, the others counted.
TEST_F(MolarRefractivityTest, FiftyLinesOfOtherMoleculesAreNamedAndTheOthersCounted) {
    run_->CalibrationCount = 60;
    run_->PredictionCount = 0;
    std::string table = "Cases\tmr01\n";
    for (long r = 1; r <= 60; ++r) {
        testing::SetDescriptorCell(*run_, r, 0, "m" + std::to_string(r));
        table += "m" + std::to_string(61 - r) + "\t1.00\n";  // in reverse order
    }
    Table(table);
    ExtendMolarRefractivities(*run_);
    const std::vector<std::string> report = Report();
    ASSERT_EQ(report.size(), 3u + 50u + 1u + 3u);
    EXPECT_EQ(report[3], "     line 2 names \"m60\" where the table has \"m1\"");
    EXPECT_EQ(report[52], "     line 51 names \"m11\" where the table has \"m50\"");
    EXPECT_EQ(report[53], "     and 10 more lines.");
}

// Tables the step leaves alone without a word, as they are.
TEST_F(MolarRefractivityTest, TablesWithoutColumnsAreLeftAlone) {
    const std::string cases[] = {
        "Cases\tv1\tv2\nm1\t1\t2\nm2\t1\t2\nm3\t1\t2\nm4\t1\t2\n",  // no "mr"
        "Cases\tmr0\nm1\t1\nm2\t1\nm3\t1\nm4\t1\n",                 // no complete name
        "",
        // "mré": three characters in four bytes, no complete name
        "Cases\tmr\xC3\xA9\nm1\t1\nm2\t1\nm3\t1\nm4\t1\n",
    };
    for (const std::string& content : cases) {
        Table(content);
        ExtendMolarRefractivities(*run_);
        EXPECT_EQ(Table(), content);
    }
    fs::remove(Path());
    ExtendMolarRefractivities(*run_);
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_FALSE(HasReport());
}

// A name that holds no regular file is a table that is not there: the step
// neither waits for a FIFO's writer nor fails on a directory, and leaves
// either as it is without a word.
TEST_F(MolarRefractivityTest, ANameThatHoldsNoRegularFileCountsAsNoTable) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "directory");
        fs::remove_all(Path());
        if (fifo)
            ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
        else
            fs::create_directory(Path());

        // A step that waits in the FIFO's opening for a writer is a reader
        // of it all that time: a writer looks for a reader until the step
        // ends, and when it finds one writes a table and goes.  So the test
        // ends either way, and a step that took the FIFO for a table, or
        // waited in it, shows by what it leaves.  A step that only looks at
        // what the name holds may be found too, and ignores the table.
        std::atomic<bool> done{false};
        std::thread writer;
        if (fifo) {
            writer = std::thread([&] {
                // A reader that has gone by the time the table is written
                // leaves the write failed, not the test killed.
                sigset_t pipeSignal;
                sigemptyset(&pipeSignal);
                sigaddset(&pipeSignal, SIGPIPE);
                pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
                while (!done.load()) {
                    const int fd = open(Path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd < 0) {
                        std::this_thread::yield();
                        continue;
                    }
                    const std::string content = kThreeColumns;
                    static_cast<void>(write(fd, content.data(), content.size()));
                    close(fd);
                }
            });
        }
        EXPECT_NO_THROW(ExtendMolarRefractivities(*run_));
        done = true;
        if (writer.joinable()) writer.join();

        EXPECT_EQ(fs::symlink_status(Path()).type(),
                  fifo ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_FALSE(HasReport());
        EXPECT_EQ(FileNamesIn(dir_.Path()), std::set<std::string>{Path().filename().string()});
    }
}

TEST_F(MolarRefractivityTest, AFailedWriteKeepsTheUsersTable) {
    Table(kThreeColumns);
    {
        // A disk with room for the note, not for the extended table: the
        // limit makes a write too large fail as a full disk would.
        testing::FileSizeLimit full(sizeof kThreeColumns - 1);
        ExtendMolarRefractivities(*run_);
    }
    EXPECT_EQ(Table(), kThreeColumns);
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "", "     The program could not save alkanmor.des: File too large."}));
    EXPECT_EQ(FileNamesIn(dir_.Path()), (std::set<std::string>{"alkanmor.des", kReportFileName}));
}

}  // namespace
}  // namespace talmiro
