#include "derived/parabolics.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/correlation.h"
#include "common/least_squares.h"
#include "common/run_state.h"
#include "common/utf8_text.h"

namespace talmiro {

namespace {

// What sets the two members of the family apart.
struct ParabolicMember {
    const char* caption;
    long firstCandidate;
    long lastCandidate;
    Table2<Cell> ComputationWindowState::*table;
    long lastTableColumn;
    bool (*skips)(double value);
    std::string (*nameOf)(const std::string& candidateName);
};

// A whole-molecule descriptor of exactly 0 in any molecule (Empty reads as
// 0) gets no parabolic.
bool WmSkips(double value) {
    return value == 0.0;
}

// A grid column with any value below 0.0001, a negative one included, gets
// no parabolic (Empty reads as 0).
bool GridSkips(double value) {
    return value < 0.0001;
}

// The three-letter name in capitals.  Only a..z move: 32 below a digit or a
// sign lies a control character, and a byte of a character of more than one
// byte is never among a..z.
std::string WmName(const std::string& candidateName) {
    std::string name = LeadingCharacters(candidateName, 3);
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - ('a' - 'A'));
    return name;
}

std::string GridName(const std::string& candidateName) {
    return candidateName + "p";
}

constexpr ParabolicMember kWmMember = {"Computation of the parabolics (WM descriptors)",
                                       kFirstWmCandidateColumn,
                                       kLastWmCandidateColumn,
                                       &ComputationWindowState::WmParabolicTable,
                                       kLastWmCandidateColumn,
                                       WmSkips,
                                       WmName};

constexpr ParabolicMember k3DMember = {"Computation of the parabolics (3D descriptors)",
                                       kFirstGridColumn,
                                       kLastGridColumn,
                                       &ComputationWindowState::ThreeDParabolicTable,
                                       626,
                                       GridSkips,
                                       GridName};

// With fewer than three distinct calibration values x*x is a linear
// function of x: the parabola is the line, and its r² would differ from the
// plain one only by round-off.
bool HasThreeDistinctValues(const std::vector<double>& x, long n) {
    if (n < 3) return false;
    const double first = x[1];
    long i = 2;
    while (i <= n && x[static_cast<std::size_t>(i)] == first) ++i;
    if (i > n) return false;
    const double second = x[static_cast<std::size_t>(i)];
    for (; i <= n; ++i) {
        const double v = x[static_cast<std::size_t>(i)];
        if (v != first && v != second) return true;
    }
    return false;
}

// An r² of 1 (a perfect fit) would make Quality divide by 0.
double CappedRSquared(double r2) {
    return r2 >= 1.0 ? 0.9999 : r2;
}

// The fit rewrites some 66000 cells per candidate at N = 3000, nearly all
// with the 0 they already hold: a cell that holds the very number keeps it.
void StoreNumber(Cell& cell, double value) {
    if (cell.GetKind() == Cell::Kind::Double &&
        std::bit_cast<std::uint64_t>(cell.Number()) == std::bit_cast<std::uint64_t>(value))
        return;
    cell = value;
}

// FitParabola on the values of DescriptorTable column CandidateColumn (x)
// and of the property (y), rows 1..N, read by the caller.
void FitParabolaOn(Run& run, const std::vector<double>& x, const std::vector<double>& y) {
    const long n = run.CalibrationCount;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n > 0 ? 3 * n : 0));
    for (long i = 1; i <= n; ++i) {
        const double v = x[static_cast<std::size_t>(i)];
        values.push_back(v);
        values.push_back(v * v);
        values.push_back(y[static_cast<std::size_t>(i)]);
    }
    LeastSquaresInput input;
    input.rowCount = n;
    input.predictorCount = 2;
    input.values = values;
    const LeastSquaresSolution fit = SolveNormalEquations(input);

    // Every cell of the rows the fit owns is rewritten; a value that
    // overflowed leaves its cell at 0, so no infinity reaches a table.
    bool failed = false;
    const auto put = [&failed](Cell& cell, double value) {
        if (std::isfinite(value)) {
            StoreNumber(cell, value);
        } else {
            StoreNumber(cell, 0.0);
            failed = true;
        }
    };
    constexpr long kLastDataColumn = 21;
    Table2<Cell>& data = run.ParabolaData;
    for (long i = 1; i <= n + 2; ++i) {
        // Both ends of the row checked, the cells between them are contiguous.
        (void)data(i, kLastDataColumn);
        Cell* row = &data(i, 0);
        for (long j = 0; j <= kLastDataColumn; ++j) {
            Cell& cell = row[j];
            if (i <= n && j >= 1 && j <= 3)
                put(cell, fit.Centred(i, j));
            else if (i == n + 1 && j <= 2)
                put(cell, fit.coefficients[static_cast<std::size_t>(j)]);
            else if (i == n + 2 && j >= 1 && j <= 3)
                put(cell, fit.means[static_cast<std::size_t>(j)]);
            else
                StoreNumber(cell, 0.0);
        }
    }
    Table2<Cell>& matrix = run.ParabolaMatrix;
    for (long a = 1; a <= 20; ++a)
        for (long b = 1; b <= 21; ++b) {
            Cell& cell = matrix(a, b);
            if (a <= 2 && b <= 3)
                put(cell, fit.Matrix(a, b));
            else
                StoreNumber(cell, 0.0);
        }

    run.ParabolaSquareDropped = fit.dropped[2] != 0;
    run.ParabolaFitFailed = failed;
}

