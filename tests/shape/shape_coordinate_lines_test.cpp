#include "shape/shape_coordinate_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/shape_coordinate_file.h"
#include "mopac/molecule_descriptors.h"
#include "mopac/mopac_output_builder.h"
#include "shape/orientation.h"
#include "shape_model.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

using testing::ReadFile;
using testing::ShapeModelTest;

struct TextCase {
    double rounded;
    const char* text;
};

TEST(ShapeCoordinateText, FourDecimalsAtMostWithoutTrailingZeros) {
    const std::vector<TextCase> cases = {
        {1.5, "1.5"}, {0.0001, "0.0001"}, {-0.0001, "-0.0001"}, {-2.34, "-2.34"}, {0.0, "0"},
        {-0.0, "0"},  {100.0, "100"},     {12.3457, "12.3457"}, {-7.0, "-7"},     {0.1, "0.1"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ShapeCoordinateText(c.rounded), c.text) << c.text;
}

TEST(ShapeCoordinateText, LinesRoundAndReplaceOnlyAZeroX) {
    EXPECT_EQ(ShapeCoordinateLine(0.00004, -0.00004, 1.23456), "0.0001\t0\t1.2346\t");
    EXPECT_EQ(ShapeCoordinateLine(-0.00004, 0.00004, -0.00004), "0.0001\t0\t0\t");
    EXPECT_EQ(ShapeCoordinateLine(2.00004, 0.00006, -0.00006), "2\t0.0001\t-0.0001\t");
    EXPECT_EQ(ShapeCoordinateLine(-1.23456, -5.0, 10.5), "-1.2346\t-5\t10.5\t");
}

using ShapeFile = ShapeModelTest;

TEST_F(ShapeFile, AFileThatCannotBeWrittenIsReportedOnceAndTheMoleculeGoesOn) {
    std::filesystem::create_directory(dir_ / "alkanSHP.des");
    EXPECT_EQ(ShapeCoordinateFileName(*run_), "alkanSHP.des");
    EXPECT_FALSE(AppendShapeCoordinateBlock(*run_, {}));
    Carbon(0, 0, 0);
    Hydrogen(1.0, 0, 0);
    OrientMoleculeAndFitShape(*run_);
    EXPECT_TRUE(run_->ShapeFileWriteFailed);
    EXPECT_EQ(
        testing::ReadCrLfLines(dir_ / kReportFileName),
        std::vector<std::string>{"     The program could not write alkanSHP.des: Is a directory."});
    EXPECT_FALSE(Column(461).IsEmpty());
    EXPECT_FALSE(Column(448).IsEmpty());
}

// The file goes to disk once, before the report names it: the file itself,
// then the folder that holds its name, on a thread of the run's saver.  A
// flush that fails is a write that failed, said once, and the file is not
// named as saved.
TEST_F(ShapeFile, TheFileThenItsFolderGoToDisk) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        std::filesystem::remove(dir_ / "alkanSHP.des");
        run_->ShapeFileWriteFailed = false;
        ASSERT_TRUE(AppendShapeCoordinateBlock(*run_, {"1\t2\t3\t"}));
        std::vector<std::filesystem::path> flushed;
        run_->BeforeFlush = [&](const std::filesystem::path& path) {
            flushed.push_back(path);
            return failing && flushed.size() == 2 ? EIO : 0;
        };
        const Ticket flush = FlushShapeCoordinateFile(*run_);
        run_->Saves.Wait(*flush);
        std::vector<std::string> lines;
        EXPECT_EQ(ShapeCoordinateFileSaved(*run_, *flush, lines), !failing);
        EXPECT_EQ(flushed,
                  (std::vector<std::filesystem::path>{dir_ / "alkanSHP.des", dir_.Path()}));
        EXPECT_EQ(run_->ShapeFileWriteFailed, failing);
        EXPECT_EQ(ReadFile(dir_ / "alkanSHP.des"), "newmol\r\n1\t2\t3\t\r\nfinmol\r\n");
        EXPECT_EQ(lines, failing ? std::vector<std::string>{"     The program could not write "
                                                            "alkanSHP.des: Input/output error."}
                                 : std::vector<std::string>{});
        // Said once: a run whose file failed flushes it no more.
        const Ticket again = FlushShapeCoordinateFile(*run_);
        lines.clear();
        run_->Saves.Wait(*again);
        EXPECT_EQ(ShapeCoordinateFileSaved(*run_, *again, lines), !failing);
        EXPECT_EQ(lines, std::vector<std::string>{});
    }
}

// Two molecules through the per-molecule procedure, twice: each run appends
// its series of blocks after what the file holds.
class ShapeFileRun : public ::testing::Test {
protected:
    void RunTwoMolecules() {
        auto run = testing::MakeRun(dir_.Path());
        run->TableFileName = "esolA";
        run->CalibrationCount = 2;
        testing::DimensionMoleculeTables(*run);
        for (long m = 1; m <= 2; ++m) {
            run->MoleculeIndex = m;
            run->CurrentMoleculeName = m == 1 ? "First" : "Second";
            ComputeMoleculeDescriptors(*run);
            ASSERT_EQ(run->StopFlag, 0);
        }
    }

