// The QSPR table of the largest chemical class takes a name meant to be new
// (e222, then e222_2, ...) only while nothing holds it: another program may
// take the name while the table goes to disk, and the table then goes to
// the next free name.  Whole headless runs of a copy of the esol example,
// whose largest class table is e222, and of esolZ, the same table with
// 1-Hexyne's value raised by 1, so that the two runs' tables differ in that
// molecule's line alone.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "disk/regular_file.h"
#include "support/example_outputs.h"
#include "support/held_flush.h"
#include "support/saving.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::kNoOptions;
using testing::ReadFile;
using testing::WithoutNoReplaceOrLinks;

const std::string kHexyneLine = "1-Hexyne\t-2.36";
const std::string kRaisedHexyneLine = "1-Hexyne\t-1.36";
const std::string kBestTableLine = "The new QSPR table ";
const std::string kBestTableEnd = " includes the largest chemical class";

// A copy of the esol example with esolZ beside esolA.
std::unique_ptr<testing::TempDir> EsolWithEsolZ() {
    auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    std::string table = ReadFile(*dir / "esolA");
    const std::size_t at = table.find(kHexyneLine + "\n");
    if (at == std::string::npos) return nullptr;
    table.replace(at, kHexyneLine.size(), kRaisedHexyneLine);
    testing::WriteFile(*dir / "esolZ", table);
    return dir;
}

// The class table the report names as holding the largest class; "" when
// it names none saved.
std::string NamedBestTable(const std::vector<std::string>& report) {
    for (const std::string& line : report)
        if (line.starts_with(kBestTableLine) && line.ends_with(kBestTableEnd))
            return line.substr(kBestTableLine.size(),
                               line.size() - kBestTableLine.size() - kBestTableEnd.size());
    return "";
}

// The largest class table a run of `table` alone saves.
std::string TableOfARunAlone(const std::string& table) {
    const auto dir = EsolWithEsolZ();
    auto run = testing::MakeRun(dir->Path());
    if (!testing::RunWhole(*run, table, kNoOptions)) return "";
    const std::string named = NamedBestTable(testing::ReadCrLfLines(*dir / kReportFileName));
    return named.empty() ? "" : ReadFile(*dir / named);
}

// A run in a folder on a disk without a rename that does not replace and
// without hard links saves every file a run on any other disk saves, the
// class tables too, byte for byte, and its report names them as saved.
TEST(ClassTableNames, ARunOnADiskWithoutNoReplaceOrHardLinksSavesWhatARunElsewhereSaves) {
    const auto elsewhere = EsolWithEsolZ();
    ASSERT_TRUE(elsewhere);
    {
        auto run = testing::MakeRun(elsewhere->Path());
        ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
    }
    const auto dir = EsolWithEsolZ();
    ASSERT_TRUE(dir);
    {
        auto run = testing::MakeRun(dir->Path());
        run->BeforeNameStep = WithoutNoReplaceOrLinks();
        ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
    }
    const std::map<std::string, std::string> expected = testing::FilesIn(elsewhere->Path());
    const std::map<std::string, std::string> saved = testing::FilesIn(dir->Path());
    ASSERT_TRUE(expected.contains("e222"));
    EXPECT_EQ(saved, expected);
    const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
    EXPECT_EQ(NamedBestTable(report), "e222");
    for (const std::string& line : report)
        EXPECT_EQ(line.find("could not be saved"), std::string::npos) << line;
}

