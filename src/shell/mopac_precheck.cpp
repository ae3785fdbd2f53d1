#include "shell/mopac_precheck.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "mopac/mopac_output.h"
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

OutputFault PreCheckOutput(const std::filesystem::path& path, const FileRules& rules,
                           FolderNames& names) {
    const std::string fileName = path.filename().string();
    ItemReader reader;
    if (FileError error; !reader.Open(path, rules, &error))
        return {UnopenedOutputLines(path, error, names), false};
    // The method record is asked before the end marker, as the first pass
    // asks it: an output of another layout is that whether it ran to its end
    // or not, and computing it again would not help.
    long record = 0;
    while (!reader.AtEnd()) {
        const std::string_view item = reader.Next();
        ++record;
        if (record == kMethodRecord && IsRecordOfAnotherLayout(item))
            return {LayoutFaultLines(fileName, reader.Text(), reader.LastItemStart(), false), true};
        if (item.starts_with(kMopacDoneMarker)) {
            if (record < kMethodRecord)
                return {LayoutFaultLines(fileName, reader.Text(), reader.LastItemStart(), true),
                        true};
            return {};
        }
    }
    return {NoEndMarkerLines(fileName), false};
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

    // Every output the passes could not read is found here, so that one run
    // names them all; the list names the first kMaxWrongMopacNames, each
    // with why, and counts the others.
    long faulty = 0;
    std::vector<std::vector<std::string>> reasons;
    bool anotherLayout = false;
    FolderNames names(run.Directory);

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
        OutputFault fault = PreCheckOutput(run.PathOf(run.CurrentFileName), run.Files(), names);
        if (!fault.reasons.empty()) {
            ++faulty;
            if (run.WrongMopacCount < kMaxWrongMopacNames) {
                ++run.WrongMopacCount;
                run.WrongMopacNames(run.WrongMopacCount) = name;
                anotherLayout = anotherLayout || fault.anotherLayout;
                reasons.push_back(std::move(fault.reasons));
            }
        }
        run.HandOverToWindow();
    }

    if (run.WrongMopacCount > 0) {
        std::vector<std::string> lines = {
            "     Program cannot proceed to descriptors` calculations because of",
            "     wrong MOPAC analysis for certain molecules (see below).", ""};
        // Each name on a line of its own, as ever, and under it why.
        long listed = 0;
        for (const std::vector<std::string>& why : reasons) {
            lines.push_back(run.WrongMopacNames(++listed).Text());
            lines.insert(lines.end(), why.begin(), why.end());
        }
        if (const long more = faulty - run.WrongMopacCount; more > 0)
            lines.push_back("     The outputs of " + std::to_string(more) +
                            (more == 1 ? " more molecule" : " more molecules") +
                            " cannot be read either; only the first " +
                            std::to_string(kMaxWrongMopacNames) + " are named.");
        if (anotherLayout) {
            const std::vector<std::string> advice = LayoutAdviceLines();
            lines.insert(lines.end(), advice.begin(), advice.end());
        }
        // The pipeline is skipped either way; a block the report cannot take
        // is said in the results window.
        static_cast<void>(AppendAttentionBlock(run, lines));
        return;
    }
    DimensionCountTables(run);
    WritePairClassHeaders(run);
}

}  // namespace talmiro
