/*
 * Sets up a run after its table is read: sizes and zeroes the per-molecule work tables, names the
 * descriptor columns, splits each table line into tokens and sets the grid box bounds. PrepareRun
 * does these in order. When the descriptor name file fails, the work tables are already sized but
 * StopFlag is set before any column, token, bound or charge set is touched.
 */
#include "shell/run_setup.h"

#include <string>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/input_items.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/utf8_text.h"
#include "shell/qspr_table.h"

namespace talmiro {

namespace {

// Each table of a hundred columns and more is followed by a hand-over to the
// window: at 3000 molecules one of them takes up to a few tens of
// milliseconds to dimension and fill.
void DimensionWorkTables(Run& run) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const Cell zero(0);

    // Six rows beyond the molecules are made, but only rows 1..molecules are zeroed here.
    run.FragmentPercents.Dimension(molecules + 6, 501);
    run.FragmentPercents.Fill(1, molecules, 1, 501, zero);
    run.HandOverToWindow();
    run.FragmentCounts.Dimension(molecules, 501);
    run.FragmentCounts.Fill(1, molecules, 1, 501, zero);
    run.HandOverToWindow();

    run.TypeCounts.Dimension(molecules, kTypeCodeCount);
    run.TypeCounts.Fill(1, molecules, 1, kTypeCodeCount, zero);
    run.HandOverToWindow();
    run.QscTable.Dimension(molecules, kTypeCodeCount);
    // Row 0 takes a blank in every type column, and rows 1..molecules take zero.
    run.QscTable.Fill(0, 0, 1, kTypeCodeCount, Cell(" "));
    run.QscTable.Fill(1, molecules, 1, kTypeCodeCount, zero);
    run.HandOverToWindow();
    run.TypeUsed.Dimension(kTypeCodeCount);

    run.ParabolaData.Dimension(run.CalibrationCount + 2, 21);
}

// Column i of row 0 is named by the first three characters of item i.
bool NameWmColumns(Run& run) {
    std::vector<std::string> items;
    const bool readable = ReadAllItems(run.PathOf(kDescriptorNamesFile), items, run.Files());
    // The file must hold at least kLastWmDescriptorColumn items; any items beyond that are
    // ignored.
    if (!readable || items.size() < static_cast<std::size_t>(kLastWmDescriptorColumn)) {
        const std::string problem =
            !readable ? "     The descriptor name file descript.txt cannot be read."
                      : "     The descriptor name file descript.txt holds " +
                            std::to_string(items.size()) + " names; it needs 470.";
        // The run stops either way; a block the report cannot take is said
        // in the results window.
        static_cast<void>(
            AppendAttentionBlock(run, {problem,
                                       "     Put the 470 descriptor names one per line into "
                                       "descript.txt in the working directory."}));
        return false;
    }
    // Items count from 0 and columns from 1, so column i takes item i-1: an item "Volume" names
    // its column "Vol".
    for (long i = 1; i <= kLastWmDescriptorColumn; ++i)
        SetColumnName(run, i, LeadingCharacters(items[static_cast<std::size_t>(i - 1)], 3));
    return true;
}

void NameGridColumns(Run& run) {
    static constexpr const char* kFamilies[] = {"M", "P", "A", "R", "F"};
    for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column) {
        // The family is offset / 125 and the number is offset % 125 + 1: offset 0 gives "M1", 124
        // gives "M125", 125 gives "P1".
        const long offset = column - kFirstGridColumn;
        SetColumnName(run, column,
                      std::string(kFamilies[offset / 125]) + std::to_string(offset % 125 + 1));
    }
}

void SplitTableLines(Run& run) {
    // k starts at 0, so the header line is split too; a line with fewer than three tokens leaves
    // the rest as empty cells.
    for (long k = 0; k <= run.TableLineCount; ++k) {
        const std::vector<std::string> tokens = SplitTokens(run.TableLines(k).Text());
        for (std::size_t j = 0; j < 3; ++j)
            run.TableTokens(k, static_cast<long>(j)) = j < tokens.size() ? Cell(tokens[j]) : Cell();
    }
    // The header's second token names the property column.
    SetColumnName(run, kPropertyColumn, run.TableTokens(0, 1));
}

}  // namespace

void PrepareRun(Run& run) {
    run.NonParameterizedWarningCount = 0;
    run.ShapeFileWriteFailed = false;
    DimensionWorkTables(run);
    // Returning here leaves the grid names, tokens, bounds and charge sets unset.
    if (!NameWmColumns(run)) {
        run.StopFlag = 1;
        return;
    }
    NameGridColumns(run);

    // Each maximum starts at -100 and each minimum at 100, so the first coordinate inside ±100
    // replaces both.
    run.GridXMax = -100;
    run.GridXMin = 100;
    run.GridYMax = -100;
    run.GridYMin = 100;
    run.GridZMax = -100;
    run.GridZMin = 100.0f;

    SplitTableLines(run);
    LoadReferenceChargeSets(run);

    const long molecules = run.CalibrationCount + run.PredictionCount;
    run.ShapeMomentTable.Dimension(molecules, 12);
}

}  // namespace talmiro
