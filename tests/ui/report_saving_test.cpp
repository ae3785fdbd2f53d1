#include "shell/report_saving.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "disk/regular_file.h"
#include "support/report_lines.h"
#include "support/saving.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ReportNotWritten;
using testing::TempDir;
using testing::WriteFile;

// A run working in `folder` whose own report, rezultat.rez, holds `text`:
// the report Quit saves, and that file's identity.  Stands for the run
// (*run, run->).
struct RunWithReport {
    explicit RunWithReport(const fs::path& folder, const std::string& text = "own report\r\n")
        : run(testing::MakeRun(folder)) {
        testing::WriteOwnReport(*run, text);
        own = *run->ReportFile.Identity();
    }
    Run& operator*() const { return *run; }
    Run* operator->() const { return run.get(); }

    std::unique_ptr<Run> run;
    FileIdentity own;
};

// The text of the file at `path`, or "(nothing)" where nothing is named so:
// a file wrongly removed fails the one assertion, not the whole test.
std::string TextAt(const fs::path& path) {
    return fs::exists(fs::symlink_status(path)) ? ReadFile(path) : "(nothing)";
}

TEST(ReportSaving, TheProposalIsTheFirstSevenCharactersOfTheTableNameWithRez) {
    struct Case {
        const char* table;
        const char* proposal;
    };
    // Characters of a UTF-8 name, never part of one: "Жёлтый-кот" proposes
    // "Жёлтый-", "éééé-tab" "éééé-ta", and six characters of four bytes stay
    // whole.  A byte that begins no whole, valid UTF-8 character counts alone:
    // "Растворимость" in cp1251 proposes its first seven bytes, and F5 leads
    // no character.
    for (const Case& c :
         {Case{"abcdefghi", "abcdefg.rez"}, Case{"abc", "abc.rez"}, Case{"abcdefg", "abcdefg.rez"},
          Case{"", ".rez"},
          Case{"\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9-\xD0\xBA\xD0\xBE\xD1\x82",
               "\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9-.rez"},
          Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9-tab", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9-ta.rez"},
          Case{"\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84"
               "\x9E\xF0\x9D\x84\x9E",
               "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84"
               "\x9E\xF0\x9D\x84\x9E.rez"},
          Case{"\xD0\xE0\xF1\xF2\xE2\xEE\xF0\xE8\xEC\xEE\xF1\xF2\xFC",
               "\xD0\xE0\xF1\xF2\xE2\xEE\xF0.rez"},
          Case{"ab\xF5\x80\x80\x80xyz", "ab\xF5\x80\x80\x80x.rez"}}) {
        auto run = std::make_unique<talmiro::Run>();
        run->TableFileName = c.table;
        EXPECT_EQ(DefaultReportName(*run), c.proposal) << c.table;
    }
}

// Enter in the save box must save the report: the proposal is the first
// of "esolA.rez", "esolA_2.rez", "esolA_3.rez", ... that holds nothing,
// whatever holds the others (a file, a folder, a link that leads nowhere).
TEST(ReportSaving, TheProposalIsTheFirstNameThatHoldsNothing) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "esolA";
    EXPECT_EQ(ProposedReportName(*run), "esolA.rez");
    WriteFile(dir / "esolA.rez", "an earlier report\r\n");
    EXPECT_EQ(ProposedReportName(*run), "esolA_2.rez");
    fs::create_directory(dir / "esolA_2.rez");
    fs::create_symlink("nowhere", dir / "esolA_3.rez");
    WriteFile(dir / "esolA_5.rez", "");
    EXPECT_EQ(ProposedReportName(*run), "esolA_4.rez");
    // Seven characters of a longer table name, as DefaultReportName cuts.
    run->TableFileName = "esolA123456";
    WriteFile(dir / "esolA12.rez", "");
    EXPECT_EQ(ProposedReportName(*run), "esolA12_2.rez");
}

