#include "common/report_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/input_items.h"
#include "common/internal_error.h"
#include "common/run_state.h"
#include "disk/replacing_file.h"
#include "support/held_flush.h"
#include "support/report_lines.h"
#include "support/stepped_clock.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ReadFile;
using testing::ReportNotWritten;
using testing::TempDir;

TEST(ReportFile, CreatedAnewThenAppendedWithCrLfLines) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    testing::WriteFile(dir / kReportFileName, "an earlier run's report\r\n");
    ASSERT_TRUE(CreateReport(*run, {"", "     first"}));
    ASSERT_TRUE(AppendToReport(*run, {"second"}));
    ASSERT_TRUE(AppendAttentionBlock(*run, {"     Regarding x molecule ...", "     stop."}));
    EXPECT_EQ(
        ReadFile(dir / kReportFileName),
        "\r\n     first\r\nsecond\r\n"
        "\r\n     A T T E N T I O N !\r\n\r\n     Regarding x molecule ...\r\n     stop.\r\n");
}

TEST(ReportFile, AFailedWriteIsReportedAsFailed) {
    TempDir dir;
    auto run = testing::MakeRun(dir / "no-such-directory");
    EXPECT_FALSE(CreateReport(*run, {"x"}));
    EXPECT_FALSE(AppendToReport(*run, {"x"}));
}

// The results window shows the report item by item: leading blanks go, a
// comma or a "/" splits nothing but the comma does.
TEST(ReportFile, ReadBackItemByItem) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(
        *run, {"     The program saved the numbers of atoms/bonds, by type", "", "     end"}));
    std::vector<std::string> items;
    ASSERT_TRUE(ReadAllItems(dir / kReportFileName, items));
    EXPECT_EQ(items, (std::vector<std::string>{"The program saved the numbers of atoms/bonds",
                                               "by type", "", "end"}));
}

TEST(ReportFile, AProgramFaultInAGuardedStepBecomesAnInternalErrorBlock) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    EXPECT_TRUE(RunGuarded(*run, [] {}));
    EXPECT_FALSE(
        RunGuarded(*run, [] { throw InternalError("T(4) lies outside its bounds (0..3)"); }));
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName),
              (std::vector<std::string>{"header", "", "     A T T E N T I O N !", "",
                                        "     Internal error: T(4) lies outside its bounds (0..3)",
                                        "     The run was stopped. Please report this fault with "
                                        "the report and the input files."}));
}

// The run's flush seam for saves that end in a program fault: the save of
// each file named is held at its flush (HeldFlushes) until the test lets it
// go, then throws that file's fault.  A note appended meanwhile is held for
// certain.  A flush let go only by the held flushes' bound fails the test:
// the test waited for something that never came.
class FaultsAtTheFlush {
public:
    FaultsAtTheFlush(Run& run, std::map<std::string, std::string> faults) {
        const auto faultOf = [faults = std::move(faults)](const std::filesystem::path& path) {
            for (const auto& [name, fault] : faults)
                if (path.filename().string().starts_with(name + ".new-")) return fault;
            return std::string();
        };
        // Shared with the seam, which a save may still run once this
        // object has gone.
        run.BeforeFlush = [held = held_, faultOf,
                           hold = held_->Seam([faultOf](const std::filesystem::path& path) {
                               return !faultOf(path).empty();
                           })](const std::filesystem::path& path) -> int {
            const std::string fault = faultOf(path);
            if (fault.empty()) return 0;
            hold(path);
            if (!held->LetGoYet()) ADD_FAILURE() << path << " was held until the bound";
            throw std::logic_error(fault);
        };
    }
    ~FaultsAtTheFlush() { held_->LetGo(); }
    FaultsAtTheFlush(const FaultsAtTheFlush&) = delete;
    FaultsAtTheFlush& operator=(const FaultsAtTheFlush&) = delete;