void ComputeParabolics(Run& run, const ParabolicMember& member) {
    run.Progress->SetCaption(member.caption);

    const long n = run.CalibrationCount;
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const long lastColumn = member.lastTableColumn;
    Table2<Cell>& table = run.*member.table;
    table.Dimension(molecules, lastColumn);
    table.Fill(kColumnNameRow, kColumnNameRow, 1, lastColumn, Cell(kUnusedColumnMarker));
    table.Fill(1, molecules, 1, lastColumn, Cell(0));
    for (long i = 1; i <= molecules; ++i)
        table(i, kMoleculeNameColumn) = run.DescriptorTable(i, kMoleculeNameColumn);

    Table2<double>& pairs = run.PairTable;
    // Index i is molecule row i; index 0 unused.
    std::vector<double> property(static_cast<std::size_t>(molecules + 1), 0.0);
    pairs.Fill(1, kMaxMoleculeLines, kPairY, kPairY, 0.0);
    for (long i = 1; i <= n; ++i) {
        property[static_cast<std::size_t>(i)] = run.DescriptorTable(i, kPropertyColumn).Number();
        pairs(i, kPairY) = property[static_cast<std::size_t>(i)];
    }

    run.ParabolicCount = 0;

    const auto quality = [&run](double r2) { return (1.0 - run.MinRSquared) / (1.0 - r2); };
    std::vector<double> x(static_cast<std::size_t>(molecules + 1), 0.0);
    std::vector<double> parabola(static_cast<std::size_t>(molecules + 1), 0.0);

    for (long c = member.firstCandidate; c <= member.lastCandidate; ++c) {
        run.CandidateColumn = c;

        bool skipped = false;
        for (long i = 1; i <= molecules; ++i) {
            const double value = run.DescriptorTable(i, c).Number();
            if (member.skips(value)) {
                skipped = true;
                break;
            }
            x[static_cast<std::size_t>(i)] = value;
        }
        if (skipped) continue;

        pairs.Fill(1, kMaxMoleculeLines, kPairX, kPairX, 0.0);
        for (long i = 1; i <= n; ++i) pairs(i, kPairX) = x[static_cast<std::size_t>(i)];
        ComputeCorrelation(run);
        const double r2Plain = CappedRSquared(run.CorrelationR2);

        FitParabolaOn(run, x, property);
        if (run.ParabolaFitFailed || run.ParabolaSquareDropped || !HasThreeDistinctValues(x, n))
            continue;
        const double b0 = run.ParabolaData(n + 1, 0).Number();
        const double b1 = run.ParabolaData(n + 1, 1).Number();
        const double b2 = run.ParabolaData(n + 1, 2).Number();
        bool finite = true;
        for (long i = 1; i <= molecules; ++i) {
            const double v = x[static_cast<std::size_t>(i)];
            const double value = b0 + b1 * v + b2 * v * v;
            finite = finite && std::isfinite(value);
            parabola[static_cast<std::size_t>(i)] = value;
        }
        if (!finite) continue;

        pairs.Fill(1, kMaxMoleculeLines, kPairX, kPairX, 0.0);
        for (long i = 1; i <= n; ++i) pairs(i, kPairX) = parabola[static_cast<std::size_t>(i)];
        ComputeCorrelation(run);
        const double r2Parabola = CappedRSquared(run.CorrelationR2);

        if (!(r2Parabola * r2Plain > 0.0 && quality(r2Parabola) > quality(r2Plain))) continue;

        const long k = ++run.ParabolicCount;
        table(kColumnNameRow, k) = member.nameOf(run.DescriptorTable(kColumnNameRow, c).Text());
        for (long i = 1; i <= molecules; ++i) table(i, k) = parabola[static_cast<std::size_t>(i)];
    }
}

}  // namespace

void FitParabola(Run& run) {
    const long n = run.CalibrationCount;
    std::vector<double> x(static_cast<std::size_t>(n > 0 ? n + 1 : 1), 0.0);
    std::vector<double> y(x.size(), 0.0);
    for (long i = 1; i <= n; ++i) {
        x[static_cast<std::size_t>(i)] = run.DescriptorTable(i, run.CandidateColumn).Number();
        y[static_cast<std::size_t>(i)] = run.DescriptorTable(i, kPropertyColumn).Number();
    }
    FitParabolaOn(run, x, y);
}

void ComputeWmParabolics(Run& run) {
    if (run.OptWmParabolics == 0) return;
    ComputeParabolics(run, kWmMember);
}

void Compute3DParabolics(Run& run) {
    if (run.Opt3DParabolics == 0) return;
    ComputeParabolics(run, k3DMember);
}

}  // namespace talmiro