// The results window tells a failed report write with the count of the
// lines the list shows at its end; Quit tells a saved report that still
// lacks them.
TEST(ReportSaving, TheMessagesCountTheLinesTheReportFileLacks) {
    TempDir dir;
    auto run = testing::MakeRun(dir / "gone");
    EXPECT_EQ(ReportFailureMessage(*run), "");
    EXPECT_FALSE(AppendToReport(*run, {"     The program could not save tabAwho.des."}));
    const std::string failure = ReportNotWritten(dir / "gone", "No such file or directory");
    EXPECT_EQ(
        ReportFailureMessage(*run),
        failure + " The list shows at its end the 1 line that the report file does not hold.");
    EXPECT_FALSE(AppendToReport(*run, {"", "     The program could not save tabAdon.des."}));
    EXPECT_EQ(ReportFailureMessage(*run), failure +
                                              " The list shows at its end the 3 lines that the "
                                              "report file does not hold.");
    EXPECT_EQ(SavedWithoutLinesMessage("tab.rez", 1),
              "The report was saved as tab.rez without the 1 line at the end of the list: it "
              "still could not be written.");
}

TEST(ReportSaving, ANewNameTakesTheReportAsTyped) {
    TempDir dir;
    RunWithReport run(dir.Path(), "\r\n     Program TALMIRO\r\n");
    // No extension is added to an answer without a dot.
    ReportRenameResult result = RenameReport(*run, "esolrun");
    EXPECT_TRUE(result.renamed);
    EXPECT_EQ(result.reason, "");
    EXPECT_FALSE(fs::exists(dir / kReportFileName));
    EXPECT_EQ(ReadFile(dir / "esolrun"), "\r\n     Program TALMIRO\r\n");
}

TEST(ReportSaving, AnAnswerThatWouldLoseAFileIsRefusedAndTheReportStays) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    struct Case {
        const char* answer;
        const char* reasonHolds;
    };
    for (const Case& c :
         {Case{"older.rez", "already exists"}, Case{"folder", "already exists"},
          Case{"rezultat.rez", "rezultat.rez"}, Case{"./rezultat.rez", "rezultat.rez"},
          Case{"missing-folder/x.rez", "cannot be saved as missing-folder/x.rez"},
          // A name under a file cannot be looked at: the reason is the
          // system's, and nothing is said to be taken.
          Case{"older.rez/x.rez", "cannot be saved as older.rez/x.rez: Not a directory."},
          Case{"", "name"}}) {
        WriteFile(dir / "older.rez", "older");
        RunWithReport run(dir.Path(), "report");
        ReportRenameResult result = RenameReport(*run, c.answer);
        EXPECT_FALSE(result.renamed) << c.answer;
        EXPECT_FALSE(result.reportMissing) << c.answer;
        EXPECT_NE(result.reason.find(c.reasonHolds), std::string::npos)
            << c.answer << ": " << result.reason;
        EXPECT_EQ(ReadFile(dir / kReportFileName), "report") << c.answer;
        EXPECT_EQ(ReadFile(dir / "older.rez"), "older") << c.answer;
    }
}