    // Waits until `count` faulty flushes are held (ten seconds at most).
    [[nodiscard]] bool WaitForHeld(int count) { return held_->WaitForHeld(count); }
    void LetGo() { held_->LetGo(); }

private:
    std::shared_ptr<testing::HeldFlushes> held_ = std::make_shared<testing::HeldFlushes>();
};

// A file of the run handed to its saver, as the steps hand theirs.
Ticket SaveRunFile(Run& run, const std::string& name) {
    auto file = std::make_unique<ReplacingFile>(run.PathOf(name), NameRule::kReplace, run.Files());
    file->Write(name + "\r\n");
    return run.Saves.Save(std::move(file));
}

void NoteOnceSaved(Run& run, std::vector<Ticket> awaited, const std::string& line) {
    AppendToReportOnceSaved(run, std::move(awaited),
                            [line] { return std::vector<std::string>{line}; });
}

// The run's end as the pipeline makes it: the notes are written, each
// fault of a save stopping the writing with its block, and the writing
// goes on after it.  How many times it stopped.
int FinishGuarded(Run& run) {
    int stops = 0;
    while (!RunGuarded(run, [&run] { FinishSaving(run); })) {
        ++stops;
        if (run.HeldReport.empty() || stops > 10) break;
    }
    return stops;
}

std::vector<std::string> InternalErrorBlock(const std::string& reason) {
    return testing::AttentionBlock(
        {"     Internal error: " + reason,
         "     The run was stopped. Please report this fault with the report and the input "
         "files."});
}

// One fault inside a save is one internal-error block, where the first note
// that awaits the save stands: the later notes that await it add nothing,
// not even a line of their own; the notes of the files saved before and
// after it are written in their places; a second fault, in another save,
// has its own block in its place.
TEST(ReportFile, OneFaultInASaveThatSeveralNotesAwaitIsOneBlockWhereItsFirstNoteStands) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    FaultsAtTheFlush faults(
        *run, {{"faulty", "a fault in the save"}, {"second", "another fault in another save"}});
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    const Ticket before = SaveRunFile(*run, "before");
    const Ticket faulty = SaveRunFile(*run, "faulty");
    const Ticket after = SaveRunFile(*run, "after");
    const Ticket second = SaveRunFile(*run, "second");
    // Its note is written at once, before the notes held behind the fault.
    run->Saves.Wait(*before);
    NoteOnceSaved(*run, {before}, "before is saved");
    NoteOnceSaved(*run, {faulty}, "faulty: the first note");
    NoteOnceSaved(*run, {after}, "after is saved");
    NoteOnceSaved(*run, {faulty}, "faulty: a later note");
    NoteOnceSaved(*run, {after, faulty}, "after and faulty: a note of both");
    NoteOnceSaved(*run, {second}, "second: its note");
    ASSERT_TRUE(AppendToReport(*run, {"the end"}));
    ASSERT_TRUE(faults.WaitForHeld(2));
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName),
              (std::vector<std::string>{"header", "before is saved"}));
    faults.LetGo();

    EXPECT_EQ(FinishGuarded(*run), 2);
    std::vector<std::string> expected = {"header", "before is saved"};
    for (const std::string& line : InternalErrorBlock("a fault in the save"))
        expected.push_back(line);
    expected.push_back("after is saved");
    for (const std::string& line : InternalErrorBlock("another fault in another save"))
        expected.push_back(line);
    expected.push_back("the end");
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), expected);
    EXPECT_TRUE(run->HeldReport.empty());
    EXPECT_EQ(ReadFile(dir / "before"), "before\r\n");
    EXPECT_EQ(ReadFile(dir / "after"), "after\r\n");
}

