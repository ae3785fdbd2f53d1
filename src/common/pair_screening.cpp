#include "common/pair_screening.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/correlation.h"
#include "common/descriptor_files.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

const Cell kUnusedColumn{kUnusedColumnMarker};
const Cell kZero{0.0};

// x[i] = a[i] + b[i] or a[i] * b[i] for i < count.
void CombineValues(PairOperation operation, const double* a, const double* b, long count,
                   double* x) {
    if (operation == PairOperation::kSum) {
        for (long i = 0; i < count; ++i) x[i] = a[i] + b[i];
    } else {
        for (long i = 0; i < count; ++i) x[i] = a[i] * b[i];
    }
}

bool AllFinite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The kept columns and the chunk files of one pass.  A kept column's name
// goes to row 0 of the scratch table; its values are held apart, column
// after column, and written from there: the scratch table is stored row by
// row, and millions of values would pass through it twice (once in, once
// cleared) with a new page touched per cell.  A full chunk is formed and
// written by other threads while the pass goes on; its note follows in the
// report in chunk order.
class ChunkedColumns {
public:
    ChunkedColumns(Run& run, Table2<Cell>& combined, const PairPassSpec& pass,
                   BackgroundDesFiles& files)
        : run_(run), combined_(combined), pass_(pass), files_(files) {}

    long KeptColumnCount() const { return kept_; }
    long Files() const { return chunkNumber_; }

    // Takes the next column for a kept pair: its name in row 0, its values
    // (rows 1..N+M) after those of the columns before it.
    void Keep(const std::string& name, const std::vector<double>& values) {
        ++kept_;
        combined_(kColumnNameRow, kept_) = name;
        if (values_.capacity() == 0)
            values_.reserve(static_cast<std::size_t>(kChunkColumnLimit) * values.size());
        values_.insert(values_.end(), values.begin(), values.end());
    }

    // Starts the next numbered file, then empties the table.
    void ChunkFlush() {
        ++chunkNumber_;
        Run& run = run_;
        files_.StartColumns(pass_.infix + std::to_string(chunkNumber_) + ".des", combined_,
                            kChunkColumnLimit, std::move(values_), true,
                            [&run, message = pass_.noteMessage](const DesWriteResult& result) {
                                NoteOnceSaved(run, result, {message});
                            });
        // Only the names were written into the table.
        if (kept_ > 0) combined_.Fill(kColumnNameRow, kColumnNameRow, 1, kept_, kUnusedColumn);
        values_ = files_.TakeSpareValues();
        kept_ = 0;
    }

private:
    Run& run_;
    Table2<Cell>& combined_;
    const PairPassSpec& pass_;
    long kept_ = 0;               // KeptColumnCount
    long chunkNumber_ = 0;        // files of this pass so far
    std::vector<double> values_;  // rows 1..N+M of kept columns 1..kept_, in turn
    BackgroundDesFiles& files_;
};

// The r of every pair of qualifying columns, worked out for a group of
// outer columns at a time and then taken pair by pair in the pass's order.
// One pair at a time, a pass waits on memory and on the chain of each sum:
// a group reads each partner column once for all its outer columns, and
// kBatch pairs are correlated side by side.  A group takes milliseconds,
// so the window still repaints as the pairs are taken.
class GroupedCorrelations {
public:
    static constexpr long kGroup = 8;
    static constexpr int kBatch = FixedYCorrelation::kBatch;

    GroupedCorrelations(const PairColumns& columns, PairOperation operation,
                        const FixedYCorrelation& correlation)
        : columns_(columns), operation_(operation), correlation_(correlation) {
        for (long c = columns.First(); c <= columns.Last(); ++c)
            if (columns.Qualifies(c)) qualifying_.push_back(c);
        const std::size_t q = qualifying_.size();
        r_.resize(static_cast<std::size_t>(kGroup) * q);
        batch_.resize(static_cast<std::size_t>(correlation.Count() > 0 ? correlation.Count() : 0) *
                      kBatch);
    }

    // The qualifying columns in ascending order.
    const std::vector<long>& Qualifying() const { return qualifying_; }

