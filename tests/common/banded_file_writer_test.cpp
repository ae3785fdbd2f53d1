#include "common/banded_file_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/held_flush.h"
#include "support/stepped_clock.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::FileNamesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Lines of different lengths, so that a band out of place shows.
std::string LineText(long line) {
    return "line " + std::to_string(line) + (line % 3 == 0 ? "\tlonger" : "") + "\r\n";
}

void FormLines(long first, long last, TextBuffer& text) {
    for (long line = first; line <= last; ++line) text.Append(LineText(line));
}

// The text the file must hold, line after line.
std::string SerialText(long lastLine) {
    std::string text;
    for (long line = 0; line <= lastLine; ++line) text += LineText(line);
    return text;
}

// Waits for the file's text, then for its save; true when it is on disk.
bool Saved(BandedFileWriter& writer, FileSaver& saver, long file) {
    writer.Wait(file);
    const Ticket save = writer.SaveOf(file);
    saver.Wait(*save);
    return save->Saved();
}

struct BandCase {
    long lastLine;
    long linesPerBand;
    int threads;
};

// Whatever the bands and threads, and with several files under way at once,
// every file holds its lines whole and in order, and nothing else is left.
TEST(BandedFileWriter, FilesComeOutWholeAndInLineOrderWhateverTheBands) {
    const std::vector<BandCase> cases = {
        {0, 1, 3},    // one line
        {9, 10, 3},   // one band, formed by the caller
        {10, 10, 3},  // a last band of one line
        {999, 7, 3},  // many bands, more than the threads form ahead
        {999, 1, 1},  // one thread, a line a band
        {5000, 3, 2},
    };
    TempDir dir;
    FileSaver saver;
    BandedFileWriter writer(saver, 3);
    std::vector<long> numbers;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        BandedFileWriter own(saver, cases[k].threads);
        const fs::path target = dir / ("own" + std::to_string(k));
        ASSERT_TRUE(Saved(own, saver,
                          own.Start(target, cases[k].lastLine, cases[k].linesPerBand, FormLines)))
            << k;
        EXPECT_EQ(ReadFile(target), SerialText(cases[k].lastLine)) << k;
        // The same files, all started before any is waited for.
        numbers.push_back(writer.Start(dir / ("shared" + std::to_string(k)), cases[k].lastLine,
                                       cases[k].linesPerBand, FormLines));
    }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(numbers[k], static_cast<long>(k));
        EXPECT_TRUE(Saved(writer, saver, numbers[k])) << k;
        EXPECT_TRUE(writer.IsDone(numbers[k]));
        EXPECT_EQ(ReadFile(dir / ("shared" + std::to_string(k))), SerialText(cases[k].lastLine))
            << k;
    }
    EXPECT_EQ(writer.Unfinished(), 0);
    EXPECT_EQ(FileNamesIn(dir.Path()).size(), 2 * cases.size());
}

// A file whose fresh file cannot be made is done at once; one whose name a
// folder holds is formed but not written, and the folder stays as it was.
TEST(BandedFileWriter, AFileThatCannotBeWrittenIsDoneAndNotWritten) {
    TempDir dir;
    FileSaver saver;
    BandedFileWriter writer(saver, 2);
    const long missing = writer.Start(dir / "no such folder" / "file", 500, 4, FormLines);
    EXPECT_TRUE(writer.IsDone(missing));
    EXPECT_FALSE(Saved(writer, saver, missing));
    EXPECT_EQ(writer.SaveOf(missing)->Error().number, ENOENT);

    fs::create_directory(dir / "taken");
    WriteFile(dir / "taken" / "inside", "kept");
    EXPECT_FALSE(Saved(writer, saver, writer.Start(dir / "taken", 500, 4, FormLines)));
    EXPECT_EQ(ReadFile(dir / "taken" / "inside"), "kept");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"taken"});
}

// A line that cannot be formed is a program fault: the caller gets it when
// it waits, and the file of that name keeps what it held.
TEST(BandedFileWriter, ALineThatThrowsKeepsTheEarlierFileAndIsThrownToTheCaller) {
    for (const long linesPerBand : {1000L, 3L}) {  // formed by the caller, by the threads
        SCOPED_TRACE(linesPerBand);
        TempDir dir;
        WriteFile(dir / "file", "earlier");
        FileSaver saver;
        BandedFileWriter writer(saver, 3);
        const long number = writer.Start(dir / "file", 200, linesPerBand,
                                         [](long first, long last, TextBuffer& text) {
                                             for (long line = first; line <= last; ++line) {
                                                 if (line == 150)
                                                     throw std::runtime_error("line 150");
                                                 text.Append(LineText(line));
                                             }
                                         });
        EXPECT_THROW(writer.Wait(number), std::runtime_error);
        saver.WaitForAll();
        EXPECT_FALSE(writer.SaveOf(number)->Saved());
        EXPECT_EQ(ReadFile(dir / "file"), "earlier");
        EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"file"});
    }
}

// A file that takes long keeps the caller handing over whenever its clock
// says a slice has passed since the wait began or last handed over, and
// never sooner.  A band that a thread has taken is held while the test
// steps the clock, each time until the caller has looked at it twice (so
// it has done what the first look decided) or, were it to hand over by
// some other clock, has handed over twice; the caller forms the bands it
// can meanwhile.
TEST(BandedFileWriter, TheCallerHandsOverWhenItsClockSaysASliceHasPassed) {
    using namespace std::chrono_literals;
    constexpr MonotonicClock::Duration kSlice = BandedFileWriter::kHandOverSlice;
    TempDir dir;
    testing::SteppedClock clock;
    std::atomic<int> handOvers{0};
    std::atomic<bool> held{false};
    const std::thread::id caller = std::this_thread::get_id();
    FileSaver saver;
    BandedFileWriter writer(saver, 2);
    const long number =
        writer.Start(dir / "file", 40, 4, [&](long first, long last, TextBuffer& text) {
            if (std::this_thread::get_id() != caller && !held.exchange(true)) {
                clock.AwaitReadings(0, handOvers, 0);  // the wait has begun
                for (const MonotonicClock::Duration step : {kSlice - 1ns, 1ns, kSlice - 1ns, 1ns})
                    clock.StepAndAwait(step, handOvers);
            }
            FormLines(first, last, text);
        });
    ASSERT_TRUE(testing::WaitUntil([&] { return held.load(); }));
    std::vector<MonotonicClock::Duration> handedOverAt;  // by the clock
    writer.Wait(number, clock, [&] {
        handedOverAt.push_back(clock.Elapsed());
        ++handOvers;
    });
    EXPECT_EQ(handedOverAt, (std::vector<MonotonicClock::Duration>{kSlice, 2 * kSlice}));
    saver.WaitForAll();
    EXPECT_TRUE(writer.SaveOf(number)->Saved());
    EXPECT_EQ(ReadFile(dir / "file"), SerialText(40));
}

}  // namespace
}  // namespace talmiro
