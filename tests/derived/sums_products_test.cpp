#include "derived/sums_products.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/correlation.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "sums_products_fixture.h"
#include "support/hand_over_watcher.h"
#include "support/run_tables.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const Cell kEmpty;

class SumsProductsTest : public testing::SumsProductsFixture {
protected:
    SumsProductsTest() : SumsProductsFixture("alkanes1") {}

    // Calibration molecules with their property tokens (as the table gives
    // them, text), then `predictions` more molecules without.
    void Molecules(const std::vector<std::string>& names,
                   const std::vector<std::string>& property) {
        run_->CalibrationCount = static_cast<long>(property.size());
        run_->PredictionCount = static_cast<long>(names.size() - property.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            testing::SetDescriptorCell(*run_, static_cast<long>(i) + 1, 0, names[i]);
            if (i < property.size())
                testing::SetDescriptorCell(*run_, static_cast<long>(i) + 1, kPropertyColumn,
                                           property[i]);
        }
    }

    // Column c of DescriptorTable: its name and its values of rows 1..N+M.
    void Column(long c, const std::string& name, const std::vector<Cell>& values) {
        testing::SetDescriptorCell(*run_, 0, c, name);
        for (std::size_t i = 0; i < values.size(); ++i)
            testing::SetDescriptorCell(*run_, static_cast<long>(i) + 1, c, values[i]);
    }

    // Four calibration and two prediction molecules; five whole-molecule
    // columns.  With MinRSquared 0.5, by an exact calculation (Pearson's r
    // over the four calibration rows; every column here passes the
    // coefficient-of-variation rule):
    //   sums:     abc+def 0.2857, abc+ghi 0.0735, abc+jkl 0.6902 kept,
    //             def+ghi 0.0952, def+jkl 0.4234, ghi+jkl 0.7912 kept;
    //   products: abc*def 0.2857, abc*ghi 0.2935, abc*jkl 0.7669 kept,
    //             def*ghi 0.4024, def*jkl 0.4155, ghi*jkl 0.5187 kept.
    // qqq stays within 0.001 in every calibration row (and is large in the
    // prediction rows): it never pairs, though abc+qqq (0.6997) and
    // jkl+qqq (0.6358) would pass.
    void FiveColumnTable() {
        Molecules({"methane", "ethane", "propane", "n-butane", "isobutane", "cyclopropane12"},
                  {"3", "5", "4", "8"});
        Column(1, "abc", {1, 2, 3, 4, 5, -2});
        Column(2, "def", {2, 1, 4, 3, -5, 6});
        Column(3, "ghi", {kEmpty, 3, 1, -1, 1234.5678, 0.00004});
        Column(4, "jklmnopqrstu", {3, 2, 5, 9, 100.5, -7});
        Column(5, "qqq", {0.001, -0.001, 0.0, 0.0005, 50, 60});
    }
};