// While RunGuarded writes the block of a fault in a step, a note whose save
// ended in another fault is held for the next writing: no fault is thrown
// out of the writing of another's block, and the two blocks stand in the
// order the run met them, the save's (handed over first) before the step's.
TEST(ReportFile, AFaultedSavesNoteIsHeldWhileAnotherFaultsBlockIsWritten) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    FaultsAtTheFlush faults(*run, {{"faulty", "a fault in the save"}});
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    const Ticket faulty = SaveRunFile(*run, "faulty");
    NoteOnceSaved(*run, {faulty}, "faulty: its note");
    ASSERT_TRUE(faults.WaitForHeld(1));
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), std::vector<std::string>{"header"});
    faults.LetGo();
    run->Saves.Wait(*faulty);
    ASSERT_TRUE(faulty->Fault());

    bool stepRan = true;
    EXPECT_NO_THROW(stepRan = RunGuarded(*run, [] { throw InternalError("a fault in a step"); }));
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), std::vector<std::string>{"header"});

    EXPECT_EQ(FinishGuarded(*run), 1);
    std::vector<std::string> expected = {"header"};
    for (const char* reason : {"a fault in the save", "a fault in a step"})
        for (const std::string& line : InternalErrorBlock(reason)) expected.push_back(line);
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), expected);
}

// Every kind of program fault is told in the internal-error block, in a
// step RunGuarded runs and in a save, by its own words, or, for memory
// exhausted, that the computer ran out of memory, or, for a fault that is no
// std::exception, that it is of an unknown kind: RunGuarded catches
// everything.
TEST(ReportFile, EveryKindOfProgramFaultIsToldInItsBlock) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        std::string reason;
    };
    const Case cases[] = {
        {"a bound of ours", [] { throw InternalError("T(4) lies outside its bounds (0..3)"); },
         "T(4) lies outside its bounds (0..3)"},
        {"the standard library's", [] { throw std::out_of_range("vector index 7 of 3"); },
         "vector index 7 of 3"},
        {"memory exhausted", [] { throw std::bad_alloc(); }, "the computer ran out of memory."},
        {"no std::exception", [] { throw 42; }, "a fault of an unknown kind."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected = {"header"};
        for (const std::string& line : InternalErrorBlock(c.reason)) expected.push_back(line);
        {
            SCOPED_TRACE("in a step");
            TempDir dir;
            auto run = testing::MakeRun(dir.Path());
            ASSERT_TRUE(CreateReport(*run, {"header"}));
            bool stepRan = true;
            EXPECT_NO_THROW(stepRan = RunGuarded(*run, c.fault));
            EXPECT_FALSE(stepRan);
            EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), expected);
        }
        {
            SCOPED_TRACE("in a save");
            TempDir dir;
            auto run = testing::MakeRun(dir.Path());
            run->BeforeFlush = [&c](const std::filesystem::path& path) {
                if (path.filename().string().starts_with("faulty.new-")) c.fault();
                return 0;
            };
            ASSERT_TRUE(CreateReport(*run, {"header"}));
            NoteOnceSaved(*run, {SaveRunFile(*run, "faulty")}, "faulty: its note");
            EXPECT_EQ(FinishGuarded(*run), 1);
            EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), expected);
        }
    }
}

// The first failed write is kept, naming the folder and the reason, for the
// results window; later failures do not replace it.
TEST(ReportFile, TheFirstFailedWriteIsKeptForTheResultsWindow) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    EXPECT_TRUE(run->ReportWriteFailure.empty());
    const std::string expected = ReportNotWritten(dir.Path(), "File too large");
    {
        testing::FileSizeLimit fullDisk(std::filesystem::file_size(dir / kReportFileName));
        EXPECT_FALSE(AppendAttentionBlock(*run, {"     stop."}));
    }
    EXPECT_EQ(run->ReportWriteFailure, expected);
    run->Directory = dir / "gone";
    EXPECT_FALSE(AppendToReport(*run, {"x"}));
    EXPECT_EQ(run->ReportWriteFailure, expected);
}