// A name meant to be new that another run takes while this run's table goes
// to disk is never replaced, on any disk: where the file that took it holds
// exactly this run's table, it is kept and named; otherwise the table goes
// to the next free name, e222_2, which the report names.  On a disk
// without a rename that does not replace and without hard links, the name
// may be taken before this run claims it, or in the claim's place before
// the table takes it.
TEST(ClassTableNames, AFreshNameAnotherRunTakesMeanwhileIsNeverReplaced) {
    const std::string alone = TableOfARunAlone("esolA");
    ASSERT_NE(alone.find(kHexyneLine + "\r\n"), std::string::npos);
    const std::string other = "another program's table\r\n";
    enum class When { kAtTheFlush, kBeforeTheClaim, kInTheClaimsPlace };
    struct Case {
        const char* what;
        When when;
        bool sameTable;  // what takes the name holds exactly this run's table
    };
    const Case cases[] = {
        {"the same table, at the flush", When::kAtTheFlush, true},
        {"another file, at the flush", When::kAtTheFlush, false},
        {"the same table, before the claim", When::kBeforeTheClaim, true},
        {"the same table, in the claim's place", When::kInTheClaimsPlace, true},
        {"another file, before the claim", When::kBeforeTheClaim, false},
        {"another file, in the claim's place", When::kInTheClaimsPlace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = EsolWithEsolZ();
        ASSERT_TRUE(dir);
        const fs::path e222 = *dir / "e222";
        const std::string taker = c.sameTable ? alone : other;
        auto run = testing::MakeRun(dir->Path());
        // The seams are called on the saver's threads, several at once.
        std::atomic<bool> taken = false;
        run->BeforeFlush = [&](const fs::path& path) {
            if (c.when == When::kAtTheFlush && path.filename().string().starts_with("e222.new-") &&
                !taken.exchange(true)) {
                // Free until now: the table's fresh file stands beside it.
                EXPECT_FALSE(fs::exists(fs::symlink_status(e222)));
                testing::WriteFile(e222, taker);
            }
            return 0;
        };
        if (c.when != When::kAtTheFlush) {
            run->BeforeNameStep = WithoutNoReplaceOrLinks([&](NameStep step, const fs::path& name) {
                const NameStep at = c.when == When::kBeforeTheClaim ? NameStep::kClaimName
                                                                    : NameStep::kRenameOverClaim;
                if (step == at && name == e222 && !taken.exchange(true)) {
                    fs::remove(e222);
                    testing::WriteFile(e222, taker);
                }
                return 0;
            });
        }
        ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
        ASSERT_TRUE(taken);
        EXPECT_EQ(ReadFile(e222), taker);
        const std::string named = NamedBestTable(testing::ReadCrLfLines(*dir / kReportFileName));
        EXPECT_EQ(named, c.sameTable ? "e222" : "e222_2");
        EXPECT_EQ(fs::exists(*dir / "e222_2"), !c.sameTable);
        if (!named.empty()) {
            EXPECT_EQ(ReadFile(*dir / named), alone);
        }
        for (const std::string& name : testing::FileNamesIn(dir->Path()))
            EXPECT_FALSE(name.find(".new-") != std::string::npos) << name;
    }
}

// Each class table is a save of its own, alongside the others: while the
// table of the classes waits for the disk, the largest class's table is
// saved (one save that took their names in turn would keep it waiting).
TEST(ClassTableNames, TheClassTablesAreSavedSideBySide) {
    const auto dir = EsolWithEsolZ();
    ASSERT_TRUE(dir);
    auto run = testing::MakeRun(dir->Path());
    std::atomic<bool> heldUntilTheOtherWasSaved = false;
    run->BeforeFlush = [&](const fs::path& path) {
        if (path.filename().string().starts_with("esolAClasses.new-"))
            heldUntilTheOtherWasSaved = testing::WaitUntil(
                [&] { return fs::exists(fs::symlink_status(*dir / "e222")); });
        return 0;
    };
    ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
    EXPECT_TRUE(heldUntilTheOtherWasSaved);
    const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
    EXPECT_EQ(NamedBestTable(report), "e222");
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "The saved table esolAClasses includes the identified chemical classes"),
              report.end());
}