TEST_F(SumsProductsTest, WholeMoleculeChunksNotesAndCaptions) {
    FiveColumnTable();
    run_->OptWmSumsProducts = 1;

    CombineWmDescriptors(*run_);

    FinishSaving(*run_);

    // Names and the 14-character molecule name cut to 10; Empty counts as
    // 0; 1234.5678 + 100.5 = 1335.0678; 0.00004 * -7 = -0.00028 gives
    // -0.0003; a product of 0 is written 0.0001; 1234.5678 * 100.5 =
    // 124074.0639 loses its last two digits to the cut.
    EXPECT_EQ(Written("alkansw1.des"),
              "Cases\tabc+jklmno\tghi+jklmno\t\r\n"
              "methane\t 4\t 3\t\r\n"
              "ethane\t 4\t 5\t\r\n"
              "propane\t 8\t 6\t\r\n"
              "n-butane\t 13\t 8\t\r\n"
              "isobutane\t 105.5\t 1335.0678\t\r\n"
              "cyclopropa\t-9\t-7\t\r\n");
    EXPECT_EQ(Written("alkanpw1.des"),
              "Cases\tabc*jklmno\tghi*jklmno\t\r\n"
              "methane\t 3\t 0.0001\t\r\n"
              "ethane\t 4\t 6\t\r\n"
              "propane\t 15\t 5\t\r\n"
              "n-butane\t 36\t-9\t\r\n"
              "isobutane\t 502.5\t 124074.06\t\r\n"
              "cyclopropa\t 14\t-0.0003\t\r\n");
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "",
                            "     The program saved the values of sums (WM descriptors).",
                            "     See alkansw1.des file.",
                            "",
                            "     The program saved the values of products (WM descriptors).",
                            "     See alkanpw1.des file.",
                        }));

    // One hand-over per pair of the four qualifying columns, in each pass.
    EXPECT_EQ(static_cast<long>(run_->EventHandOvers()), 12);
    // A caption after every outer column 1..200, qualifying or not.
    const std::vector<std::string> captions = Captions();
    ASSERT_EQ(captions.size(), 400u);
    EXPECT_EQ(captions[0], "Computation of the sums (WM descriptors)       147 / 29300");
    EXPECT_EQ(captions[1], "Computation of the sums (WM descriptors)       293 / 29300");
    EXPECT_EQ(captions[199], "Computation of the sums (WM descriptors)       29300 / 29300");
    EXPECT_EQ(captions[200], "Computation of the products (WM descriptors)       147 / 29300");
    EXPECT_EQ(captions[399], "Computation of the products (WM descriptors)       29300 / 29300");

    // PairTable as the last pair (ghi*jkl) left it, the property beside it.
    for (long r = 1; r <= 4; ++r)
        EXPECT_EQ(run_->PairTable(r, 1), (std::vector<double>{0, 6, 5, -9})[r - 1]) << r;
    EXPECT_EQ(run_->PairTable(5, 1), 0.0);
    EXPECT_EQ(run_->PairTable(4, 2), 8.0);
    EXPECT_NEAR(run_->CorrelationR2, 0.5187436676798379, 1e-12);
}

TEST_F(SumsProductsTest, APassThatKeepsNothingStillWritesItsFirstFile) {
    FiveColumnTable();
    run_->OptWmSumsProducts = 1;
    run_->MinRSquared = 0.8;  // above the best pair (0.7912)
    // Files of an earlier run: the first is replaced, the second stays.
    WriteFile(dir_ / "alkansw1.des", "old");
    WriteFile(dir_ / "alkansw2.des", "old");

    CombineWmDescriptors(*run_);

    FinishSaving(*run_);

    const std::string namesOnly =
        "Cases\t\r\nmethane\t\r\nethane\t\r\npropane\t\r\nn-butane\t\r\nisobutane\t\r\n"
        "cyclopropa\t\r\n";
    EXPECT_EQ(Written("alkansw1.des"), namesOnly);
    EXPECT_EQ(Written("alkanpw1.des"), namesOnly);
    EXPECT_EQ(Written("alkansw2.des"), "old");
    EXPECT_EQ(Report().size(), 6u);
}

TEST_F(SumsProductsTest, OptionsOffWriteNothing) {
    FiveColumnTable();
    run_->OptWmSumsProducts = 0;
    run_->Opt3DSumsProducts = 0;
    CombineWmDescriptors(*run_);
    FinishSaving(*run_);
    Combine3DDescriptors(*run_);
    FinishSaving(*run_);
    EXPECT_FALSE(fs::exists(dir_ / "alkansw1.des"));
    EXPECT_FALSE(fs::exists(dir_ / "alkansg1.des"));
    EXPECT_FALSE(fs::exists(dir_ / kReportFileName));
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(static_cast<long>(run_->EventHandOvers()), 0);
}

