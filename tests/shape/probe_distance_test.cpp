// The probe atom distance search with scores injected per trial, its grid
// box, and the scoring of the grid columns.

#include "shape/probe_distance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/number_rules.h"
#include "common/progress_surface.h"
#include "common/run_state.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

// What one trial saw.
struct Trial {
    int searchActive = 0;
    double xMax = 0, xMin = 0, yMax = 0, yMin = 0, zMax = 0;
    float zMin = 0;
    double cellX = 0, cellY = 0, cellZ = 0;
};

// The shown value of trial k (0-based) of the default range: 1.8, 2, 2.2, ...
std::string ShownTenths(int k) {
    const int tenths = 18 + 2 * k;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

// Trial k's distance: 1.8 plus k steps of 0.1999.
double TrialDistance(int k) {
    return 1.8 + 0.1999 * k;
}

class ProbeSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = testing::MakeRun(dir_.Path());
        run_->Progress = &window_;
        run_->Opt3D = 1;
        run_->Opt3DSumsProducts = 1;
        run_->Opt3DParabolics = 1;
        run_->ProbeDistanceMin = 1.8;
        run_->ProbeDistanceMax = 6.2;
        // The extremes the whole-molecule passes kept: the molecules reach
        // both sides of the origin on every axis.
        run_->GridXMax = 7.3;
        run_->GridXMin = -6.1;
        run_->GridYMax = 5.2;
        run_->GridYMin = -4.4;
        run_->GridZMax = 3.9;
        run_->GridZMin = -3.5f;
    }

    // Runs the search with trial k scored scores[k] (0 beyond the list).
    void Search(const std::vector<double>& scores) {
        ChooseProbeAtomDistance(*run_, [this, scores](talmiro::Run& run) {
            const std::size_t k = trials_.size();
            trials_.push_back({run.ProbeSearchActive, run.GridXMax, run.GridXMin, run.GridYMax,
                               run.GridYMin, run.GridZMax, run.GridZMin, run.GridCellSizeX,
                               run.GridCellSizeY, run.GridCellSizeZ});
            return k < scores.size() ? scores[k] : 0.0;
        });
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const RecordingProgress::Call& call : window_.Calls())
            if (call.kind == RecordingProgress::Call::Kind::Print) lines.push_back(call.text);
        return lines;
    }

    static std::string TrialLine(const std::string& shown) {
        return "         Program is trying " + shown + " value for probe atom distance ...";
    }
    static std::string BestLine(const std::string& shown) {
        return "         Corrected probe atom distance = " + shown;
    }

    testing::TempDir dir_;
    RecordingProgress window_;
    std::unique_ptr<talmiro::Run> run_;
    std::vector<Trial> trials_;
};

TEST_F(ProbeSearchTest, TheDefaultRangeRunsTwentyThreeTrialsAndAllZeroScoresTakeTheLast) {
    Search({});
    ASSERT_EQ(trials_.size(), 23u);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 23u * 5);
    for (int k = 0; k < 23; ++k) {
        // Each trial: its line and an empty line, the pass (nothing here),
        // an empty line, the best distance so far and an empty line.
        const std::size_t at = static_cast<std::size_t>(5 * k);
        EXPECT_EQ(lines[at], TrialLine(ShownTenths(k)));
        EXPECT_EQ(lines[at + 1], "");
        EXPECT_EQ(lines[at + 2], "");
        EXPECT_EQ(lines[at + 3], BestLine(ShownTenths(k)));  // each tie moves on
        EXPECT_EQ(lines[at + 4], "");

        // The box of trial k, the ordinary cube of edge 5 d.
        const Trial& t = trials_[static_cast<std::size_t>(k)];
        const double h = 2.5 * TrialDistance(k);
        EXPECT_EQ(t.searchActive, 1);
        EXPECT_NEAR(t.xMax, h, 1e-12);
        EXPECT_NEAR(t.xMin, -h, 1e-12);
        EXPECT_NEAR(t.yMax, h, 1e-12);
        EXPECT_NEAR(t.yMin, -h, 1e-12);
        EXPECT_NEAR(t.zMax, h, 1e-12);
        EXPECT_EQ(t.zMin, static_cast<float>(-t.zMax));  // single precision
        EXPECT_NEAR(t.cellX, TrialDistance(k), 1e-12);
        EXPECT_NEAR(t.cellZ, TrialDistance(k), 1e-6);
    }
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(run_->ProbeSearchActive, 0);
    EXPECT_NEAR(run_->ProbeAtomDistance.Number(), 6.1978, 1e-12);
    // The final box is that of the chosen distance.
    EXPECT_NEAR(run_->GridXMax, 2.5 * 6.1978, 1e-12);
    EXPECT_NEAR(run_->GridCellSizeY, 6.1978, 1e-12);
    EXPECT_EQ(run_->Opt3DSumsProducts, 1);
    EXPECT_EQ(run_->Opt3DParabolics, 1);
}

