#include "mopac/energy_orbitals.h"

#include <cmath>
#include <cstddef>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/number_rules.h"
#include "common/record_fields.h"
#include "common/run_state.h"
#include "mopac/output_sections.h"

namespace talmiro {

namespace {

constexpr long kDimensionColumns[] = {kFirstDimensionColumn, kSecondDimensionColumn,
                                      kThirdDimensionColumn};
// The four gaps, then their reciprocals in the same order.
constexpr long kGapColumns[] = {kHomoLumoGapColumn, kHomoMinus1LumoGapColumn,
                                kHomoLumoPlus1GapColumn, kHomoMinus1LumoPlus1GapColumn};
constexpr long kInverseGapColumns[] = {kInverseHomoLumoGapColumn, kInverseHomoMinus1LumoGapColumn,
                                       kInverseHomoLumoPlus1GapColumn,
                                       kInverseHomoMinus1LumoPlus1GapColumn};
// The frontier maxima in the order of FrontierIndexMax: C, N, O, each with
// s1, s2, s3.
constexpr long kFirstFrontierColumn = kCarbonMaxLumoIndexColumn;
static_assert(kOxygenMaxHomoLumoIndexColumn == kFirstFrontierColumn + 8);

// Keeps a gap off zero, as every gap column does.
constexpr double kGapShift = 0.0001;
// An element's running maximum that no completed group raised.
constexpr double kNoMaximum = 100.0;

bool IsSmallLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// The value as a descriptor when its denominator is not 0, else nothing.
void SetQuotient(Run& run, long column, double numerator, double denominator) {
    if (denominator == 0.0)
        ClearDescriptor(run, column);
    else
        SetDescriptor(run, column, numerator / denominator);
}

// The frontier indices of one completed group of four rows; each is 0 when
// its denominator is exactly 0.
void AddFrontierGroup(EnergyOrbitalValues& energy, const Table2<double>& block,
                      std::size_t element) {
    double homoSquares = 0.0, lumoSquares = 0.0, homoSum = 0.0, lumoSum = 0.0;
    for (long k = 1; k <= 4; ++k) {
        const double homo = block(k, kOrbitalHomo), lumo = block(k, kOrbitalLumo);
        homoSquares += homo * homo;
        lumoSquares += lumo * lumo;
        homoSum += homo;
        lumoSum += lumo;
    }
    auto guarded = [](double numerator, double denominator) {
        return denominator == 0.0 ? 0.0 : numerator / denominator;
    };
    const double s[3] = {guarded(lumoSquares, energy.LumoDenominator),
                         guarded(homoSquares, energy.HomoDenominator),
                         guarded(homoSum * lumoSum, energy.GapDenominator)};
    for (std::size_t i = 0; i < 3; ++i) {
        energy.FrontierIndexSum[element][i] += s[i];
        // A tie keeps the old maximum.
        if (s[i] > energy.FrontierIndexMax[element][i]) energy.FrontierIndexMax[element][i] = s[i];
    }
}

}  // namespace

// The three distance records after the "MOLECULAR DIMENSIONS" title and its
// column header; the distance is the record's last 9 characters:
//   H    13   Cl     1     4.88778
void ReadMolecularDimensions(Run& run, std::string_view record) {
    EnergyOrbitalValues& energy = run.Molecule.Energy;
    const long line = run.RecordCounter - run.RecMolecularDimensions - kFirstDimensionRowOffset;
    if (line < 0 || line >= kDimensionRows) return;
    const double dimension = LeadingNumberValue(LastRecordCharacters(record, 9)) + 1.0;
    double* const dimensions[] = {&energy.MolecularDimension1, &energy.MolecularDimension2,
                                  &energy.MolecularDimension3};
    *dimensions[line] = dimension;
    SetDescriptor(run, kDimensionColumns[line], Round4HalfUp(dimension));
    // The ratios and the shape index at the last distance.
    if (line != kDimensionRows - 1) return;

    const double d1 = energy.MolecularDimension1, d2 = energy.MolecularDimension2,
                 d3 = energy.MolecularDimension3;
    SetQuotient(run, kDimensionRatio32Column, d3, d2);
    SetQuotient(run, kDimensionRatio31Column, d3, d1);
    SetQuotient(run, kDimensionRatio21Column, d2, d1);
    if (d1 == 0.0 || d2 == 0.0) {
        energy.DimensionShapeIndex = 0.0;
        ClearDescriptor(run, kShapeIndexColumn);
        return;
    }
    const double a = d2 / d1, b = d3 / d1, c = d3 / d2;
    // Closeness to a rod (c = 1, a = b = 0), a disc (a = 1, b = c = 0) and a
    // sphere (a = b = c = 1); the cube keeps the sign of a negative value.
    auto closeness = [](double s) {
        const double g = 1.0 - std::sqrt(s / 3.0);
        return g * g * g;
    };
    const double g1 = closeness((c - 1) * (c - 1) + b * b + a * a);
    const double g2 = closeness(c * c + b * b + (a - 1) * (a - 1));
    const double g3 = closeness((c - 1) * (c - 1) + (b - 1) * (b - 1) + (a - 1) * (a - 1));
    const double sum = g1 + g2 + g3;
    if (sum == 0.0) {
        energy.DimensionShapeIndex = 0.0;
        ClearDescriptor(run, kShapeIndexColumn);
        return;
    }
    energy.DimensionShapeIndex = (g1 + 2.0 * g2 + 3.0 * g3) / sum;
    SetDescriptor(run, kShapeIndexColumn, Round4HalfUp(energy.DimensionShapeIndex));
}

// An optimisation cycle, with one or more heats:
//   CYCLE:     1 TIME:   0.004 TIME LEFT:  2.00D  GRAD.:    22.829 HEAT: -34.21562
// and the final heat, whose sign the window keeps by reading the whole token
// (-1035.01565 would start before character 33):
//   FINAL HEAT OF FORMATION =        -35.01565 KCAL/MOL =    -146.50549 KJ/MOL
void TrackHeatOfFormation(Run& run, std::string_view record) {
    EnergyOrbitalValues& energy = run.Molecule.Energy;
    auto take = [&energy](double heat) {
        if (heat < energy.MinHeatOfFormation) energy.MinHeatOfFormation = heat;
        energy.HeatOfFormationFound = true;
    };
    if (record.starts_with(kCycleKeyword)) {
        // Every "HEAT" that starts at character 6 to size - 5, in order.
        const long last = static_cast<long>(record.size()) - 5;
        for (std::size_t at = record.find("HEAT", 5); at != std::string_view::npos;
             at = record.find("HEAT", at + 1)) {
            const long p = static_cast<long>(at) + 1;
            if (p > last) break;
            take(RecordNumber(record, p + 5, p + 12));
        }
    }
    if (record.starts_with(kFinalHeatKeyword)) {
        take(RecordTokenNumber(record, 33, 40));
        SetDescriptor(run, kHeatOfFormationColumn, energy.MinHeatOfFormation);
    }
}

// The eigenvalue line of an eigenvector block, after its root and symmetry
// lines:
//   -10.535     0.966     3.638     3.960     4.281     5.161     5.478     5.553
// In the HOMO - 8 block the last value is E(HOMO - 1); in the HOMO block the
// first three are E(HOMO), E(LUMO) and E(LUMO + 1).
void ReadOrbitalEnergies(Run& run, std::string_view record) {
    EnergyOrbitalValues& energy = run.Molecule.Energy;
    const long r = run.RecordCounter;
    if (r == run.RecEigenHomoMinus8 + kEigenvalueRowOffset)
        energy.EHomoMinus1 = LeadingNumberValue(LastRecordCharacters(record, 8));
    if (r != run.RecEigenHomo + kEigenvalueRowOffset) return;

    energy.EHomo = RecordNumber(record, 1, 8);
    energy.ELumo = RecordNumber(record, 9, 16);
    energy.ELumoPlus1 = RecordNumber(record, 19, 26);
    energy.HomoDenominator = 1.0 - energy.EHomo;
    energy.LumoDenominator = energy.ELumo + 10.0;
    energy.GapDenominator = energy.ELumo - energy.EHomo + kGapShift;
    SetDescriptor(run, kOneMinusHomoEnergyColumn, energy.HomoDenominator);
    SetDescriptor(run, kLumoEnergyPlus10Column, energy.LumoDenominator);
    // The gaps LUMO - HOMO, LUMO - (HOMO - 1), (LUMO + 1) - HOMO and
    // (LUMO + 1) - (HOMO - 1), each with its reciprocal.
    const double gaps[] = {energy.GapDenominator, energy.ELumo - energy.EHomoMinus1 + kGapShift,
                           energy.ELumoPlus1 - energy.EHomo + kGapShift,
                           energy.ELumoPlus1 - energy.EHomoMinus1 + kGapShift};
    for (std::size_t i = 0; i < 4; ++i) {
        const double gap = gaps[i];
        SetDescriptor(run, kGapColumns[i], gap);
        SetQuotient(run, kInverseGapColumns[i], 1.0, gap);
    }
    SetDescriptor(run, kLumoPlus1EnergyColumn, energy.ELumoPlus1);
    SetDescriptor(run, kHomoMinus1EnergyColumn, energy.EHomoMinus1);
}

// An eigenvector row of the HOMO block: orbital, element symbol, atom number,
// then the coefficients of the roots HOMO, LUMO, ...:
//   Px  C    2    0.0111    0.7065    0.1097   -0.0731   -0.1067   -0.0404
//   x2  Cl   1    0.0014   -0.0222    0.0042    0.0025    0.0010    0.0007
// Only carbon, nitrogen and oxygen rows count, the whole symbol decides (Cl,
// Co, Na, Os are none of them), and the four s and p rows of one atom form
// its group: a change of atom drops a group that is not complete.
void ReadFrontierRow(Run& run, std::string_view record) {
    const std::string_view symbol = RecordCharacters(record, 5, 6);
    if (symbol.empty()) return;
    std::size_t element;
    switch (symbol[0]) {
        case 'C':
            element = kFrontierCarbon;
            break;
        case 'N':
            element = kFrontierNitrogen;
            break;
        case 'O':
            element = kFrontierOxygen;
            break;
        default:
            return;
    }
    if (symbol.size() == 2 && IsSmallLetter(symbol[1])) return;

    EnergyOrbitalValues& energy = run.Molecule.Energy;
    Table2<double>& block = run.Molecule.OrbitalBlock;
    const long atom = RecordAtomNumber(record, 7, 10);
    if (energy.FrontierRowCount > 0 && atom != energy.FrontierAtom) energy.FrontierRowCount = 0;
    energy.FrontierAtom = atom;
    const long k = ++energy.FrontierRowCount;
    block(k, kOrbitalHomo) = RecordNumber(record, 14, 19);
    block(k, kOrbitalLumo) = RecordNumber(record, 24, 29);
    if (k < 4) return;
    AddFrontierGroup(energy, block, element);
    energy.FrontierRowCount = 0;
}

// At the net-charge title, after the last eigenvector row: an element
// without a completed group gives 0, not -10000.
void WriteFrontierColumns(Run& run) {
    FrontierIndices& maxima = run.Molecule.Energy.FrontierIndexMax;
    long column = kFirstFrontierColumn;
    for (std::array<double, 3>& element : maxima) {
        for (double& maximum : element) {
            if (std::fabs(maximum) == kNoMaximum) maximum = 0.0;
            SetDescriptor(run, column++, 100.0 * maximum);
        }
    }
}

// The SUM line of the dipole table, the record after "HYBRID"; a component of
// -10 D or below would start before its window, so its whole token is read:
//   SUM            2.245     0.037     0.486     2.298
void ReadDipole(Run& run, std::string_view record) {
    SetDescriptor(run, kDipoleColumn, RecordTokenNumber(record, 45, 50));
    SetDescriptor(run, kDipoleXColumn, RecordTokenNumber(record, 15, 20));
    SetDescriptor(run, kDipoleYColumn, RecordTokenNumber(record, 25, 30));
    SetDescriptor(run, kDipoleZColumn, RecordTokenNumber(record, 35, 40));
}

}  // namespace talmiro