    // r of the qualifying columns at positions p < t.
    double R(long p, long t) {
        if (p < groupStart_ || p >= groupStart_ + kGroup) ComputeGroup(p);
        return r_[static_cast<std::size_t>((p - groupStart_) * Count() + t)];
    }

private:
    long Count() const { return static_cast<long>(qualifying_.size()); }
    const double* Column(long position) const {
        return columns_.Values(qualifying_[static_cast<std::size_t>(position)]);
    }

    void ComputeGroup(long first) {
        groupStart_ = first;
        const long q = Count();
        const long n = correlation_.Count();
        for (long s = first + 1; s < q; s += kBatch) {
            const long count = std::min<long>(kBatch, q - s);
            for (long p = first; p < first + kGroup && p < s + count - 1; ++p) {
                // Lanes of partners at or before p are worked out and
                // dropped: a whole batch costs no more than part of one.
                // A short batch repeats its first partner in the lanes left.
                const double* a = Column(p);
                const double* b[kBatch];
                for (long j = 0; j < kBatch; ++j) b[j] = Column(j < count ? s + j : s);
                double* row = batch_.data();
                if (operation_ == PairOperation::kSum) {
                    for (long i = 0; i < n; ++i, row += kBatch)
                        for (int j = 0; j < kBatch; ++j) row[j] = a[i] + b[j][i];
                } else {
                    for (long i = 0; i < n; ++i, row += kBatch)
                        for (int j = 0; j < kBatch; ++j) row[j] = a[i] * b[j][i];
                }
                double r[kBatch];
                correlation_.RBatch(batch_.data(), r);
                for (long j = 0; j < count; ++j)
                    r_[static_cast<std::size_t>((p - first) * q + s + j)] = r[j];
            }
        }
    }

    const PairColumns& columns_;
    PairOperation operation_;
    const FixedYCorrelation& correlation_;
    std::vector<long> qualifying_;
    long groupStart_ = -kGroup - 1;
    std::vector<double> r_;      // r_[(p - groupStart_) * q + t]
    std::vector<double> batch_;  // rows of kBatch candidates
};

}  // namespace

void ResetCombinedTable(Run& run, Table2<Cell>& combined, const Table2<Cell>& names) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    // At 3000 molecules each of the two takes a few tens of milliseconds:
    // the window gets control after each.
    if (combined.LastRow() != molecules + 1 || combined.LastColumn() != kChunkColumnLimit) {
        combined.Dimension(molecules + 1, kChunkColumnLimit);
        run.HandOverToWindow();
    }
    ClearCombinedColumns(combined, kChunkColumnLimit);
    run.HandOverToWindow();
    for (long r = 1; r <= molecules; ++r) combined(r, kMoleculeNameColumn) = names(r, 0);

    Table2<double>& pairs = run.PairTable;
    pairs.Fill(1, kMaxMoleculeLines, kPairX, kPairY, 0.0);
    for (long r = 1; r <= run.CalibrationCount; ++r)
        pairs(r, kPairY) = run.DescriptorTable(r, kPropertyColumn).Number();
}

void ClearCombinedColumns(Table2<Cell>& combined, long count) {
    if (count < 1) return;
    combined.Fill(kColumnNameRow, kColumnNameRow, 1, count, kUnusedColumn);
    combined.Fill(1, combined.LastRow(), 1, count, kZero);
}

bool HasCalibrationValueAboveMilli(const double* values, long calibrationCount, long) {
    for (long i = 0; i < calibrationCount; ++i)
        if (std::fabs(values[i]) > 0.001) return true;
    return false;
}

bool HasEveryValueAtLeastTenThousandth(const double* values, long, long moleculeCount) {
    for (long i = 0; i < moleculeCount; ++i)
        if (!(values[i] >= 0.0001)) return false;
    return true;
}