TEST_F(SumsProductsTest, GridColumnsPairOnlyWhenEveryMoleculeHasAtLeastATenThousandth) {
    Molecules({"m1", "m2", "m3", "m4"}, {"1", "2", "3"});
    run_->Opt3DSumsProducts = 1;
    run_->MinRSquared = 0.9;
    // M1 + M2 and M1 * M2 follow the property exactly (r = 1).  M3 has one
    // prediction value below 0.0001, P1 a negative value, P2 an Empty
    // cell, P3 a whole column Empty: each would pair with M1 as well,
    // and none may.  M4 is 0.0001 throughout: it qualifies, but a constant
    // column correlates with nothing.
    Column(475, "M1", {1, 2, 3, 4});
    Column(476, "M2", {0.0001, 0.0001, 0.0001, 5});
    Column(477, "M3", {1, 2, 3, 0.00009});
    Column(478, "M4", {0.0001, 0.0001, 0.0001, 0.0001});
    Column(600, "P1", {1, 2, 3, -1});
    Column(601, "P2", {1, 2, kEmpty, 1});
    for (long c = kFirstGridColumn; c <= kLastGridColumn; ++c)
        if (run_->DescriptorTable(0, c).IsEmpty()) testing::SetDescriptorCell(*run_, 0, c, "x");

    Combine3DDescriptors(*run_);

    FinishSaving(*run_);

    // M1 + M2 = 1.0001, 2.0001, 3.0001, 9; M1 * M2 = 0.0001, 0.0002,
    // 0.0003, 20.  M1 + M4 and M1 * M4 follow M1 exactly too.
    EXPECT_EQ(Written("alkansg1.des"),
              "Cases\tM1+M2\tM1+M4\t\r\n"
              "m1\t 1.0001\t 1.0001\t\r\n"
              "m2\t 2.0001\t 2.0001\t\r\n"
              "m3\t 3.0001\t 3.0001\t\r\n"
              "m4\t 9\t 4.0001\t\r\n");
    EXPECT_EQ(Written("alkanpg1.des"),
              "Cases\tM1*M2\tM1*M4\t\r\n"
              "m1\t 0.0001\t 0.0001\t\r\n"
              "m2\t 0.0002\t 0.0002\t\r\n"
              "m3\t 0.0003\t 0.0003\t\r\n"
              "m4\t 20\t 0.0004\t\r\n");
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "",
                            "     The program saved the values of sums (3D descriptors).",
                            "     See alkansg1.des file.",
                            "",
                            "     The program saved the values of products (3D descriptors).",
                            "     See alkanpg1.des file.",
                        }));
    // M1, M2, M4 qualify: three pairs a pass.
    EXPECT_EQ(static_cast<long>(run_->EventHandOvers()), 6);
    const std::vector<std::string> captions = Captions();
    ASSERT_EQ(captions.size(), 2u * 624u);
    EXPECT_EQ(captions[0], "Computation of the sums (3D descriptors)       313 / 195312");
    EXPECT_EQ(captions[623], "Computation of the sums (3D descriptors)       195312 / 195312");
    EXPECT_EQ(captions[624], "Computation of the products (3D descriptors)       313 / 195312");
}

// At 3000 molecules dimensioning the scratch table and clearing it take a
// few tens of milliseconds each: the window gets control after each.
TEST_F(SumsProductsTest, SettingUpTheScratchTableHandsOverAfterDimensioningAndAfterClearing) {
    Molecules({"a", "b", "c"}, {"1", "2"});
    // How far the scratch table of rows 0..4 is set up: 0 not dimensioned
    // so, 1 dimensioned, 2 cleared too (the unused-column marker over its
    // last column).
    const Table2<Cell>& table = run_->CombinedTable;
    testing::HandOverWatcher<int> window([&table] {
        if (table.LastRow() != 4 || table.LastColumn() != kChunkColumnLimit) return 0;
        return table(kColumnNameRow, kChunkColumnLimit).Text() == kUnusedColumnMarker ? 2 : 1;
    });
    run_->Progress = &window;
    ResetCombinedTable(*run_, run_->CombinedTable, run_->DescriptorTable);
    EXPECT_EQ(window.seen, (std::vector<int>{1, 2}));
    // Set up again at the same size: cleared only, then the hand-over.
    run_->CombinedTable(kColumnNameRow, kChunkColumnLimit) = "kept";
    window.seen.clear();
    ResetCombinedTable(*run_, run_->CombinedTable, run_->DescriptorTable);
    EXPECT_EQ(window.seen, (std::vector<int>{2}));
}

