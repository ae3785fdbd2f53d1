#include "shell/mopac_precheck.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/qspr_table.h"

namespace talmiro {

namespace {

constexpr int kBannerTwips = 2750;

void WritePairClassHeaders(Run& run) {
    for (int a = 1; a <= 10; ++a) {
        for (int b = a; b <= 10; ++b) {
            const long first = 5L * (PairClassNumber(a, b) - 1);
            for (long k = 1; k <= 5; ++k)
                run.PairClassDistanceTable(kColumnNameRow, first + k) =
                    std::string(kPairClassStatisticNames[static_cast<std::size_t>(k - 1)]) +
                    run.AtomGroupLabels(a) + run.AtomGroupLabels(b);
        }
    }
}

void DimensionCountTables(Run& run) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const Cell zero(0);
    run.FormulaElementCounts.Dimension(molecules, kFormulaElementLastColumn);
    run.FormulaElementCounts.Fill(1, molecules, 1, kFormulaElementLastColumn, zero);
    run.ChargeClassCounts.Dimension(molecules, 14);
    run.ChargeClassCounts.Fill(1, molecules, 1, 14, zero);
    run.BondIndexClassCounts.Dimension(molecules, 6);
    run.BondIndexClassCounts.Fill(1, molecules, 1, 6, zero);
}

}  // namespace

bool HasMopacDoneMarker(const std::filesystem::path& output, const FileRules& rules) {
    ItemReader reader;
    if (!reader.Open(output, rules)) return false;
    while (!reader.AtEnd())
        if (reader.Next().starts_with(kMopacDoneMarker)) return true;
    return false;
}

void CheckMopacOutputs(Run& run) {
    run.WrongMopacCount = 0;
    const long molecules = run.CalibrationCount + run.PredictionCount;
    run.PairClassDistanceTable.Dimension(molecules, kPairClassLastColumn);
    run.PairClassDistanceTable.Fill(1, molecules, 1, kPairClassLastColumn, Cell(0));
    for (long a = 1; a <= 10; ++a)
        run.AtomGroupLabels(a) = kAtomGroupLabels[static_cast<std::size_t>(a - 1)];

    run.Progress->SetPosition(kBannerTwips, kBannerTwips);
    run.Progress->PrintLine("           Checking the MOPAC analysis results...");
    // Each output is read whole; thousands of them take a tenth of a second
    // and more, so the window gets control after each.
    run.HandOverToWindow();

    for (long k = 1; k <= run.TableLineCount; ++k) {
        const std::string line = run.TableLines(k).Text();
        const std::string name = MoleculeNameOf(line);
        // Every row gets its name, also an unchecked one, so the pair-class
        // descriptor file never has a row without a name.
        run.PairClassDistanceTable(k, kMoleculeNameColumn) = name;
        // An output that is not checked is read all the same, later: it is
        // one of the run's inputs from now on too.
        if (ClassOfLine(line) == LineClass::Unchecked) {
            run.Inputs.NoteFileAt(run.PathOf(MopacOutputFileName(name)));
            continue;
        }
        run.CurrentMoleculeName = name;
        run.CurrentFileName = MopacOutputFileName(name);
        if (!HasMopacDoneMarker(run.PathOf(run.CurrentFileName), run.Files()) &&
            run.WrongMopacCount < kMaxWrongMopacNames) {
            ++run.WrongMopacCount;
            run.WrongMopacNames(run.WrongMopacCount) = name;
        }
        run.HandOverToWindow();
    }

    if (run.WrongMopacCount > 0) {
        std::vector<std::string> lines = {
            "     Program cannot proceed to descriptors` calculations because of",
            "     wrong MOPAC analysis for certain molecules (see below).", ""};
        for (long i = 1; i <= run.WrongMopacCount; ++i)
            lines.push_back(run.WrongMopacNames(i).Text());
        // The pipeline is skipped either way; a block the report cannot take
        // is said in the results window.
        static_cast<void>(AppendAttentionBlock(run, lines));
        return;
    }
    DimensionCountTables(run);
    WritePairClassHeaders(run);
}

}  // namespace talmiro