TEST(ReportSaving, ADanglingLinkHoldsItsNameToo) {
    TempDir dir;
    fs::create_symlink(dir / "nowhere", dir / "link.rez");
    RunWithReport run(dir.Path(), "report");
    EXPECT_FALSE(RenameReport(*run, "link.rez").renamed);
    EXPECT_TRUE(fs::is_symlink(dir / "link.rez"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(ReadFile(dir / kReportFileName), "report");
}

TEST(ReportSaving, AMissingReportIsSaidSo) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ReportRenameResult result = RenameReport(*run, "x.rez");
    EXPECT_FALSE(result.renamed);
    EXPECT_TRUE(result.reportMissing);
    EXPECT_NE(result.reason.find("rezultat.rez"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "x.rez"));
}

TEST(ReportSaving, ANameInASubfolderIsTakenRelativeToTheRunDirectory) {
    TempDir dir;
    fs::create_directory(dir / "saved");
    RunWithReport run(dir.Path(), "report");
    EXPECT_TRUE(RenameReport(*run, "saved/run1.rez").renamed);
    EXPECT_EQ(ReadFile(dir / "saved" / "run1.rez"), "report");
}

// A name on another file system takes a copy, and the report's own name
// goes only then; a report whose name holds a FIFO meanwhile is copied from
// the run's own descriptor, and the FIFO is left as it is.
TEST(ReportSaving, ANameOnAnotherDiskTakesACopy) {
    TempDir dir;
    const fs::path otherDisk = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (stat(dir.Path().c_str(), &here) != 0 || stat(otherDisk.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at " << otherDisk;
    const fs::path target = otherDisk / dir.Path().filename().concat(".rez");
    RunWithReport run(dir.Path(), "\r\n     Program TALMIRO\r\n");
    EXPECT_TRUE(RenameReport(*run, target.string()).renamed);
    EXPECT_FALSE(fs::exists(dir / kReportFileName));
    EXPECT_EQ(ReadFile(target), "\r\n     Program TALMIRO\r\n");
    fs::remove(target);

    testing::WriteOwnReport(*run, "second\r\n");
    fs::remove(dir / kReportFileName);
    ASSERT_EQ(mkfifo((dir / kReportFileName).c_str(), 0600), 0);
    const ReportRenameResult copied = RenameReport(*run, target.string());
    EXPECT_TRUE(copied.renamed) << copied.reason;
    EXPECT_EQ(copied.note, "The report was saved as " + target.string() +
                               "; the file now named rezultat.rez is not this run's report and "
                               "was left as it is.");
    EXPECT_EQ(ReadFile(target), "second\r\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / kReportFileName)));
    fs::remove(target);
}

// A copy that fails part-way (the disk fills) is taken back: the answer is
// left free, the reason is told, and the report can still be saved.
TEST(ReportSaving, ACopyThatFailsLeavesNothingUnderTheAnswer) {
    TempDir dir;
    RunWithReport run(dir.Path());
    // The name holds nothing: the report is copied from the run's own
    // descriptor.
    fs::remove(dir / kReportFileName);
    {
        testing::FileSizeLimit full(4);
        const ReportRenameResult result = RenameReport(*run, "saved.rez");
        EXPECT_FALSE(result.renamed);
        EXPECT_FALSE(result.reportMissing);
        EXPECT_EQ(result.reason, "The report cannot be saved as saved.rez: File too large.");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "saved.rez")));
    EXPECT_TRUE(RenameReport(*run, "saved.rez").renamed);
    EXPECT_EQ(ReadFile(dir / "saved.rez"), "own report\r\n");
}

// Whatever the report's name holds by Quit, a FIFO, a folder, a link or
// nothing, the run's own report is saved under the answer from the
// program's descriptor, and what the name holds is left as it is; Quit
// says so.  The answer still may not be the report's name, however spelt,
// even when nothing holds it.
TEST(ReportSaving, WhateverTheNameHoldsTheRunsOwnReportIsSaved) {
    for (const char* what : {"a FIFO", "a folder", "a link to a report", "nothing"}) {
        SCOPED_TRACE(what);
        TempDir dir;
        const fs::path report = dir / kReportFileName;
        RunWithReport run(dir.Path());
        fs::remove(report);
        const std::string kind = what;
        if (kind == "a FIFO") {
            ASSERT_EQ(mkfifo(report.c_str(), 0600), 0);
        } else if (kind == "a folder") {
            fs::create_directory(report);
        } else if (kind == "a link to a report") {
            WriteFile(dir / "elsewhere.rez", "report");
            fs::create_symlink("elsewhere.rez", report);
        }
        const fs::file_type before = fs::symlink_status(report).type();
        for (const std::string& answer :
             {std::string("./rezultat.rez"), report.string(), std::string(kReportFileName)}) {
            const ReportRenameResult refused = RenameReport(*run, answer);
            EXPECT_FALSE(refused.renamed) << answer;
            EXPECT_FALSE(refused.reportMissing) << answer;
        }
        const ReportRenameResult result = RenameReport(*run, "saved.rez");
        EXPECT_TRUE(result.renamed) << result.reason;
        EXPECT_EQ(result.note,
                  kind == "nothing"
                      ? "The report was saved as saved.rez; nothing is named rezultat.rez any more."
                      : "The report was saved as saved.rez; the file now named rezultat.rez is not "
                        "this run's report and was left as it is.");
        EXPECT_EQ(ReadFile(dir / "saved.rez"), "own report\r\n");
        EXPECT_EQ(fs::symlink_status(report).type(), before);
        if (kind == "a link to a report") {
            EXPECT_EQ(ReadFile(dir / "elsewhere.rez"), "report");
        }
    }
}

// "Saved" means on disk.  The report itself goes to disk (its own flush)
// before it takes the answer as a second name, and the answer's folder
// after it, before Quit says it is saved and lets the old name go.  Where
// the report's own flush fails, or the report has no name left to add one
// to (its name was removed), a copy goes to disk whole under a fresh name
// beside the answer before it takes the answer.  Until the first flush of
// what the answer will hold has returned nothing stands under the answer,
// so a power loss can never leave a short file there.  A flush the system
// fails is a save that failed: nothing this run put there is left under
// the answer, and the report keeps its name.
TEST(ReportSaving, TheReportIsOnDiskUnderTheAnswerBeforeItIsSaidSaved) {
    enum Flushed { kOwn, kCopy, kFolder };
    struct Case {
        const char* what;
        bool named;   // the name holds the report, else nothing
        int failing;  // the flush the system fails, 1, 2, ...; 0 none
        std::vector<Flushed> flushes;
        bool saved;
        bool copy;  // the answer holds a copy, not the report itself
    };
    const Case cases[] = {
        {"a second name", true, 0, {kOwn, kFolder}, true, false},
        {"the report's flush fails: a copy", true, 1, {kOwn, kCopy, kFolder}, true, true},
        {"the folder's flush fails", true, 2, {kOwn, kFolder}, false, false},
        {"no name to add to: a copy", false, 0, {kOwn, kCopy, kFolder}, true, true},
        {"the copy's flush fails", false, 2, {kOwn, kCopy}, false, true},
        {"the folder's flush after the copy fails", false, 3, {kOwn, kCopy, kFolder}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        RunWithReport run(dir.Path());
        if (!c.named) fs::remove(dir / kReportFileName);
        std::vector<fs::path> flushed;
        std::vector<std::string> answerAtFlush;
        run->BeforeFlush = [&](const fs::path& path) {
            flushed.push_back(path);
            answerAtFlush.push_back(fs::exists(dir / "saved.rez") ? ReadFile(dir / "saved.rez")
                                                                  : "(none)");
            return static_cast<int>(answerAtFlush.size()) == c.failing ? EIO : 0;
        };
        const ReportRenameResult result = RenameReport(*run, "saved.rez");
        EXPECT_EQ(result.renamed, c.saved) << result.reason;
        ASSERT_EQ(flushed.size(), c.flushes.size());
        for (std::size_t k = 0; k < flushed.size(); ++k) {
            SCOPED_TRACE(k);
            switch (c.flushes[k]) {
                case kOwn:
                    EXPECT_EQ(flushed[k], dir / kReportFileName);
                    EXPECT_EQ(answerAtFlush[k], "(none)");
                    break;
                case kCopy:
                    EXPECT_TRUE(flushed[k].filename().string().starts_with("saved.rez.new-"));
                    EXPECT_EQ(answerAtFlush[k], "(none)");
                    break;
                case kFolder:
                    EXPECT_EQ(flushed[k], dir.Path());
                    EXPECT_EQ(answerAtFlush[k], "own report\r\n");
                    break;
            }
        }
        if (c.saved) {
            EXPECT_EQ(ReadFile(dir / "saved.rez"), "own report\r\n");
            EXPECT_EQ(WhatTheNameHolds(dir / "saved.rez").file == run.own, !c.copy);
            EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.rez"});
            continue;
        }
        EXPECT_EQ(result.reason, "The report cannot be saved as saved.rez: Input/output error.");
        EXPECT_FALSE(result.reportMissing);
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "saved.rez")));
        EXPECT_EQ(testing::FileNamesIn(dir.Path()),
                  c.named ? std::set<std::string>{kReportFileName} : std::set<std::string>{});
        if (c.named) {
            EXPECT_EQ(ReadFile(dir / kReportFileName), "own report\r\n");
        }
    }
}