PairColumns::PairColumns(const Run& run, const Table2<Cell>& source, long first, long last,
                         ColumnQualifier qualifies)
    : first_(first),
      last_(last < first ? first - 1 : last),
      molecules_(run.CalibrationCount + run.PredictionCount) {
    const long count = last_ - first_ + 1;
    const std::size_t rows = static_cast<std::size_t>(molecules_);
    values_.resize(static_cast<std::size_t>(count) * rows);
    qualifies_.resize(static_cast<std::size_t>(count));
    names_.resize(static_cast<std::size_t>(count));
    for (long c = first_; c <= last_; ++c) {
        const std::size_t index = Index(c);
        double* column = values_.data() + index * rows;
        for (long r = 1; r <= molecules_; ++r) column[r - 1] = source(r, c).Number();
        names_[index] = source(kColumnNameRow, c).Text();
        qualifies_[index] = qualifies(column, run.CalibrationCount, molecules_) ? 1 : 0;
    }
}

std::size_t PairColumns::Index(long c) const {
    if (c < first_ || c > last_) ThrowOutOfBounds("PairColumns", -1, c, -1, last_);
    return static_cast<std::size_t>(c - first_);
}

const double* PairColumns::Values(long c) const {
    return values_.data() + Index(c) * static_cast<std::size_t>(molecules_);
}

bool PairColumns::Qualifies(long c) const {
    return qualifies_[Index(c)] != 0;
}

const std::string& PairColumns::Name(long c) const {
    return names_[Index(c)];
}

PairPassResult PairPass(Run& run, Table2<Cell>& combined, const PairColumns& columns,
                        const PairPassSpec& pass) {
    BackgroundDesFiles files(run);
    const PairPassResult result = PairPass(run, combined, columns, pass, files);
    files.Finish();
    return result;
}

PairPassResult PairPass(Run& run, Table2<Cell>& combined, const PairColumns& columns,
                        const PairPassSpec& pass, BackgroundDesFiles& files) {
    const long n = run.CalibrationCount;
    const long molecules = columns.MoleculeCount();
    const char sign = pass.operation == PairOperation::kSum ? '+' : '*';

    // The property side of every correlation of the pass, taken once.
    std::vector<double> property(static_cast<std::size_t>(n > 0 ? n : 0));
    for (long r = 1; r <= n; ++r)
        property[static_cast<std::size_t>(r - 1)] = run.PairTable(r, kPairY);
    const FixedYCorrelation correlation(property.data(), n);
    GroupedCorrelations correlations(columns, pass.operation, correlation);
    const std::vector<long>& qualifying = correlations.Qualifying();
    const long q = static_cast<long>(qualifying.size());

    std::vector<double> keptValues(static_cast<std::size_t>(molecules));
    ChunkedColumns chunks(run, combined, pass, files);
    PairPassResult result;
    long lastF = 0, lastL = 0;

    // p: the position of f among the qualifying columns; t: that of l.
    long p = 0;
    for (long f = columns.First(); f < columns.Last(); ++f) {
        if (columns.Qualifies(f)) {
            const double* a = columns.Values(f);
            for (long t = p + 1; t < q; ++t) {
                const long l = qualifying[static_cast<std::size_t>(t)];
                const double r = correlations.R(p, t);
                run.DoEvents();
                ++result.pairs;
                lastF = f;
                lastL = l;
                if (r * r >= run.MinRSquared) {
                    CombineValues(pass.operation, a, columns.Values(l), molecules,
                                  keptValues.data());
                    // A value beyond the double range has no place in a file.
                    if (AllFinite(keptValues)) {
                        chunks.Keep(pass.name ? pass.name(f, l, sign)
                                              : columns.Name(f) + sign + columns.Name(l),
                                    keptValues);
                        ++result.keptColumns;
                    }
                }
                if (chunks.KeptColumnCount() == kChunkColumnLimit) chunks.ChunkFlush();
            }
            ++p;
        }
        run.Progress->SetCaption(pass.captionLead + (pass.progress ? pass.progress(f) : ""));
    }
    chunks.ChunkFlush();
    result.files = chunks.Files();

    // PairTable and the correlation results as the last pair left them.
    if (result.pairs > 0) {
        std::vector<double> last(property.size());
        CombineValues(pass.operation, columns.Values(lastF), columns.Values(lastL), n, last.data());
        for (long r = 1; r <= n; ++r)
            run.PairTable(r, kPairX) = last[static_cast<std::size_t>(r - 1)];
        CorrelatePairTable(run);
    }
    return result;
}

}  // namespace talmiro