// A block the disk cannot take leaves the report as it was before the
// block, without a torn line for the next block to continue, and every line
// of it is kept, in run order, for the results window.  Every later block
// is kept behind it, even one that would fit and one written once the disk
// has room again: the file never holds a later block before an earlier one
// and ends where the run's writing stopped.  The list and Quit take the
// kept blocks in run order, after what the file holds.
TEST(ReportFile, ABlockTheDiskCannotTakeHoldsEveryLaterBlockBehindIt) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    bool notSavedNote = true;
    bool shortBlock = true;
    bool attentionBlock = true;
    {
        // Room for 12 bytes beyond "header\r\n": part of the note's 48, or
        // all of "ok\r\n".
        testing::FileSizeLimit fullDisk(20);
        notSavedNote = AppendToReport(*run, {"", "     The program could not save tabAwho.des."});
        shortBlock = AppendToReport(*run, {"ok"});
    }
    attentionBlock = AppendAttentionBlock(*run, {"     Regarding m1 molecule ..."});
    EXPECT_FALSE(notSavedNote);
    EXPECT_FALSE(shortBlock);
    EXPECT_FALSE(attentionBlock);
    EXPECT_EQ(ReadFile(dir / kReportFileName), "header\r\n");
    const std::vector<std::string> kept = {"",
                                           "     The program could not save tabAwho.des.",
                                           "ok",
                                           "",
                                           "     A T T E N T I O N !",
                                           "",
                                           "     Regarding m1 molecule ..."};
    EXPECT_EQ(run->UnwrittenReport.lines, kept);
    EXPECT_EQ(run->UnwrittenReport.droppedLines, 0);
    EXPECT_EQ(run->ReportWriteFailure, ReportNotWritten(dir.Path(), "File too large"));

    const std::vector<std::string> listedAfterTheFile = {
        "",
        "These lines could not be written to the report during the run:",
        "",
        "The program could not save tabAwho.des.",
        "ok",
        "",
        "A T T E N T I O N !",
        "",
        "Regarding m1 molecule ..."};
    std::vector<std::string> expectedList = {"header"};
    expectedList.insert(expectedList.end(), listedAfterTheFile.begin(), listedAfterTheFile.end());
    std::vector<std::string> items;
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, expectedList);

    EXPECT_TRUE(WriteUnwrittenReportLines(*run));
    std::vector<std::string> expectedFile = {
        "header", "", "     These lines could not be written to the report during the run:"};
    expectedFile.insert(expectedFile.end(), kept.begin(), kept.end());
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName), expectedFile);
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, expectedList);
}

// A new report starts with nothing kept and no failure: what the report
// before it could not take belongs to that report, which it overwrites.
TEST(ReportFile, ANewReportKeepsNothingOfTheOneBefore) {
    TempDir dir;
    auto run = testing::MakeRun(dir / "gone");
    EXPECT_FALSE(CreateReport(*run, {"header"}));
    EXPECT_FALSE(AppendToReport(*run, {"     The program could not save tabAwho.des."}));
    ASSERT_FALSE(run->ReportWriteFailure.empty());
    run->Directory = dir.Path();
    EXPECT_TRUE(CreateReport(*run, {"second header"}));
    EXPECT_TRUE(run->UnwrittenReport.Empty());
    EXPECT_EQ(run->ReportWriteFailure, "");
    EXPECT_TRUE(AppendToReport(*run, {"next"}));
    std::vector<std::string> items;
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, (std::vector<std::string>{"second header", "next"}));
}