// A member of the family with its own source table, qualifying test, names
// and captions, as the type-count and fragment members plug in: column 1
// follows the property, columns 2..k are constant 100, so exactly the k - 1
// pairs (1, l) are kept (a sum or product of two constants has no spread).
class ChunkLimitTest : public SumsProductsTest, public ::testing::WithParamInterface<long> {};

TEST_P(ChunkLimitTest, AChunkHoldsAThousandColumnsAndTheLastFlushAlwaysWrites) {
    const long kept = GetParam();
    Molecules({"a", "b", "c", "d"}, {"1", "2", "4"});
    Table2<Cell> source("Source", 4, kept + 1);
    for (long c = 1; c <= kept + 1; ++c) {
        source(0, c) = "t" + std::to_string(c);
        for (long r = 1; r <= 4; ++r)
            source(r, c) = c == 1 ? static_cast<double>(10 * r * r) : 100.0;
    }
    ResetCombinedTable(*run_, run_->CombinedTable, run_->DescriptorTable);
    const PairColumns columns(*run_, source, 1, kept + 1, HasCalibrationValueAboveMilli);
    PairPassSpec pass{
        PairOperation::kSum,
        "sq",
        "Computation of the sums (qsc descriptors)       ",
        "The program saved the values of sums (qsc descriptors).",
        [](long f, long l, char sign) {
            return "(" + std::to_string(f) + sign + std::to_string(l) + ")";
        },
        [kept](long f) { return std::to_string(f) + " / " + std::to_string(kept + 1); }};

    const PairPassResult result = PairPass(*run_, run_->CombinedTable, columns, pass);
    FinishSaving(*run_);

    EXPECT_EQ(result.keptColumns, kept);
    EXPECT_EQ(result.files, 2);
    const std::vector<std::string> first = ReadCrLfLines(dir_ / "alkansq1.des");
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].substr(0, 18), "Cases\t(1+2)\t(1+3)\t");
    EXPECT_EQ(first[0].substr(first[0].size() - 10), "\t(1+1001)\t");
    EXPECT_EQ(std::count(first[0].begin(), first[0].end(), '\t'), 1001);  // 1001 cells
    // Row 2: 10 * 2^2 + 100.
    EXPECT_EQ(first[2].substr(0, 8), "b\t 140\t ");
    const std::string second = Written("alkansq2.des");
    if (kept == 1000) {
        EXPECT_EQ(second, "Cases\t\r\na\t\r\nb\t\r\nc\t\r\nd\t\r\n");
    } else {
        EXPECT_EQ(second,
                  "Cases\t(1+1002)\t\r\na\t 110\t\r\nb\t 140\t\r\nc\t 190\t\r\nd\t 260\t\r\n");
    }
    EXPECT_EQ(Report().size(), 6u);
    EXPECT_EQ(Captions().back(), "Computation of the sums (qsc descriptors)       " +
                                     std::to_string(kept) + " / " + std::to_string(kept + 1));
    // The table is left empty for the next pass.
    EXPECT_EQ(run_->CombinedTable(0, 1).Text(), "xxx");
    EXPECT_EQ(run_->CombinedTable(2, 1).Number(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(KeptColumns, ChunkLimitTest, ::testing::Values(1000L, 1001L));

TEST_F(SumsProductsTest, APairWithAValueBeyondTheDoubleRangeIsNotKept) {
    Molecules({"a", "b", "c", "d", "e"}, {"1", "2", "3", "4"});
    run_->OptWmSumsProducts = 1;
    // Both follow the property in calibration; the prediction row holds
    // 1e200 in both: their sum is finite, their product is not.
    Column(1, "big", {1, 2, 3, 4, 1e200});
    Column(2, "two", {2, 4, 6, 8, 1e200});

    CombineWmDescriptors(*run_);

    FinishSaving(*run_);

    // The sum keeps all its integer digits through the cut.
    EXPECT_EQ(Written("alkansw1.des"),
              "Cases\tbig+two\t\r\na\t 3\t\r\nb\t 6\t\r\nc\t 9\t\r\nd\t 12\t\r\ne\t 2" +
                  std::string(200, '0') + "\t\r\n");
    EXPECT_EQ(Written("alkanpw1.des"), "Cases\t\r\na\t\r\nb\t\r\nc\t\r\nd\t\r\ne\t\r\n");
}

TEST_F(SumsProductsTest, AChunkThatCannotBeWrittenIsReportedAndThePassGoesOn) {
    FiveColumnTable();
    run_->OptWmSumsProducts = 1;
    fs::create_directory(dir_ / "alkansw1.des");

    CombineWmDescriptors(*run_);

    FinishSaving(*run_);

    EXPECT_TRUE(fs::is_directory(dir_ / "alkansw1.des"));
    EXPECT_TRUE(fs::exists(dir_ / "alkanpw1.des"));
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "",
                            "     The program could not save alkansw1.des: Is a directory.",
                            "",
                            "     The program saved the values of products (WM descriptors).",
                            "     See alkanpw1.des file.",
                        }));
}