TEST_F(ProbeSearchTest, TheBestScoreWinsAndATieGoesToTheLargerDistance) {
    Search({1.0, 3.0, 2.0, 3.0, 0.5});
    ASSERT_EQ(trials_.size(), 23u);
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> best = {"1.8", "2", "2", "2.4", "2.4"};
    for (std::size_t k = 0; k < best.size(); ++k) EXPECT_EQ(lines[5 * k + 3], BestLine(best[k]));
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], BestLine("2.4"));
    EXPECT_NEAR(run_->ProbeAtomDistance.Number(), TrialDistance(3), 1e-12);
    EXPECT_NEAR(run_->GridYMin, -2.5 * TrialDistance(3), 1e-12);
}

TEST_F(ProbeSearchTest, EqualEndsRunNoTrialAndPrintNothing) {
    run_->ProbeDistanceMin = run_->ProbeDistanceMax = 2.5;
    Search({5.0});
    EXPECT_TRUE(trials_.empty());
    EXPECT_TRUE(window_.Calls().empty());
    EXPECT_EQ(run_->ProbeAtomDistance.Number(), 2.5);
    EXPECT_EQ(run_->GridXMax, 6.25);
    EXPECT_EQ(run_->GridZMin, -6.25f);
    EXPECT_EQ(run_->GridCellSizeX, 2.5);
    EXPECT_EQ(run_->GridCellSizeZ, 2.5);
    EXPECT_EQ(run_->ProbeSearchActive, 0);
}

// Every box rests on the signs of the extremes as the search found them:
// an axis whose two extremes are negative gets both edges at -2.5 d and a
// cell edge of 0, and a trial that disturbs the box changes no later one.
TEST_F(ProbeSearchTest, BoxesKeepTheSignsTheExtremesHadBeforeTheFirstTrial) {
    run_->GridXMax = -0.4;
    run_->GridXMin = -5.0;
    run_->ProbeDistanceMax = 2.2;
    ChooseProbeAtomDistance(*run_, [this](talmiro::Run& run) {
        trials_.push_back({run.ProbeSearchActive, run.GridXMax, run.GridXMin, run.GridYMax,
                           run.GridYMin, run.GridZMax, run.GridZMin, run.GridCellSizeX,
                           run.GridCellSizeY, run.GridCellSizeZ});
        run.GridYMax = 0.0;
        run.GridZMin = 0.0f;
        return 0.0;
    });
    ASSERT_EQ(trials_.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Trial& t = trials_[static_cast<std::size_t>(k)];
        const double h = 2.5 * TrialDistance(k);
        EXPECT_NEAR(t.xMax, -h, 1e-12);
        EXPECT_NEAR(t.xMin, -h, 1e-12);
        EXPECT_EQ(t.cellX, 0.0);
        EXPECT_NEAR(t.yMax, h, 1e-12);
        EXPECT_NEAR(t.zMin, -h, 1e-5);
    }
    EXPECT_GT(run_->GridYMax, 0.0);
    EXPECT_LT(run_->GridZMin, 0.0f);
}

TEST_F(ProbeSearchTest, ATrialThatStopsTheRunEndsTheSearchAtOnce) {
    int calls = 0;
    ChooseProbeAtomDistance(*run_, [&calls](talmiro::Run& run) {
        if (++calls == 2) run.StopFlag = 1;
        return 1.0;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(run_->ProbeSearchActive, 0);
    EXPECT_TRUE(run_->ProbeAtomDistance.IsEmpty());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u + 2u);
    EXPECT_EQ(lines[5], TrialLine("2"));
}

// A column counts when its r^2 with the property is above twice the
// threshold, strictly.
TEST_F(ProbeSearchTest, AColumnCountsOnlyAboveTwiceTheThreshold) {
    run_->CalibrationCount = 4;
    const char* property[] = {"-1.5", "2.25", "0.5", "-3"};
    for (long row = 1; row <= 4; ++row) {
        testing::SetDescriptorCell(*run_, row, kPropertyColumn, property[row - 1]);
        run_->PairTable(row, 2) = run_->DescriptorTable(row, kPropertyColumn).Number();
        const double y = run_->PairTable(row, 2);
        testing::SetDescriptorCell(*run_, row, 475, y);               // r = 1
        testing::SetDescriptorCell(*run_, row, 1099, 2.0 * y - 7.0);  // r = 1
        testing::SetDescriptorCell(*run_, row, 700, 4.0);             // constant: r = 0
    }
    run_->ProbeSearchThreshold = 0.5;  // r^2 = 1 is not above 1
    EXPECT_EQ(ScoreGridColumns(*run_), 0.0);
    run_->ProbeSearchThreshold = 0.4999;
    EXPECT_NEAR(ScoreGridColumns(*run_), 2.0, 1e-12);
}

TEST(ShownProbeDistance, RoundsToHundredthsHalfUp) {
    const std::pair<double, const char*> cases[] = {
        {1.8, "1.8"}, {1.9999, "2"}, {6.1978, "6.2"}, {2.004999, "2"}, {2.0051, "2.01"}};
    for (const auto& [d, shown] : cases) EXPECT_EQ(LocaleNumberText(ShownProbeDistance(d)), shown);
}

}  // namespace
}  // namespace talmiro