// On a full disk (here: a file size limit that takes no byte more) Quit
// still saves the whole report: the answer is a second name of the report
// file itself, which needs no room, as a rename needs none.
TEST(ReportSaving, AFullDiskStillTakesTheReportUnderTheAnswer) {
    TempDir dir;
    const std::string report = "\r\n     Program TALMIRO\r\n" + std::string(5000, 'x') + "\r\n";
    RunWithReport run(dir.Path(), report);
    {
        testing::FileSizeLimit full(0);
        const ReportRenameResult result = RenameReport(*run, "saved.rez");
        EXPECT_TRUE(result.renamed) << result.reason;
        EXPECT_EQ(result.note, "");
    }
    EXPECT_EQ(ReadFile(dir / "saved.rez"), report);
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.rez"});
}

// A folder flush that fails once at Quit leaves nothing under the answer:
// the box proposes that name again, and the next answer saves there once
// the disk lets it.  The answer goes again only while it holds what this
// save put there: a file another program put at the answer while its folder
// was flushed stays, and the box proposes the next free name.
TEST(ReportSaving, AFolderFlushThatFailsLeavesTheAnswerFreeForTheNextTry) {
    const std::string other = "another program's file";
    for (const bool named : {true, false}) {
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(named ? "a second name" : "a copy");
            SCOPED_TRACE(taken ? "another program's file takes the answer" : "");
            TempDir dir;
            RunWithReport run(dir.Path());
            run->TableFileName = "esolA";
            if (!named) fs::remove(dir / kReportFileName);
            bool failed = false;
            run->BeforeFlush = [&](const fs::path& path) {
                if (failed || path != dir.Path()) return 0;
                failed = true;
                if (taken) {
                    fs::remove(dir / "esolA.rez");
                    WriteFile(dir / "esolA.rez", other);
                }
                return EIO;
            };
            const ReportRenameResult first = RenameReport(*run, "esolA.rez");
            EXPECT_FALSE(first.renamed);
            EXPECT_EQ(first.reason, "The report cannot be saved as esolA.rez: Input/output error.");
            if (taken) {
                EXPECT_EQ(TextAt(dir / "esolA.rez"), other);
            } else {
                EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "esolA.rez")));
            }
            const std::string next = taken ? "esolA_2.rez" : "esolA.rez";
            EXPECT_EQ(ProposedReportName(*run), next);
            const ReportRenameResult second = RenameReport(*run, next);
            EXPECT_TRUE(second.renamed) << second.reason;
            EXPECT_EQ(ReadFile(dir / next), "own report\r\n");
            std::set<std::string> names = {next};
            if (taken) names.insert("esolA.rez");
            EXPECT_EQ(testing::FileNamesIn(dir.Path()), names);
        }
    }
}

