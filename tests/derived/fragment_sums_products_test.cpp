/*
 * Checks CombineFragmentDescriptors on the run that FillFragmentRun builds. With OptWmSumsProducts
 * set, it writes four descriptor tables: sums and products of pairs of count columns, then of
 * percent columns. Each table keeps only the pairs that qualify against the calibration property.
 * The step adds a note per table to the report and shows a progress caption after each first
 * column of a pair. The fixture's Written, Report and Captions read back what the step left. With
 * the option off only the pair and combined tables are set up, and with no fragment column nothing
 * happens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "derived/sums_products.h"
#include "fragment_run.h"
#include "sums_products_fixture.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::DesText;

// Each test starts from five molecules and three ranked fragment columns with sums and products
// switched on, then changes FragmentCount or the option before calling the step.
class FragmentSumsProductsTest : public testing::SumsProductsFixture {
protected:
    FragmentSumsProductsTest() : SumsProductsFixture("alkanes17") {
        run_->OptWmSumsProducts = 1;
        testing::FillFragmentRun(*run_);
    }
};

// The header and the five names, each cut to 10 characters ("cyclopropane" becomes "cyclopropa"),
// are what every sums or products file holds when no pair is written.
const std::vector<std::vector<std::string>> kNamesOnly = {
    {"Cases"}, {"methane"}, {"ethane"}, {"cyclopropa"}, {"n-butane"}, {"isobutane"}};

TEST_F(FragmentSumsProductsTest, CountsThenPercentsEachPassQualifyingOnItsOwnTable) {
    CombineFragmentDescriptors(*run_);

    // The property 1.5, 2.5, 3.5 follows the count of C6H4ClBrNO (0, 1, 2;
    // Empty is 0), so with CH3 (1, 1, 1) both its sum and its product have
    // r = 1.  OH has no count in any calibration molecule: it pairs with
    // nothing, though OH + C6H4ClBrNO would follow the property too.
    EXPECT_EQ(Written("alkansn1.des"), DesText({
                                           {"Cases", "(1+2)n"},
                                           {"methane", " 1"},
                                           {"ethane", " 2"},
                                           {"cyclopropa", " 3"},
                                           {"n-butane", " 5"},
                                           {"isobutane", " 1"},
                                       }));
    // An Empty count enters a product as 0, and a product of 0 is written 0.0001: methane 1 *
    // Empty and isobutane Empty * 1 both give " 0.0001", while isobutane's Empty + 1 sums to 1.
    EXPECT_EQ(Written("alkanpn1.des"), DesText({
                                           {"Cases", "(1*2)n"},
                                           {"methane", " 0.0001"},
                                           {"ethane", " 1"},
                                           {"cyclopropa", " 2"},
                                           {"n-butane", " 6"},
                                           {"isobutane", " 0.0001"},
                                       }));
    // Every percent column qualifies.  Sums: 15, 25, 35; 10.5, 21, 31.5;
    // 5.5, 6, 6.5, each affine in the property (r = 1).  Products: 50, 100,
    // 150 and 2.5, 5, 7.5 (r = 1); 5, 20, 45 has r = 40 / sqrt(816.67 * 2)
    // = 0.9897, r^2 0.98 -- all kept.  15.2512345 + 0.0123 = 15.2635345,
    // * 0.0123 = 0.18759018, * 50 = 762.561725, each rounded to 4 decimals.
    EXPECT_EQ(Written("alkansp1.des"), DesText({
                                           {"Cases", "(1+2)p", "(1+3)p", "(2+3)p"},
                                           {"methane", " 15", " 10.5", " 5.5"},
                                           {"ethane", " 25", " 21", " 6"},
                                           {"cyclopropa", " 35", " 31.5", " 6.5"},
                                           {"n-butane", " 12.5", " 45", " 47.5"},
                                           {"isobutane", " 15.2635", " 65.2512", " 50.0123"},
                                       }));
    EXPECT_EQ(Written("alkanpp1.des"), DesText({
                                           {"Cases", "(1*2)p", "(1*3)p", "(2*3)p"},
                                           {"methane", " 50", " 5", " 2.5"},
                                           {"ethane", " 100", " 20", " 5"},
                                           {"cyclopropa", " 150", " 45", " 7.5"},
                                           {"n-butane", " 37.5", " 200", " 300"},
                                           {"isobutane", " 0.1876", " 762.5617", " 0.615"},
                                       }));
    // One two-line note after a blank for each file, in the order the four tables are computed.
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "",
                            "     The program saved the values of sums (number of fragments).",
                            "     See alkansn1.des file.",
                            "",
                            "     The program saved the values of products (number of fragments).",
                            "     See alkanpn1.des file.",
                            "",
                            "     The program saved the values of sums (percent of fragments).",
                            "     See alkansp1.des file.",
                            "",
                            "     The program saved the values of products (percent of fragments).",
                            "     See alkanpp1.des file.",
                        }));
    // T = floor(146.5 * 2 + 0.5) = 293; a caption after each of f = 1, 2.
    const std::string counts = "(number of fragments)       ";
    // Each pass shows its progress after first columns f = 1 and 2 as floor(146.5 * f + 0.5) over
    // T: 146.5 + 0.5 = 147, then 293.
    const std::string percents = "(percent of fragments)       ";
    EXPECT_EQ(Captions(), (std::vector<std::string>{
                              "Computation of the sums " + counts + "147 / 293",
                              "Computation of the sums " + counts + "293 / 293",
                              "Computation of the products " + counts + "147 / 293",
                              "Computation of the products " + counts + "293 / 293",
                              "Computation of the sums " + percents + "147 / 293",
                              "Computation of the sums " + percents + "293 / 293",
                              "Computation of the products " + percents + "147 / 293",
                              "Computation of the products " + percents + "293 / 293",
                          }));
    // The fragment tables themselves are not touched.
    EXPECT_EQ(run_->FragmentCounts(0, 1).Number(), 10.0);
    // Isobutane's Empty CH3 count is still Empty after the step, which read it as 0.
    EXPECT_TRUE(run_->FragmentCounts(5, 1).IsEmpty());
}

// With FragmentCount 1 no column has a partner, yet each file still gets its names column and its
// note, and no caption comes.
TEST_F(FragmentSumsProductsTest, OneColumnFourNamesOnlyFilesAndNoCaption) {
    run_->FragmentCount = 1;
    CombineFragmentDescriptors(*run_);
    for (const char* infix : {"sn", "pn", "sp", "pp"})
        EXPECT_EQ(Written("alkan" + std::string(infix) + "1.des"), DesText(kNamesOnly)) << infix;
    EXPECT_EQ(Report().size(), 12u);
    EXPECT_EQ(Report()[11], "     See alkanpp1.des file.");
    EXPECT_TRUE(Captions().empty());
}

// With FragmentCount 41, T = floor(146.5 * 40 + 0.5) = 5860. Each of the four passes shows 40
// captions, although every count is Empty and every percent 0.
TEST_F(FragmentSumsProductsTest, TheProgressTotalFollowsTheFragmentCount) {
    // 41 columns; none qualifies, the captions come all the same.
    run_->FragmentCount = 41;
    const long molecules = 5;
    for (long c = 1; c <= 41; ++c)
        for (long r = 1; r <= molecules; ++r) {
            run_->FragmentCounts(r, c) = Cell();
            run_->FragmentPercents(r, c) = 0.0;
        }
    CombineFragmentDescriptors(*run_);
    const std::vector<std::string> captions = Captions();
    ASSERT_EQ(captions.size(), 4u * 40u);
    // Index 19 is f = 20 of the first pass, 146.5 * 20 = 2930. Index 159 is the last caption of
    // the fourth pass.
    EXPECT_EQ(captions[19], "Computation of the sums (number of fragments)       2930 / 5860");
    EXPECT_EQ(captions[39], "Computation of the sums (number of fragments)       5860 / 5860");
    EXPECT_EQ(captions[159],
              "Computation of the products (percent of fragments)       5860 / 5860");
}

// With the option off there is no file and no caption, but the tables are still set up. PairTable
// holds the property on calibration rows (3.5 on row 3) and 0 below them. CombinedTable gets rows
// up to 6, "xxx" in row 0 and the uncut names in column 0.
TEST_F(FragmentSumsProductsTest, OptionOffOnlyTheSetUp) {
    run_->OptWmSumsProducts = 0;
    run_->PairTable(4, 2) = 7.0;  // beyond the calibration rows: cleared
    CombineFragmentDescriptors(*run_);
    EXPECT_TRUE(fs::is_empty(dir_.Path()));
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(run_->PairTable(3, 2), 3.5);
    EXPECT_EQ(run_->PairTable(4, 2), 0.0);
    EXPECT_EQ(run_->CombinedTable.LastRow(), 6);
    EXPECT_EQ(run_->CombinedTable(0, 1000).Text(), "xxx");
    EXPECT_EQ(run_->CombinedTable(3, 0).Text(), "cyclopropane");
}

// FragmentCount 0 ends the step before any set-up, so CombinedTable has no rows (LastRow -1).
TEST_F(FragmentSumsProductsTest, NoFragmentColumnNothingAtAll) {
    run_->FragmentCount = 0;
    CombineFragmentDescriptors(*run_);
    EXPECT_TRUE(fs::is_empty(dir_.Path()));
    EXPECT_EQ(run_->CombinedTable.LastRow(), -1);
}

}  // namespace
}  // namespace talmiro