// The keep decision must be ComputeCorrelation's: a pass whose MinRSquared
// is exactly a pair's r^2 by ComputeCorrelation keeps that pair (equality
// counts) and exactly the pairs whose r^2 reaches it, whichever batch and
// group of the pass each pair falls in.
TEST_F(SumsProductsTest, KeepsExactlyThePairsWhoseComputeCorrelationRSquaredReachesTheThreshold) {
    const long n = 9, count = 33;  // 528 pairs a pass, across batch and group edges
    Molecules({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
              {"1.5", "2.25", "0.5", "4", "3.5", "6", "5.25", "7", "9"});
    std::mt19937_64 random(22);
    std::normal_distribution<double> value(4.0, 2.0);
    Table2<Cell> source("Source", n + 1, count);
    for (long c = 1; c <= count; ++c) {
        source(0, c) = "c" + std::to_string(c);
        for (long r = 1; r <= n + 1; ++r) {
            // Column 7 never qualifies; some columns lean on the property.
            const double property = r <= n ? run_->DescriptorTable(r, kPropertyColumn).Number() : 0;
            source(r, c) = c == 7 ? 0.0 : value(random) + (c % 3 == 0 ? property : 0.0);
        }
    }
    ResetCombinedTable(*run_, run_->CombinedTable, run_->DescriptorTable);

    for (PairOperation operation : {PairOperation::kSum, PairOperation::kProduct}) {
        const char sign = operation == PairOperation::kSum ? '+' : '*';
        // Every pair's r^2 by ComputeCorrelation, in the pass's order.
        std::vector<std::string> names;
        std::vector<double> r2;
        for (long f = 1; f < count; ++f) {
            for (long l = f + 1; l <= count; ++l) {
                if (f == 7 || l == 7) continue;
                for (long r = 1; r <= n; ++r) {
                    const double a = source(r, f).Number(), b = source(r, l).Number();
                    run_->PairTable(r, 1) = operation == PairOperation::kSum ? a + b : a * b;
                }
                ComputeCorrelation(*run_);
                names.push_back(source(0, f).Text() + sign + source(0, l).Text());
                r2.push_back(run_->CorrelationR2);
            }
        }
        ASSERT_EQ(names.size(), 496u);
        const PairColumns columns(*run_, source, 1, count, HasCalibrationValueAboveMilli);
        const PairPassSpec pass{operation, "sq", "", "", nullptr, nullptr};
        for (std::size_t k = 0; k < names.size(); k += 7) {
            run_->MinRSquared = r2[k];
            PairPass(*run_, run_->CombinedTable, columns, pass);
            FinishSaving(*run_);
            std::string expected = "Cases\t";
            for (std::size_t j = 0; j < names.size(); ++j)
                if (r2[j] >= r2[k]) expected += names[j] + "\t";
            ASSERT_EQ(ReadCrLfLines(dir_ / "alkansq1.des")[0], expected) << names[k];
        }
    }
}

// The example's table run in dir with only the whole-molecule sums and
// products chosen.
void RunWithWholeMoleculeSums(const fs::path& dir) {
    auto run = testing::MakeRun(dir);
    EXPECT_TRUE(testing::RunWhole(
        *run, "esolA", OptionsInput{{false, true, false, false, false}, " 1.8", " 6.2"}));
    EXPECT_NE(run->StopFlag, 1);
}

// The example working directory with the whole-molecule sums and products
// chosen and a molar-refractivity table beside it: the files and notes in
// run order, each chunk a well-formed table of kept pairs of columns
// 1..201, and a second run that gives the same chunks and leaves the
// extended table alone.
TEST(ExampleRun, WholeMoleculeSumsAndProductsOfTheEsolExample) {
    TempDir dir;
    const fs::path examples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";
    for (const auto& entry : fs::directory_iterator(examples))
        fs::copy_file(entry.path(), dir / entry.path().filename().string());
    std::string mor = "Molecule\tmr01\tmr02\n";
    for (int r = 1; r <= 120; ++r)
        mor += "m" + std::to_string(r) + "\t" + std::to_string(r % 9) + ".25\t3.5\n";
    WriteFile(dir / "esolAmor.des", mor);

    auto runOnce = [&dir] { RunWithWholeMoleculeSums(dir.Path()); };
    runOnce();

    const std::vector<std::string> report = ReadCrLfLines(dir / kReportFileName);
    auto at = [&report](const std::string& line) {
        return std::find(report.begin(), report.end(), line) - report.begin();
    };
    const auto mrNote =
        at("     The program saved the values of sums and products of the molar refractivities.");
    const auto sumsNote = at("     The program saved the values of sums (WM descriptors).");
    const auto productsNote = at("     The program saved the values of products (WM descriptors).");
    ASSERT_LT(productsNote, static_cast<long>(report.size()));
    EXPECT_LT(mrNote, sumsNote);
    EXPECT_LT(sumsNote, productsNote);
    EXPECT_EQ(ReadCrLfLines(dir / "esolAmor.des")[0], "Cases\tmr01\tmr02\tmr(01+02)\tmr(01*02)\t");

    // The name file's lines start with the three-letter names.
    std::vector<std::string> wm = ReadCrLfLines(dir / "descript.txt");
    wm.resize(kLastWmCandidateColumn);
    for (std::string& name : wm) name = name.substr(0, 3);
    auto isName = [&wm](const std::string& name) {
        return std::find(wm.begin(), wm.end(), name) != wm.end();
    };
    std::vector<std::string> chunks;
    for (const char* infix : {"sw", "pw"}) {
        for (int k = 1;
             fs::exists(dir / ("esolA" + std::string(infix) + std::to_string(k) + ".des")); ++k)
            chunks.push_back("esolA" + std::string(infix) + std::to_string(k) + ".des");
    }
    ASSERT_GE(chunks.size(), 2u);
    for (const std::string& chunk : chunks) {
        const std::vector<std::string> lines = ReadCrLfLines(dir / chunk);
        ASSERT_EQ(lines.size(), 121u) << chunk;
        const auto cells = std::count(lines[0].begin(), lines[0].end(), '\t');
        EXPECT_LE(cells, 1 + kChunkColumnLimit);
        std::size_t start = lines[0].find('\t') + 1;
        while (start < lines[0].size()) {
            const std::size_t tab = lines[0].find('\t', start);
            const std::string name = lines[0].substr(start, tab - start);
            const char sign = chunk[5] == 's' ? '+' : '*';
            ASSERT_EQ(name.size(), 7u) << chunk << " " << name;
            EXPECT_EQ(name[3], sign) << name;
            EXPECT_TRUE(isName(name.substr(0, 3)) && isName(name.substr(4))) << name;
            start = tab + 1;
        }
        for (const std::string& line : lines) {
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), cells) << chunk;
            const std::string values = line.substr(line.find('\t'));
            for (const char* bad : {"\t 0\t", "\t-0\t", "inf", "nan"})
                EXPECT_EQ(values.find(bad), std::string::npos) << chunk << " " << bad;
        }
    }

    std::vector<std::string> first;
    for (const std::string& chunk : chunks) first.push_back(ReadFile(dir / chunk));
    const std::string extended = ReadFile(dir / "esolAmor.des");
    runOnce();
    for (std::size_t i = 0; i < chunks.size(); ++i)
        EXPECT_EQ(ReadFile(dir / chunks[i]), first[i]) << chunks[i];
    EXPECT_EQ(ReadFile(dir / "esolAmor.des"), extended);
}