// A name that holds no regular file is a report that cannot be written,
// never one the run waits on or writes into: a FIFO with or without a
// reader, a folder.  The failure says why, the lines are kept, and what the
// name holds is left as it is.
TEST(ReportFile, ANameThatHoldsNoRegularFileIsAReportThatCannotBeWritten) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        fs::file_type type;
        bool reader;  // the FIFO is open for reading meanwhile
        const char* reason;
    };
    for (const Case& c : {Case{"a FIFO", fs::file_type::fifo, false, "Not a regular file"},
                          Case{"a FIFO with a reader", fs::file_type::fifo, true,
                               "Not a regular file"},
                          Case{"a folder", fs::file_type::directory, false, "Is a directory"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto run = testing::MakeRun(dir.Path());
        const fs::path report = dir / kReportFileName;
        if (c.type == fs::file_type::fifo)
            ASSERT_EQ(mkfifo(report.c_str(), 0600), 0);
        else
            fs::create_directory(report);
        std::optional<testing::FifoReader> reader;
        if (c.reader) reader.emplace(report);

        EXPECT_FALSE(CreateReport(*run, {"header"}));
        EXPECT_FALSE(AppendToReport(*run, {"", "     The program could not save tabAwho.des."}));
        EXPECT_EQ(run->ReportWriteFailure, ReportNotWritten(dir.Path(), c.reason));
        EXPECT_EQ(run->UnwrittenReport.lines,
                  (std::vector<std::string>{"header", "",
                                            "     The program could not save tabAwho.des."}));
        std::vector<std::string> items;
        EXPECT_FALSE(ReadReportItems(*run, items));
        EXPECT_EQ(items, (std::vector<std::string>{
                             "", "These lines could not be written to the report during the run:",
                             "header", "", "The program could not save tabAwho.des."}));
        EXPECT_FALSE(WriteUnwrittenReportLines(*run));
        EXPECT_EQ(run->UnwrittenReport.Count(), 3);
        if (reader) {
            EXPECT_TRUE(reader->NothingWritten()) << "something was written into the FIFO";
        }
        EXPECT_EQ(fs::symlink_status(report).type(), c.type);
    }
}

// The results window lists the report's items and then, under a heading,
// the items of the lines the file lacks, read by the same rules.
TEST(ReportFile, TheItemsShownAreTheReportsThenTheUnwrittenLinesUnderAHeading) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"     header, first"}));
    std::vector<std::string> items;
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, (std::vector<std::string>{"header", "first"}));
    {
        testing::FileSizeLimit fullDisk(std::filesystem::file_size(dir / kReportFileName));
        EXPECT_FALSE(AppendToReport(*run, {"", "     The program could not save a, b"}));
    }
    const std::vector<std::string> unwritten = {
        "", "These lines could not be written to the report during the run:", "",
        "The program could not save a", "b"};
    std::vector<std::string> expected = {"header", "first"};
    expected.insert(expected.end(), unwritten.begin(), unwritten.end());
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, expected);
    // The report is read through the run's own descriptor: its name let go
    // changes nothing the list shows.
    std::filesystem::remove(dir / kReportFileName);
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, expected);
}

// However many lines fail, the kept text stays within its bound: the first
// line beyond it and every later one are only counted, and the list says
// how many.
TEST(ReportFile, UnwrittenLinesBeyondTheBoundAreCountedNotKept) {
    TempDir dir;
    auto run = testing::MakeRun(dir / "no-such-folder");
    const std::string large(UnwrittenReportLines::kMaxBytes / 5 * 2, 'x');  // 40% of the bound
    EXPECT_FALSE(AppendToReport(*run, {large, large}));
    EXPECT_FALSE(AppendToReport(*run, {large, "short"}));
    EXPECT_EQ(run->UnwrittenReport.lines, (std::vector<std::string>{large, large}));
    EXPECT_EQ(run->UnwrittenReport.droppedLines, 2);
    EXPECT_EQ(run->UnwrittenReport.Count(), 4);
    std::vector<std::string> items;
    EXPECT_FALSE(ReadReportItems(*run, items));
    EXPECT_EQ(items, (std::vector<std::string>{
                         "", "These lines could not be written to the report during the run:",
                         large, large, "2 more lines could not be written and were not kept."}));
}