// A program fault inside a class table's save is no failure of the disk:
// the run stops with its internal-error block where the tables' notice
// would stand, and no notice says a table could not be saved.
TEST(ClassTableNames, AFaultInsideAClassTablesSaveStopsTheRunWithTheInternalErrorBlock) {
    const auto dir = EsolWithEsolZ();
    ASSERT_TRUE(dir);
    auto run = testing::MakeRun(dir->Path());
    run->BeforeFlush = [](const fs::path& path) -> int {
        if (path.filename().string().starts_with("e222.new-"))
            throw std::logic_error("a fault in the save");
        return 0;
    };
    testing::RunWhole(*run, "esolA", kNoOptions);
    const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
    const auto fault =
        std::find(report.begin(), report.end(), "     Internal error: a fault in the save");
    ASSERT_NE(fault, report.end());
    EXPECT_EQ(std::count(report.begin(), report.end(), "     A T T E N T I O N !"), 1);
    for (const std::string& line : report) {
        EXPECT_EQ(line.find("could not be saved"), std::string::npos) << line;
        EXPECT_EQ(line.find("gave no reason"), std::string::npos) << line;
        EXPECT_FALSE(line.starts_with(kBestTableLine)) << line;
    }
    EXPECT_FALSE(fs::exists(*dir / "e222"));
}

// Two runs at once in one folder, of esolA and esolZ, as two processes:
// both look at e222 and find it free, then flush their tables at once
// (each flush held until both have come to it).  One table takes e222, the
// other e222_2, and each run's report names the file that holds its own
// table, never the other run's.
TEST(ClassTableNames, TwoRunsAtOnceEachNameAClassTableThatHoldsTheirOwnTable) {
    const std::string tableA = TableOfARunAlone("esolA");
    const std::string tableZ = TableOfARunAlone("esolZ");
    ASSERT_NE(tableA.find(kHexyneLine + "\r\n"), std::string::npos);
    ASSERT_NE(tableZ.find(kRaisedHexyneLine + "\r\n"), std::string::npos);
    const auto dir = EsolWithEsolZ();
    ASSERT_TRUE(dir);
    const std::string folder = dir->Path().string();
    int arrived[2];
    int go[2];
    ASSERT_EQ(pipe(arrived), 0);
    ASSERT_EQ(pipe(go), 0);
    struct ChildRun {
        const char* table;
        const char* saved;
    };
    const std::vector<ChildRun> kids = {{"esolA", "first.rez"}, {"esolZ", "second.rez"}};
    // Far beyond a run's time: a child that hangs fails the test, and is
    // killed, instead of holding it.
    constexpr std::chrono::minutes kChildBound{2};
    std::vector<std::unique_ptr<testing::Child>> children;
    for (const ChildRun& kid : kids) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(arrived[0]);
            close(go[1]);
            const std::string arrivedFd = std::to_string(arrived[1]);
            const std::string goFd = std::to_string(go[0]);
            execl(TALMIRO_RUN_AND_SAVE, TALMIRO_RUN_AND_SAVE, folder.c_str(), kid.table, kid.saved,
                  "e222.new-", arrivedFd.c_str(), goFd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(std::make_unique<testing::Child>(child));
    }
    close(arrived[1]);
    close(go[0]);
    // Both have looked at e222 and hold their flushes: they may go on.
    const int count = testing::BytesArriving(arrived[0], 2, kChildBound);
    close(arrived[0]);
    close(go[1]);
    EXPECT_EQ(count, 2);
    for (const auto& child : children) {
        int status = 0;
        ASSERT_TRUE(child->Ended(status, kChildBound));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const std::string namedA = NamedBestTable(testing::ReadCrLfLines(*dir / "first.rez"));
    const std::string namedZ = NamedBestTable(testing::ReadCrLfLines(*dir / "second.rez"));
    ASSERT_FALSE(namedA.empty());
    ASSERT_FALSE(namedZ.empty());
    EXPECT_NE(namedA, namedZ);
    EXPECT_EQ(ReadFile(*dir / namedA), tableA);
    EXPECT_EQ(ReadFile(*dir / namedZ), tableZ);
    std::vector<std::string> named = {namedA, namedZ};
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::string>{"e222", "e222_2"}));
}

}  // namespace
}  // namespace talmiro