// Once the report's own flush has failed it is never flushed again (Linux
// reports a writeback error once per open file, so a second flush could
// return success for pages that never reached the disk): every later answer
// saves a copy written and flushed anew, and nothing is left of a try that
// failed.
TEST(ReportSaving, AfterTheReportsFlushFailedEveryAnswerSavesACopyWrittenAndFlushedAnew) {
    TempDir dir;
    RunWithReport run(dir.Path());
    std::vector<fs::path> flushed;
    std::vector<std::string> held;  // what each file flushed held; "" for a folder
    run->BeforeFlush = [&](const fs::path& path) {
        flushed.push_back(path);
        const NameHolds holds = WhatTheNameHolds(path);
        held.push_back(holds.kind == NameHolds::Kind::kRegularFile ? ReadFile(path) : "");
        // The report's own flush, then the first copy's, fail.
        return flushed.size() <= 2 ? EIO : 0;
    };
    const ReportRenameResult failed = RenameReport(*run, "first.rez");
    EXPECT_FALSE(failed.renamed);
    EXPECT_EQ(failed.reason, "The report cannot be saved as first.rez: Input/output error.");
    const ReportRenameResult saved = RenameReport(*run, "second.rez");
    EXPECT_TRUE(saved.renamed) << saved.reason;
    ASSERT_EQ(flushed.size(), 4U);
    EXPECT_EQ(flushed[0], dir / kReportFileName);
    EXPECT_TRUE(flushed[1].filename().string().starts_with("first.rez.new-"));
    EXPECT_TRUE(flushed[2].filename().string().starts_with("second.rez.new-"));
    EXPECT_EQ(held[2], "own report\r\n");
    EXPECT_EQ(flushed[3], dir.Path());
    EXPECT_EQ(ReadFile(dir / "second.rez"), "own report\r\n");
    EXPECT_NE(WhatTheNameHolds(dir / "second.rez").file, run.own);
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"second.rez"});
}

