/*
 * Checks how a Run's table lines are walked one molecule at a time, and how each molecule is
 * announced in the progress window. The fixture's Pass records every line ForEachMoleculeLine
 * hands over, with the MoleculeIndex held at that moment, and can set StopFlag to stop the run.
 * The progress test inspects only the calls that ShowMoleculeProgress adds to a recording window.
 */
#include "common/table_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/progress_surface.h"
#include "common/run_state.h"

namespace talmiro {
namespace {

// Three calibration molecules (c's line not pre-checked) and two prediction
// molecules between them.
class MoleculeLines : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::string> lines = {"Molecule\tlogS", "a 1",  "b ?",
                                                "c 2 *",          "d\t?", "e 3"};
        run_->TableLineCount = static_cast<long>(lines.size()) - 1;
        for (std::size_t i = 0; i < lines.size(); ++i)
            run_->TableLines(static_cast<long>(i)) = lines[i];
        run_->CalibrationCount = 3;
        run_->PredictionCount = 2;
    }

    // Each line handed over with the row MoleculeIndex held; the handle stops
    // the run at the line named stopAt.
    std::vector<std::pair<std::string, long>> Pass(PassMolecules molecules,
                                                   const std::string& stopAt = "") {
        std::vector<std::pair<std::string, long>> seen;
        ForEachMoleculeLine(*run_, molecules, [&](const std::string& line) {
            seen.emplace_back(line, run_->MoleculeIndex);
            // Setting StopFlag from inside the callback stops the run partway through a pass, and
            // no later line is handed over.
            if (line == stopAt) run_->StopFlag = 1;
        });
        return seen;
    }

    std::unique_ptr<talmiro::Run> run_ = std::make_unique<talmiro::Run>();
};

using Seen = std::vector<std::pair<std::string, long>>;

// MoleculeIndex is not reset between passes: calibration takes rows 1 to 3 and leaves 4, so
// prediction starts there and leaves 6.
TEST_F(MoleculeLines, EachPassTakesItsLinesInTableOrderAtTheirRows) {
    EXPECT_EQ(Pass(PassMolecules::Calibration), (Seen{{"a 1", 1}, {"c 2 *", 2}, {"e 3", 3}}));
    EXPECT_EQ(run_->MoleculeIndex, 4);
    EXPECT_EQ(Pass(PassMolecules::Prediction), (Seen{{"b ?", 4}, {"d\t?", 5}}));
    EXPECT_EQ(run_->MoleculeIndex, 6);
}

// Stopping at c leaves MoleculeIndex at c's row, 2, instead of moving on, and e is never handed
// over.
TEST_F(MoleculeLines, AMoleculeThatStopsTheRunEndsThePassAtItsRow) {
    EXPECT_EQ(Pass(PassMolecules::Calibration, "c 2 *"), (Seen{{"a 1", 1}, {"c 2 *", 2}}));
    EXPECT_EQ(run_->MoleculeIndex, 2);
}

// An empty line before each molecule's line; the continuation only at rows
// 10, 20, ...; the window cleared first once the print position has passed
// its bottom line.
TEST(MoleculeProgress, PrintsTheMoleculeWithTheContinuationEveryTenthRow) {
    const auto run = std::make_unique<talmiro::Run>();
    RecordingProgress window(240);
    run->Progress = &window;
    const std::string named = "           Analyzing the molecule m";
    struct Case {
        long row;
        int startY;
        bool cleared;
        std::string line;
    };
    // Rows 10 and 20 get the continuation and rows 9 and 21 do not; a start at kWindowBottomTwips
    // still fits, while one twip more clears the window first.
    const Case cases[] = {
        {9, 0, false, named},
        {10, 0, false, named + " ..."},
        {20, kWindowBottomTwips, false, named + " ..."},
        {21, kWindowBottomTwips + 1, true, named},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        window.SetPosition(0, c.startY);
        // The window keeps its calls from earlier cases, so only the calls this one adds are
        // compared.
        const std::size_t before = window.Calls().size();
        run->MoleculeIndex = c.row;
        ShowMoleculeProgress(*run, "m", " ...");
        std::vector<RecordingProgress::Call> calls(window.Calls().begin() + before,
                                                   window.Calls().end());
        ASSERT_EQ(calls.size(), c.cleared ? 3u : 2u);
        EXPECT_EQ(calls.front().kind == RecordingProgress::Call::Kind::Clear, c.cleared);
        EXPECT_EQ(calls[calls.size() - 2].text, "");
        EXPECT_EQ(calls.back().text, c.line);
    }
}

}  // namespace
}  // namespace talmiro
