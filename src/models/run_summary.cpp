/*
 * Builds the run summary as one report block: the molecule counts, the chosen options, the
 * fragment count and, when any fragment is significant, a table of the ranked fragment columns.
 * Each table row shows a fragment's correlation and one-predictor F, read from FragmentPercents.
 * The Run is only read. RankFragmentsAndReport calls this before it widens FragmentCount to every
 * fragment column, so here FragmentCount still counts the significant fragments only.
 */
#include "models/run_summary.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/utf8_text.h"
#include "models/fragment_ranking.h"
#include "models/report_text.h"

namespace talmiro {

namespace {

const std::string kSummaryRule(99, '-');
constexpr std::size_t kLabelField = 30;
constexpr std::size_t kSpecimenField = 30;
constexpr std::size_t kSpecimenCountedLength = 20;

using Lines = std::vector<std::string>;

void AppendOptionLines(Run& run, Lines& lines) {
    lines.push_back("     In this analysis your options were");
    lines.push_back("");
    lines.push_back(run.OptWmParabolics == 1
                        ? "        - computation of the parabolics (WM descriptors)"
                        : "        - without computation of the parabolics (WM descriptors)");
    lines.push_back("");
    lines.push_back(
        run.OptWmSumsProducts == 1
            ? "        - computation of the sums and products (WM descriptors)"
            : "        - without computation of the sums and products (WM descriptors)");
    lines.push_back("");

    // The 3D lines stop early in two ways: with the option off, one line is written; with it on
    // but Run3DStage unset, a note is written instead of the sums, parabolics, pilot and probe
    // lines.
    if (run.Opt3D != 1) {
        lines.push_back("        - without computation of the 3D descriptors");
        lines.push_back("");
        return;
    }
    lines.push_back("        - computation of the 3D descriptors");
    lines.push_back("          number of overlaped heavy atoms is " +
                    FixedNumberText(run.OverlappedAtomCount));
    lines.push_back("");
    if (!run.Run3DStage) {
        lines.push_back("     The 3D descriptors are not computed and saved.");
        lines.push_back("");
        return;
    }
    lines.push_back(run.Opt3DSumsProducts == 1
                        ? "        - computation of the sums (3D descriptors)"
                        : "        - without computation of the sums (3D descriptors)");
    lines.push_back("");
    lines.push_back(run.Opt3DParabolics == 1
                        ? "        - computation of the parabolics (3D descriptors)"
                        : "        - without computation of the parabolics (3D descriptors)");
    lines.push_back("");
    lines.push_back("");
    lines.push_back("     Pilot - molecule : " + run.PilotMolecule);
    // The distance is rounded half up to four decimals before it is printed.
    lines.push_back("     Probe atom distance: " +
                    FixedNumberText(Round4HalfUp(run.ProbeAtomDistance.Number())) + " angstroms");
    lines.push_back("");
}

// The F of a one-predictor fit from the stored r²; an r² that rounds to 1
// has no finite F.
std::string SingleFisherFText(long calibrationCount, long storedRSquared) {
    // r² is held in ten-thousandths, so 10000 means r² = 1 and a division by zero.
    if (storedRSquared >= 10000) return "undefined";
    const double rSquared = static_cast<double>(storedRSquared) * 0.0001;
    // With N = 20 and a stored 8100, r² = 0.81 and F = 19 · 0.81 / 0.19 = 81.
    const double f = static_cast<double>(calibrationCount - 1) * rSquared / (1.0 - rSquared);
    if (!std::isfinite(f)) return "undefined";
    return LocaleNumberText(Round2HalfUp(f));
}

// The ranking keeps r and r² as whole ten-thousandths.
long StoredWhole(const Cell& cell) {
    // Rounding comes first so that WholeNumber gets a whole value. A cell it cannot turn into a
    // long reads as 0.
    return WholeNumber<long>(std::round(cell.Number())).value_or(0);
}

std::string FragmentLine(Run& run, long column) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const Table2<Cell>& percents = run.FragmentPercents;
    // The rows holding a column's label, specimen, r and r² are placed by the molecule count.
    const std::string specimen = percents(FragmentSpecimenRow(molecules), column).Text();
    const long storedR = StoredWhole(percents(FragmentRRow(molecules), column));
    const long storedRSquared = StoredWhole(percents(FragmentRSquaredRow(molecules), column));

    std::string line = "       ";
    line += PadToField(percents(FragmentLabelRow(molecules), column).Text(), kLabelField);
    line += specimen;
    // The field is counted in characters, so a name with letters of more
    // than one byte keeps the columns after it in line.
    line.append(kSpecimenField - std::min(CharacterCount(specimen), kSpecimenCountedLength), ' ');
    // Back from ten-thousandths: a stored −4321 prints as −0.4321.
    line += LocaleNumberText(static_cast<double>(storedR) * 0.0001);
    // The gap is fixed, so the F column aligns only when the r texts have equal length.
    line.append(26, ' ');
    line += SingleFisherFText(run.CalibrationCount, storedRSquared);
    return line;
}

void AppendSignificantFragmentTable(Run& run, Lines& lines) {
    lines.push_back("");
    lines.push_back("             In presence of the chemical and statistical outliers");
    lines.push_back("                    regardless of diversity and similarity");
    lines.push_back("                   THE MOST SIGNIFICANT MOLECULAR FRAGMENTS");
    lines.push_back("          by correlation of the 'mass percents' and 'Property values'");
    lines.push_back("                                   are");
    lines.push_back("");
    lines.push_back(
        "       Fragment                 Specimen                 Correlation                  "
        "Fisher function F");
    // Columns 1..FragmentCount are the ranked ones, best first, in the order
    // RankSignificantFragments left them.
    for (long c = 1; c <= run.FragmentCount; ++c) lines.push_back(FragmentLine(run, c));
    lines.push_back("");
    lines.push_back(
        "        Correlation sign + means 'large mass percent of this fragment increase the "
        "Property value'.");
    lines.push_back(
        "        Correlation sign - means 'large mass percent of this fragment decrease the "
        "Property value'.");
    lines.push_back("");
}

}  // namespace

void WriteRunSummary(Run& run) {
    Lines lines;
    lines.push_back("");
    lines.push_back("     Number of molecules in calibration set: " +
                    FixedNumberText(run.CalibrationCount));
    lines.push_back("     Number of molecules in prediction set: " +
                    FixedNumberText(run.PredictionCount));
    lines.push_back("");
    AppendOptionLines(run, lines);
    lines.push_back(kSummaryRule);
    lines.push_back("");
    // When the column count has reached its limit, the exact number is not printed and a fixed
    // text stands in its place.
    lines.push_back(run.FragmentColumnCount == kMaxFragmentColumns
                        ? "       The molecules in analyzed database include over 500 molecular "
                          "fragments."
                        : "       The molecules in analyzed database include " +
                              LocaleNumberText(run.FragmentColumnCount) + " molecular fragments.");
    lines.push_back("       There are " + LocaleNumberText(run.FragmentCount) +
                    " significant molecular fragments.");
    // With no significant fragment, only the count line is written, between the two rules.
    if (run.FragmentCount > 0) AppendSignificantFragmentTable(run, lines);
    lines.push_back(kSummaryRule);
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(run, lines));
}

}  // namespace talmiro