// A program fault inside Quit's save (a flush seam that throws, standing for
// memory exhausted or a bug there), before the answer is taken or after,
// leaves nothing under the answer and nothing beside it, and is told, not
// thrown: the save stopped on an internal error, and the report stays as
// rezultat.rez while that name holds it (else it is said to be lost, with
// what the name holds).  The working folder is named by its plain path,
// however the run was given it (the desktop program's is ".").  A file
// another program put at the answer while the save had it (here, right
// before the answer's folder flush that throws) is not this save's, and
// stays.
TEST(ReportSaving, AFaultInsideQuitsSaveLeavesNothingUnderTheAnswerAndIsTold) {
    enum Named { kReport, kNothing, kAnother };  // what rezultat.rez holds at Quit
    enum Fault { kLogic, kMemory };              // what the flush throws
    struct Case {
        const char* what;
        Named named;
        int failing;  // the flush the system fails (EIO), 1, 2, ...; 0 none
        int faulty;   // the flush that throws
        Fault fault = kLogic;
        bool answerTaken = false;  // another program's file takes the answer before the fault
        bool dotted = false;       // the run is given its working folder as "FOLDER/."
    };
    const Case cases[] = {
        {"the report's own flush", kReport, 0, 1},
        {"the answer's folder flush after the second name", kReport, 0, 2},
        {"the copy's flush", kReport, 1, 2},
        {"the answer's folder flush after the copy", kReport, 1, 3},
        {"the answer's folder flush after a copy of a report no name holds", kNothing, 0, 3},
        {"the report's own flush, the working folder given as \".\"", kReport, 0, 1, kLogic, false,
         true},
        {"memory exhausted in the report's own flush", kReport, 0, 1, kMemory},
        {"another program's file at the answer, after the second name", kReport, 0, 2, kLogic,
         true},
        {"another program's file at the answer, after the copy", kNothing, 0, 3, kLogic, true},
        // No name left to add a second one to: a copy.
        {"another program's file named rezultat.rez", kAnother, 0, 3},
    };
    const std::string other = "another program's file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        RunWithReport run(c.dotted ? dir / "." : dir.Path());
        if (c.named != kReport) fs::remove(dir / kReportFileName);
        if (c.named == kAnother) WriteFile(dir / kReportFileName, other);
        int flushes = 0;
        run->BeforeFlush = [&](const fs::path& path) -> int {
            ++flushes;
            if (flushes != c.faulty) return flushes == c.failing ? EIO : 0;
            if (c.answerTaken) {
                EXPECT_EQ(path, dir.Path());
                fs::remove(dir / "saved.rez");
                WriteFile(dir / "saved.rez", other);
            }
            if (c.fault == kMemory) throw std::bad_alloc();
            throw std::logic_error("injected fault in a flush");
        };
        ReportRenameResult result;
        EXPECT_NO_THROW(result = RenameReport(*run, "saved.rez"));
        EXPECT_EQ(flushes, c.faulty);
        EXPECT_FALSE(result.renamed);
        EXPECT_FALSE(result.reportMissing);
        EXPECT_TRUE(result.faulted);
        EXPECT_EQ(result.reportKept, c.named == kReport);
        const std::string where = c.named == kReport ? testing::ReportStaysIn(dir.Path().string())
                                  : c.named == kNothing ? testing::kReportLostWithItsName
                                                        : testing::kReportLostToAnotherFile;
        // The box's brackets take the fault's words without their closing dot.
        const std::string why =
            c.fault == kMemory ? "the computer ran out of memory" : "injected fault in a flush";
        EXPECT_EQ(result.reason, testing::QuitFaultMessage("saved.rez", why, where));
        std::set<std::string> names;
        if (c.named != kNothing) names.insert(kReportFileName);
        if (c.answerTaken) {
            EXPECT_EQ(TextAt(dir / "saved.rez"), other);
            names.insert("saved.rez");
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "saved.rez")));
        }
        EXPECT_EQ(testing::FileNamesIn(dir.Path()), names);
        if (c.named == kReport) {
            EXPECT_EQ(ReadFile(dir / kReportFileName), "own report\r\n");
        } else if (c.named == kAnother) {
            EXPECT_EQ(ReadFile(dir / kReportFileName), other);
        }
    }
}

