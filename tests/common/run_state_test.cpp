#include "common/run_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace talmiro {
namespace {

// A batch of hand-overs counts as many as single ones and reaches the window
// once when one of the single ones would have (a batch never spans two).
TEST(RunDoEvents, ABatchCountsAsItsSingleHandOversAndReachesTheWindowAsThey) {
    struct Case {
        std::uint64_t before;  // hand-overs already made, less whole 256s
        std::uint64_t count;
    };
    const Case cases[] = {{0, 1},   {0, 40},  {1, 40},  {216, 40}, {217, 40},
                          {255, 1}, {0, 256}, {1, 255}, {44, 0},   {255, 2}};
    RecordingProgress singly, batched;
    talmiro::Run a, b;
    a.Progress = &singly;
    b.Progress = &batched;
    for (const Case& c : cases) {
        // Only where the count stands among the 256 matters.
        while (a.EventHandOvers() % Run::kEventHandOverInterval != c.before) {
            a.DoEvents();
            b.DoEvents();
        }
        const long windowBefore = singly.DoEventsCount();
        for (std::uint64_t k = 0; k < c.count; ++k) a.DoEvents();
        b.DoEvents(c.count);
        EXPECT_EQ(b.EventHandOvers(), a.EventHandOvers()) << c.before << " " << c.count;
        EXPECT_EQ(batched.DoEventsCount(), singly.DoEventsCount()) << c.before << " " << c.count;
        EXPECT_LE(singly.DoEventsCount() - windowBefore, 1);
    }
}

// The batches the sample points and grid planes hand over (1000 and 1600)
// span several of the 256: they still count every hand-over but reach the
// window once, where as many single calls would reach it 4 or 7 times.
TEST(RunDoEvents, ABatchLongerThanTheIntervalReachesTheWindowOnce) {
    struct Case {
        std::uint64_t before;  // hand-overs already made
        std::uint64_t count;
    };
    for (const Case& c : {Case{0, 1000}, Case{200, 1600}, Case{255, 257}}) {
        RecordingProgress window;
        talmiro::Run run;
        run.Progress = &window;
        for (std::uint64_t k = 0; k < c.before; ++k) run.DoEvents();
        const long windowBefore = window.DoEventsCount();
        run.DoEvents(c.count);
        EXPECT_EQ(run.EventHandOvers(), c.before + c.count) << c.before << " " << c.count;
        EXPECT_EQ(window.DoEventsCount() - windowBefore, 1) << c.before << " " << c.count;
    }
}

// The hand-over outside the count reaches the window every time, wherever
// the count stands, and leaves the count where it was.
TEST(RunHandOverToWindow, ReachesTheWindowEveryTimeAndLeavesTheCountAlone) {
    const std::uint64_t counts[] = {0, 1, 255, 256};  // hand-overs already made
    for (std::uint64_t before : counts) {
        RecordingProgress window;
        talmiro::Run run;
        run.Progress = &window;
        for (std::uint64_t k = 0; k < before; ++k) run.DoEvents();
        const long windowBefore = window.DoEventsCount();
        for (long k = 1; k <= 3; ++k) {
            run.HandOverToWindow();
            EXPECT_EQ(window.DoEventsCount() - windowBefore, k) << before;
        }
        EXPECT_EQ(run.EventHandOvers(), before) << before;
    }
}

// The prefix of every file name is the table name's first five characters,
// of any length in bytes: a file name never ends inside a character.  A byte
// that begins no whole, valid UTF-8 character is a character of its own, so a
// name in another code page gives its first five bytes.
TEST(TablePrefix, TakesFiveCharactersOfANameAndNeverPartOfOne) {
    struct Case {
        const char* table;
        const char* prefix;
    };
    const Case cases[] = {
        {"alkanes17", "alkan"},
        {"abc", "abc"},
        {"esolA", "esolA"},
        {"", ""},
        {"\xC3\xA9\xC3\xA9\xC3\xA9-tab", "\xC3\xA9\xC3\xA9\xC3\xA9-t"},  // "ééé-tab"
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80"
         "bcd",
         "a\xE2\x82\xAC\xF0\x9F\x98\x80"
         "bc"},  // a, euro, emoji
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA1\xA8\xE3\x81\xA0",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA1\xA8"},  // six of three bytes
        {"abc\xC3", "abc\xC3"},  // a name that ends inside its last character
        {"\xD0\xE0\xF1\xF2\xE2\xEE\xF0", "\xD0\xE0\xF1\xF2\xE2"},  // "Раствор" in cp1251
        {"\xC0\xAF\xC0\xAFxyz", "\xC0\xAF\xC0\xAFx"},              // overlong slashes
    };
    for (const Case& c : cases) {
        talmiro::Run run;
        run.TableFileName = c.table;
        EXPECT_EQ(TablePrefix(run), c.prefix) << c.table;
    }
}

}  // namespace
}  // namespace talmiro