    testing::TempDir dir_;
};

TEST_F(ShapeFileRun, BlocksOfTwoRunsFollowEachOther) {
    // The mass frame of the bonding-contribution record runs first.  Both
    // molecules are laid out so that it only moves their centre of mass to
    // the origin: its atom P (largest m r^2 from the centre) already lies at
    // x >= 0 with |y|, |z| <= 0.1 and its atom Q (largest m (y^2 + z^2)) at
    // y >= 0 with |z| <= 0.1, so none of its three rotations turns.  The
    // canonical orientation then starts from the first heavy atom, which
    // undoes that translation: the blocks are those of the coordinates as
    // read.
    //
    // First: masses C 12.01, O 16, N 14.01, H 1.01, S 32.07 (sum 87.11);
    // centre (214.8384, 200.9311, 261.835) / 87.11 = (2.4663, 2.3066, 3.0058).
    // Centred, S6 = (1.5337, -0.0566, -0.0058), m r^2 = 75.5, ahead of
    // O3 (47.2) and C1 (27.0): P = S6, already on the x axis.  Q = O3 at
    // y = 0.8934 (16 * 0.8934^2 = 12.8; then N4 1.3, C1 1.1, H5 0.9).
    // Then C1 at (1, 2, 3): after the translation by (-1, -2, -3) + 0.0001
    // the second heavy atom (C2) lies on the x axis and the farthest from it
    // (O3, 1.2001; S6 0.2501) in the xy plane at y > 0, so nothing turns.
    // O3's x and N4's y become 0 (written 0.0001 and 0); the hydrogen gets no
    // line.
    testing::MopacOutputPlan first;
    first.name = "First";
    first.atoms = {{"C", 1.0, 2.0, 3.0, -0.2},    {"C", 2.5, 2.0, 3.0, -0.1},
                   {"O", 0.9999, 3.2, 3.0, -0.3}, {"N", 2.0, 1.9999, 3.0, -0.2},
                   {"H", 0.5, 1.5, 3.5, 0.4},     {"S", 4.0, 2.25, 3.0, 0.4}};
    // Second, all in the plane z = 0: masses sum to 64.47; centre
    // (-75.967, -0.994, 0) / 64.47 = (-1.1783, -0.0154, 0).  Centred,
    // C1 = (1.1783, 0.0154) has m r^2 = 16.7 (Cl2 12.0, H4 3.2, O3 1.5):
    // P = C1.  Q = H4 at y = 0.6154 (1.01 * 0.6154^2 = 0.38; O3
    // 16 * 0.0846^2 = 0.11, Cl2 0.008).
    // After the canonical translation Cl2 lies on the -x axis at
    // (-1.7599, 0.0001, 0.0001): one turn about z by
    // theta = 3.1415927 - arctan(0.0002 / -1.7598), that is a half turn and
    // delta = 1.13695e-4 more, maps (x, y) to
    // (-x cos delta + y sin delta, -x sin delta - y cos delta):
    // C1 (0.0001, 0.0001) -> (-0.0001, -0.0001),
    // Cl2 -> (1.7599, 1.7599 delta - 0.0001 = 0.0001),
    // O3 (-0.8799, -0.0999) -> (0.8799 - 1.1e-5, 0.0999 + 1.0004e-4),
    // written 0.8799 and 0.1.
    // O3 is then the farthest heavy atom, at y > 0 in the plane: no more turns.
    testing::MopacOutputPlan second;
    second.name = "Second";
    second.atoms = {{"C", 0.0, 0.0, 0.0, 0.1},
                    {"Cl", -1.76, 0.0, 0.0, -0.1},
                    {"O", -0.88, -0.1, 0.0, -0.3},
                    {"H", 0.5, 0.6, 0.0, 0.3}};
    testing::WriteFile(dir_ / "First.out",
                       testing::JoinLines(testing::BuildMopacOutputLines(first)));
    testing::WriteFile(dir_ / "Second.out",
                       testing::JoinLines(testing::BuildMopacOutputLines(second)));

    const std::string series =
        "newmol\r\n"
        "0.0001\t0.0001\t0.0001\t\r\n"
        "1.5001\t0.0001\t0.0001\t\r\n"
        "0.0001\t1.2001\t0.0001\t\r\n"
        "1.0001\t0\t0.0001\t\r\n"
        "3.0001\t0.2501\t0.0001\t\r\n"
        "finmol\r\n"
        "newmol\r\n"
        "-0.0001\t-0.0001\t0.0001\t\r\n"
        "1.7599\t0.0001\t0.0001\t\r\n"
        "0.8799\t0.1\t0.0001\t\r\n"
        "finmol\r\n";
    RunTwoMolecules();
    EXPECT_EQ(ReadFile(dir_ / "esolASHP.des"), series);
    RunTwoMolecules();
    EXPECT_EQ(ReadFile(dir_ / "esolASHP.des"), series + series);
}

}  // namespace
}  // namespace talmiro