// Quit takes only a free name: a file put at the answer right before the
// report would take it (by a second name, or by a copy where no second name
// can be had) is left as it is, and Quit says the name is taken.
TEST(ReportSaving, QuitTakesOnlyAFreeName) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "a copy" : "a second name");
        TempDir dir;
        RunWithReport run(dir.Path());
        int steps = 0;
        run->BeforeNameStep = [&](NameStep step, const fs::path& name) {
            // The second name's first way alone: the name is taken at the
            // step of both ways.
            if (step == NameStep::kLinkByDescriptor) return 0;
            ++steps;
            // No second name on this file system: the copy takes the name.
            if (copy && step == NameStep::kLinkOpenFile) return EXDEV;
            EXPECT_EQ(name, dir / "saved.rez");
            WriteFile(name, "another program's file");
            return 0;
        };
        const ReportRenameResult result = RenameReport(*run, "saved.rez");
        EXPECT_FALSE(result.renamed);
        EXPECT_EQ(result.reason,
                  "A file named saved.rez already exists and is not overwritten.  Give another "
                  "name please.");
        EXPECT_EQ(steps, copy ? 2 : 1);
        EXPECT_EQ(ReadFile(dir / "saved.rez"), "another program's file");
        EXPECT_EQ(ReadFile(dir / kReportFileName), "own report\r\n");
        EXPECT_EQ(testing::FileNamesIn(dir.Path()),
                  (std::set<std::string>{"saved.rez", kReportFileName}));
    }
}

// On a file system that offers neither a rename that does not replace
// (EINVAL) nor hard links (EPERM), nor so a second name of the report (a
// VirtualBox shared folder), Quit saves a copy of the report under the
// answer: the answer is claimed, empty, only while nothing holds it, and
// the copy then takes it.  A file that takes the claim's place before the
// copy does is left as it is and Quit says the name is taken; a folder
// flush that fails after the copy took the name leaves nothing there.
// Either way the report keeps its name, for the next answer.
TEST(ReportSaving, OnADiskWithoutNoReplaceOrHardLinksQuitSavesTheReportUnderTheAnswer) {
    const std::string other = "another program's file";
    struct Case {
        const char* what;
        bool swapped;  // another file takes the claim's place right before the copy does
        int folderFlushFails;
        std::string reason;  // "": saved
    };
    const Case cases[] = {
        {"saved", false, 0, ""},
        {"the claim's place taken", true, 0,
         "A file named saved.rez already exists and is not overwritten.  Give another name "
         "please."},
        {"the folder's flush fails", false, EIO,
         "The report cannot be saved as saved.rez: Input/output error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        RunWithReport run(dir.Path());
        bool claimed = false;
        run->BeforeNameStep =
            testing::WithoutNoReplaceOrLinks([&](NameStep step, const fs::path& name) {
                // Before the copy takes the name: the name holds the claim.
                if (step == NameStep::kRenameOverClaim && name == dir / "saved.rez") {
                    claimed = fs::is_regular_file(fs::symlink_status(name)) &&
                              ReadFile(name).empty();
                    if (c.swapped) {
                        fs::remove(name);
                        WriteFile(name, other);
                    }
                }
                return 0;
            });
        run->BeforeFlush = [&](const fs::path& path) {
            return path == dir.Path() ? c.folderFlushFails : 0;
        };
        const ReportRenameResult result = RenameReport(*run, "saved.rez");
        EXPECT_TRUE(claimed);
        EXPECT_EQ(result.renamed, c.reason.empty()) << result.reason;
        EXPECT_FALSE(result.reportMissing);
        if (result.renamed) {
            EXPECT_EQ(ReadFile(dir / "saved.rez"), "own report\r\n");
            EXPECT_NE(WhatTheNameHolds(dir / "saved.rez").file, run.own);
            EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.rez"});
            continue;
        }
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(ReadFile(dir / kReportFileName), "own report\r\n");
        if (c.swapped) {
            EXPECT_EQ(ReadFile(dir / "saved.rez"), other);
        }
        const std::set<std::string> names =
            c.swapped ? std::set<std::string>{"saved.rez", kReportFileName}
                      : std::set<std::string>{kReportFileName};
        EXPECT_EQ(testing::FileNamesIn(dir.Path()), names);
    }
}

// Where the system refuses a second name by the descriptor itself (older
// kernels answer so to a process without CAP_DAC_READ_SEARCH), Quit gives
// the report the answer as a second name through /proc/self/fd: the answer
// is the report file itself, not a copy.
TEST(ReportSaving, WithoutASecondNameByTheDescriptorTheReportTakesTheAnswerThroughProc) {
    if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc";
    TempDir dir;
    RunWithReport run(dir.Path());
    std::vector<NameStep> steps;
    run->BeforeNameStep = [&](NameStep step, const fs::path&) {
        steps.push_back(step);
        return step == NameStep::kLinkByDescriptor ? ENOENT : 0;
    };
    const ReportRenameResult result = RenameReport(*run, "saved.rez");
    EXPECT_TRUE(result.renamed) << result.reason;
    EXPECT_EQ(steps, (std::vector<NameStep>{NameStep::kLinkOpenFile, NameStep::kLinkByDescriptor}));
    EXPECT_EQ(ReadFile(dir / "saved.rez"), "own report\r\n");
    EXPECT_EQ(WhatTheNameHolds(dir / "saved.rez").file, run.own);
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.rez"});
}

// A flush seam that notes each path flushed and lets the system flush it.
std::function<int(const fs::path&)> Recording(std::vector<fs::path>& flushed) {
    return [&flushed](const fs::path& path) {
        flushed.push_back(path);
        return 0;
    };
}

// An answer in another folder ("../archive/x.rez") is saved there, and
// that folder, which gains the name, is the one flushed, not the working
// folder.
TEST(ReportSaving, AnAnswerInAnotherFolderIsFlushedWithThatFolder) {
    TempDir dir;
    fs::create_directory(dir / "work");
    fs::create_directory(dir / "archive");
    RunWithReport run(dir / "work");
    std::vector<fs::path> flushed;
    run->BeforeFlush = Recording(flushed);
    const ReportRenameResult result = RenameReport(*run, "../archive/x.rez");
    EXPECT_TRUE(result.renamed) << result.reason;
    ASSERT_EQ(flushed.size(), 2U);
    EXPECT_EQ(flushed[0], dir / "work" / kReportFileName);
    EXPECT_TRUE(fs::equivalent(flushed[1], dir / "archive"));
    EXPECT_EQ(ReadFile(dir / "archive" / "x.rez"), "own report\r\n");
    EXPECT_EQ(testing::FileNamesIn(dir / "work"), std::set<std::string>{});
}

// A folder the user may write but not read (mode 0300, a drop box) takes
// the report: it cannot be opened to be flushed, so the file system that
// holds it is flushed whole through the saved file, names and all.
TEST(ReportSaving, AFolderThatMayBeWrittenButNotReadTakesTheReport) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    EXPECT_TRUE(testing::RunUnprivileged([&] {
        fs::create_directory(dir / "work");
        fs::create_directory(dir / "drop");
        fs::permissions(dir / "drop", fs::perms::owner_write | fs::perms::owner_exec);
        RunWithReport run(dir / "work");
        std::vector<fs::path> flushed;
        run->BeforeFlush = Recording(flushed);
        const ReportRenameResult result = RenameReport(*run, "../drop/x.rez");
        if (!result.renamed) std::fprintf(stderr, "%s\n", result.reason.c_str());
        return result.renamed && flushed.size() == 2 && flushed[1] == dir / "work" / "../drop";
    }));
    EXPECT_EQ(ReadFile(dir / "drop" / "x.rez"), "own report\r\n");
    EXPECT_EQ(testing::FileNamesIn(dir / "drop"), std::set<std::string>{"x.rez"});
}