// The bound holds a line that fills it exactly; the next line, however
// short, is the first one only counted, and a single such line is counted
// in the list too.
TEST(ReportFile, ALineThatFillsTheBoundExactlyIsKeptAndOneLineBeyondItIsCounted) {
    TempDir dir;
    auto run = testing::MakeRun(dir / "no-such-folder");
    const std::string filling(UnwrittenReportLines::kMaxBytes, 'x');
    EXPECT_FALSE(AppendToReport(*run, {filling}));
    EXPECT_EQ(run->UnwrittenReport.lines, std::vector<std::string>{filling});
    EXPECT_EQ(run->UnwrittenReport.droppedLines, 0);
    std::vector<std::string> items;
    EXPECT_FALSE(ReadReportItems(*run, items));
    EXPECT_EQ(items, (std::vector<std::string>{
                         "", "These lines could not be written to the report during the run:",
                         filling}));

    EXPECT_FALSE(AppendToReport(*run, {"y"}));
    EXPECT_EQ(run->UnwrittenReport.lines, std::vector<std::string>{filling});
    EXPECT_EQ(run->UnwrittenReport.droppedLines, 1);
    EXPECT_EQ(run->UnwrittenReport.Count(), 2);
    EXPECT_FALSE(ReadReportItems(*run, items));
    EXPECT_EQ(items, (std::vector<std::string>{
                         "", "These lines could not be written to the report during the run:",
                         filling, "1 more line could not be written and was not kept."}));
}

// At Quit the unwritten lines go into the run's own report once the disk
// takes them, under their heading, so the saved report holds what the list
// showed; a report that is still full is left as it was and the lines stay
// kept.
TEST(ReportFile, UnwrittenLinesAreWrittenIntoTheReportOnceTheDiskTakesThem) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    EXPECT_TRUE(WriteUnwrittenReportLines(*run));  // nothing kept
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    const auto reportSize = std::filesystem::file_size(dir / kReportFileName);
    std::vector<std::string> listed;
    {
        testing::FileSizeLimit fullDisk(reportSize);
        EXPECT_FALSE(AppendToReport(*run, {"", "     The program could not save tabAwho.des."}));
        ReadReportItems(*run, listed);
        EXPECT_FALSE(WriteUnwrittenReportLines(*run));
    }
    EXPECT_EQ(ReadFile(dir / kReportFileName), "header\r\n");
    EXPECT_EQ(run->UnwrittenReport.Count(), 2);

    // The lines go to the run's own report, wherever its name went, and
    // never to another file that took the name.
    std::filesystem::rename(dir / kReportFileName, dir / "elsewhere");
    testing::WriteFile(dir / kReportFileName, "another run's report\r\n");

    EXPECT_TRUE(WriteUnwrittenReportLines(*run));
    EXPECT_EQ(ReadFile(dir / "elsewhere"),
              "header\r\n\r\n     These lines could not be written to the report during the "
              "run:\r\n\r\n     The program could not save tabAwho.des.\r\n");
    EXPECT_EQ(ReadFile(dir / kReportFileName), "another run's report\r\n");
    EXPECT_TRUE(run->UnwrittenReport.Empty());
    std::vector<std::string> items;
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, listed);
}

// The list reads the run's own report through its descriptor, never by
// name: another file that took the name is neither listed nor opened, so a
// lease on it (held for ever here) holds the results window for no moment.
TEST(ReportFile, AnotherFileAtTheNameIsNeitherListedNorWaitedFor) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    testing::SteppedClock clock;
    testing::SecondPerHandOver window(clock);
    run->Monotonic = &clock;
    run->Progress = &window;
    ASSERT_TRUE(CreateReport(*run, {"", "     Program TALMIRO"}));
    std::filesystem::rename(dir / kReportFileName, dir / "moved.rez");
    testing::WriteFile(dir / "other.rez", "another file\r\n");
    std::filesystem::rename(dir / "other.rez", dir / kReportFileName);
    const testing::LeaseHolder holder(dir / kReportFileName, testing::LeaseHolder::Kind::kWrite,
                                      false);
    if (!holder.Held()) GTEST_SKIP() << "the system takes no lease here";
    std::vector<std::string> items;
    EXPECT_TRUE(ReadReportItems(*run, items));
    EXPECT_EQ(items, (std::vector<std::string>{"", "Program TALMIRO"}));
    EXPECT_EQ(window.handOvers, 0);
}

}  // namespace
}  // namespace talmiro
