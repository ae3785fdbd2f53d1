#include "derived/fragment_tables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/descriptor_columns.h"
#include "common/descriptor_files.h"
#include "common/report_file.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// Row N+M+4 of FragmentPercents holds each fragment type's label, such as
// C2H5 or "Catom", as the registry wrote it.
constexpr long LabelRow(long molecules) {
    return molecules + 4;
}

// The columns of the similarity table after the K fragment columns, in
// order: their header and the DescriptorTable column they copy.
struct SimilarityDescriptor {
    const char* header;
    long column;
};
constexpr long kShapeMomentColumns = 12;
constexpr std::array<SimilarityDescriptor, 11> kSimilarityDescriptors = {{
    {"gsi", kShapeIndexColumn},
    {"fmd", kFirstDimensionColumn},
    {"smd", kSecondDimensionColumn},
    {"tmd", kThirdDimensionColumn},
    {"cvo", kCosmoVolumeColumn},
    {"ahy", kMeanFragmentSpreadColumn},
    {"xhy", kMaxFragmentSpreadColumn},
    {"pro", kRotatableBondPercentColumn},
    {"Property", kPropertyColumn},
    {"mas", kMolarMassColumn},
    {"miu", kDipoleColumn},
}};
// Then four columns whose headers are run numbers over zeros.
constexpr long kRunNumberColumns = 4;
constexpr long kSimilarityExtraColumns =
    kShapeMomentColumns + static_cast<long>(kSimilarityDescriptors.size()) + kRunNumberColumns;
static_assert(kSimilarityExtraColumns == 27);

// A value that has no finite number has no text in a file: it is written
// as an Empty cell, " 0".
Cell FiniteCell(const Cell& cell) {
    return cell.IsNumber() && !std::isfinite(cell.Number()) ? Cell() : cell;
}

std::string MomentHeader(long j) {
    return std::string(j < 10 ? "u0" : "u") + std::to_string(j);
}

}  // namespace

void SaveFragmentTables(Run& run) {
    const long k = run.FragmentCount;
    if (k <= 0) return;
    const long molecules = run.CalibrationCount + run.PredictionCount;

    for (long a = 1; a <= k; ++a) {
        const std::string label = run.FragmentPercents(LabelRow(molecules), a).Text();
        run.FragmentCounts(kColumnNameRow, a) = "n" + label;
        run.FragmentPercents(kColumnNameRow, a) = "p" + label;
    }
    for (long r = 1; r <= molecules; ++r) {
        const Cell& name = run.DescriptorTable(r, kMoleculeNameColumn);
        run.FragmentCounts(r, kMoleculeNameColumn) = name;
        run.FragmentPercents(r, kMoleculeNameColumn) = name;
    }

    SaveDesTableWithNote(
        run, {"nfr.des", DesColumns::All(k), DesRounding::kNone, false}, run.FragmentCounts,
        {"The program saved number of fragments for all identified", "molecular fragments."});
    SaveDesTableWithNote(
        run, {"vfr.des", DesColumns::All(k), DesRounding::kNone, true}, run.FragmentPercents,
        {"The program saved the mass percents of all identified", "molecular fragments."});
}

Ticket SaveSimilarityTable(Run& run) {
    const long k = run.FragmentCount;
    if (k <= 0) return nullptr;
    const long n = run.CalibrationCount;
    const long molecules = n + run.PredictionCount;

    // Formed for the write only; nothing keeps it.
    Table2<Cell> table("SIM.des", molecules, k + kSimilarityExtraColumns);
    for (long r = 0; r <= molecules; ++r)
        for (long c = 0; c <= k; ++c) table(r, c) = run.FragmentPercents(r, c);

    long c = k;
    for (long j = 1; j <= kShapeMomentColumns; ++j) {
        ++c;
        table(kColumnNameRow, c) = MomentHeader(j);
        for (long r = 1; r <= molecules; ++r)
            table(r, c) = FiniteCell(Cell(run.ShapeMomentTable(r, j)));
    }
    for (const SimilarityDescriptor& descriptor : kSimilarityDescriptors) {
        ++c;
        table(kColumnNameRow, c) = descriptor.header;
        if (descriptor.column == kPropertyColumn) {
            // The number the calibration molecule's token gives ("1.50"
            // is written " 1.5"); a prediction molecule has no property.
            for (long r = 1; r <= molecules; ++r)
                table(r, c) =
                    r <= n ? Cell(run.DescriptorTable(r, kPropertyColumn).Number()) : Cell(0);
        } else {
            for (long r = 1; r <= molecules; ++r)
                table(r, c) = FiniteCell(run.DescriptorTable(r, descriptor.column));
        }
    }
    const Cell runNumbers[kRunNumberColumns] = {
        Cell(static_cast<std::int32_t>(n)), Cell(static_cast<std::int32_t>(run.PredictionCount)),
        Cell(static_cast<std::int32_t>(k)), FiniteCell(Cell(run.MinFragmentEntropy))};
    for (const Cell& number : runNumbers) {
        ++c;
        table(kColumnNameRow, c) = number;
        for (long r = 1; r <= molecules; ++r) table(r, c) = Cell(0);
    }

    const DesWriteResult result =
        WriteDesTable(run, {"SIM.des", DesColumns::All(c), DesRounding::kNone, true}, table);
    AppendToReportOnceSaved(run, {result.save}, [result] {
        return result.Saved() ? std::vector<std::string>{} : NotSavedNoteLines(result);
    });
    return result.save;
}

}  // namespace talmiro