// A run that could not write its report has none to save: the earlier
// run's report that still holds the name is not saved in its place.
TEST(ReportSaving, AnEarlierRunsReportIsNotSavedAsThisRunsOwn) {
    TempDir dir;
    WriteFile(dir / kReportFileName, "an earlier run's report\r\n");
    auto run = testing::MakeRun(dir.Path());
    {
        testing::FileSizeLimit full(4);
        EXPECT_FALSE(CreateReport(*run, {"", "     Program TALMIRO"}));
    }
    const ReportRenameResult result = RenameReport(*run, "saved.rez");
    EXPECT_FALSE(result.renamed);
    EXPECT_TRUE(result.reportMissing);
    EXPECT_EQ(result.reason,
              "The report rezultat.rez could not be written, so it cannot be saved.");
    EXPECT_EQ(ReadFile(dir / kReportFileName), "an earlier run's report\r\n");
    EXPECT_FALSE(fs::exists(dir / "saved.rez"));

    // Once the disk has room, Quit's writing of the kept lines makes the
    // report, which is then saved.
    EXPECT_TRUE(WriteUnwrittenReportLines(*run));
    EXPECT_TRUE(RenameReport(*run, "saved.rez").renamed);
    EXPECT_EQ(ReadFile(dir / "saved.rez"),
              "\r\n     These lines could not be written to the report during the run:\r\n"
              "\r\n     Program TALMIRO\r\n");
}

}  // namespace
}  // namespace talmiro