// The chunk files are written by other threads while the pass goes on: a
// chunk in the middle of the example's run that cannot be written (a folder
// holds its name) gets its not-saved note in the very place of its saved
// note, and every other file and line of the run stays as it is.
TEST(ExampleRun, AChunkInTheMiddleThatCannotBeWrittenKeepsItsPlaceInTheReport) {
    const fs::path examples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";
    const auto whole = TempDir::CopyOf(examples);
    RunWithWholeMoleculeSums(whole->Path());
    ASSERT_TRUE(fs::exists(*whole / "esolAsw4.des"));  // sw3 lies in the middle

    const auto blocked = TempDir::CopyOf(examples);
    fs::create_directory(*blocked / "esolAsw3.des");
    RunWithWholeMoleculeSums(blocked->Path());

    std::vector<std::string> expected = ReadCrLfLines(*whole / kReportFileName);
    const auto see = std::find(expected.begin(), expected.end(), "     See esolAsw3.des file.");
    ASSERT_NE(see, expected.end());
    *(see - 1) = "     The program could not save esolAsw3.des: Is a directory.";
    expected.erase(see);
    // The closing note of the names a cut makes one lists the files that cut
    // them, which are the files written: esolAsw3.des is not among them.
    const std::string noteHeading = "     Molecule names that coincide when cut to 10 characters:";
    std::vector<std::string> report = ReadCrLfLines(*blocked / kReportFileName);
    const auto expectedNote = std::find(expected.begin(), expected.end(), noteHeading);
    const auto reportNote = std::find(report.begin(), report.end(), noteHeading);
    ASSERT_NE(reportNote, report.end());
    const auto names = [](auto first, auto last) {
        std::string all;
        for (; first != last; ++first) all += *first + " ";
        return all;
    };
    EXPECT_NE(names(expectedNote, expected.end()).find(" esolAsw3.des "), std::string::npos);
    EXPECT_EQ(names(reportNote, report.end()).find(" esolAsw3.des "), std::string::npos);
    expected.erase(expectedNote, expected.end());
    report.erase(reportNote, report.end());
    EXPECT_EQ(report, expected);
    EXPECT_TRUE(fs::is_directory(*blocked / "esolAsw3.des"));
    for (const auto& entry : fs::directory_iterator(whole->Path())) {
        const std::string name = entry.path().filename().string();
        if (name == "esolAsw3.des" || name == kReportFileName) continue;
        EXPECT_TRUE(ReadFile(*blocked / name) == ReadFile(entry.path())) << name;
    }
}

}  // namespace
}  // namespace talmiro
