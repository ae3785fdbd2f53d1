#include "common/output_identity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/input_items.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "support/report_lines.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

// Printable text of n bytes, none of them zero.
std::string TextOf(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('!' + (i * 7) % 90);
    return text;
}

// Any change of one byte, at any place of a text of any length around the
// hash's words and lanes, gives another hash: a digit, a bit at either end
// of a byte, a byte set to zero.
TEST(ContentHash, EveryChangeOfOneByteGivesAnotherHash) {
    for (std::size_t n = 1; n <= 80; ++n) {
        const std::string text = TextOf(n);
        const std::uint64_t hash = ContentHash(text);
        EXPECT_EQ(ContentHash(std::string(text)), hash);
        for (std::size_t at = 0; at < n; ++at)
            for (const int change : {1, 0x80}) {
                std::string changed = text;
                changed[at] = static_cast<char>(changed[at] ^ change);
                ASSERT_NE(ContentHash(changed), hash) << "length " << n << ", byte " << at;
            }
        for (std::size_t at = 0; at < n; ++at) {
            std::string zeroed = text;
            zeroed[at] = '\0';
            ASSERT_NE(ContentHash(zeroed), hash) << "length " << n << ", byte " << at;
        }
    }
}

// A text padded with zeros, or with its words in another order, is another
// content; the hashes of all texts here differ from one another.
TEST(ContentHash, PaddingAndTheOrderOfWordsCount) {
    const std::string words = "AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD";
    const std::vector<std::string> texts = {
        "",
        std::string(1, '\0'),
        std::string(8, '\0'),
        "abc",
        std::string("abc") + '\0',
        words,
        "BBBBBBBBAAAAAAAACCCCCCCCDDDDDDDD",  // two lanes swap their words
        words + "AAAAAAAA",                  // a word more, after all four lanes
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  // every lane gets the same word
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
    };
    std::set<std::uint64_t> hashes;
    for (const std::string& text : texts) hashes.insert(ContentHash(text));
    EXPECT_EQ(hashes.size(), texts.size());
}

// The identity is kept per row: a row's later read is compared with what
// that row's first pass read, never with another row's; a row no first
// pass has read takes anything; a new first pass of a row replaces it.
TEST(FirstReadOutputs, EachRowIsComparedWithItsOwnFirstRead) {
    talmiro::Run run;
    const std::string first = "NET ATOMIC CHARGES\n 1 C -0.451990\n";
    const std::string digit = "NET ATOMIC CHARGES\n 1 C -0.451991\n";
    const std::string other = "another molecule of the same size\n";

    run.MoleculeIndex = 2;
    KeepFirstReadOutput(run, first);
    EXPECT_TRUE(SameAsFirstReadOutput(run, first));
    EXPECT_FALSE(SameAsFirstReadOutput(run, digit));
    EXPECT_FALSE(SameAsFirstReadOutput(run, first + " "));
    EXPECT_FALSE(SameAsFirstReadOutput(run, ""));

    run.MoleculeIndex = 3;
    EXPECT_TRUE(SameAsFirstReadOutput(run, other));
    KeepFirstReadOutput(run, other);  // the same file may serve two rows
    EXPECT_TRUE(SameAsFirstReadOutput(run, other));
    EXPECT_FALSE(SameAsFirstReadOutput(run, first));

    run.MoleculeIndex = 2;
    EXPECT_TRUE(SameAsFirstReadOutput(run, first));
    KeepFirstReadOutput(run, digit);
    EXPECT_TRUE(SameAsFirstReadOutput(run, digit));
    EXPECT_FALSE(SameAsFirstReadOutput(run, first));

    // Every molecule row of the largest table has its place.
    run.MoleculeIndex = kMaxMoleculeLines;
    KeepFirstReadOutput(run, first);
    EXPECT_FALSE(SameAsFirstReadOutput(run, other));
}

// The reader's text is the file byte for byte, whatever its items.
TEST(FirstReadOutputs, TheReaderGivesTheWholeFile) {
    testing::TempDir dir;
    using namespace std::string_literals;
    const std::string content = "  a, b\r\n\n\tc\0d \r\nend"s;
    testing::WriteFile(dir / "f", content);
    ItemReader reader(dir / "f");
    ASSERT_TRUE(reader.IsOpen());
    while (!reader.AtEnd()) reader.Next();
    EXPECT_EQ(reader.Text(), content);
}

TEST(FirstReadOutputs, TheBlockNamesTheMoleculeWhatItWasReadForAndTheReason) {
    testing::TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    run->CurrentMoleculeName = "1-Bromopropane";
    run->CurrentFileName = "1-Bromopropane.out";
    AppendOutputChangedBlock(*run, "the WM descriptors", OutputChangedLine(*run));
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName),
              testing::AttentionBlock(
                  {"     Regarding 1-Bromopropane molecule ...",
                   "     Its MOPAC output cannot be read again for the WM descriptors.",
                   "     The file 1-Bromopropane.out has changed since the run first read it.",
                   "     The MOPAC outputs must stay unchanged until the run ends."}));
}

}  // namespace
}  // namespace talmiro
