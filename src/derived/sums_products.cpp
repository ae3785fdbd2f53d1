#include "derived/sums_products.h"

#include <cmath>
#include <functional>
#include <string>

#include "common/descriptor_files.h"
#include "common/run_state.h"
#include "derived/molar_refractivities.h"

namespace talmiro {

namespace {

// The progress number after outer column f of the whole-molecule and
// fragment members, floor(146.5 f + 0.5): 146.5 units a column, so the 200
// outer columns of the whole-molecule member end at 29300.
long ScaledProgress(long f) {
    return static_cast<long>(std::floor(146.5 * static_cast<double>(f) + 0.5));
}

// The sums pass, then the products pass, of one member; the last chunk
// files of each are written while the next pass screens, and all are
// written and noted when files.Finish() is called.
void SumsThenProducts(Run& run, BackgroundDesFiles& files, Table2<Cell>& combined,
                      const PairColumns& columns, const std::string& what,
                      const std::string& sumsInfix, const std::string& productsInfix,
                      const std::function<std::string(long)>& progress,
                      const std::function<std::string(long, long, char)>& name = nullptr) {
    const PairPassSpec passes[] = {
        {PairOperation::kSum, sumsInfix, "Computation of the sums (" + what + ")       ",
         "The program saved the values of sums (" + what + ").", name, progress},
        {PairOperation::kProduct, productsInfix,
         "Computation of the products (" + what + ")       ",
         "The program saved the values of products (" + what + ").", name, progress},
    };
    for (const PairPassSpec& pass : passes) PairPass(run, combined, columns, pass, files);
}

}  // namespace

void CombineWmDescriptors(Run& run) {
    // The extension prepares the scratch table itself when it has a table
    // to extend, so a run without one and without this option sets up
    // nothing.
    ExtendMolarRefractivities(run);
    if (run.OptWmSumsProducts != 1) return;
    ResetCombinedTable(run, run.CombinedTable, run.DescriptorTable);
    const PairColumns columns(run, run.DescriptorTable, kFirstWmCandidateColumn,
                              kLastWmCandidateColumn, HasCalibrationValueAboveMilli);
    BackgroundDesFiles files(run);
    SumsThenProducts(run, files, run.CombinedTable, columns, "WM descriptors", "sw", "pw",
                     [](long f) { return std::to_string(ScaledProgress(f)) + " / 29300"; });
    files.Finish();
}

void Combine3DDescriptors(Run& run) {
    if (run.Opt3DSumsProducts != 1) return;
    // The 3-D member's own scratch, which nothing reads after it.
    Table2<Cell> combined("CombinedTable3D");
    ResetCombinedTable(run, combined, run.DescriptorTable);
    const PairColumns columns(run, run.DescriptorTable, kFirstGridColumn, kLastGridColumn,
                              HasEveryValueAtLeastTenThousandth);
    BackgroundDesFiles files(run);
    SumsThenProducts(run, files, combined, columns, "3D descriptors", "sg", "pg", [](long f) {
        return std::to_string(313 * (f - (kFirstGridColumn - 1))) + " / 195312";
    });
    files.Finish();
}

void CombineFragmentDescriptors(Run& run) {
    const long k = run.FragmentCount;
    if (k <= 0) return;
    // The set-up runs whatever the option says.
    const long total = ScaledProgress(k - 1);
    ResetCombinedTable(run, run.CombinedTable, run.DescriptorTable);
    if (run.OptWmSumsProducts != 1) return;

    const auto progress = [total](long f) {
        return std::to_string(ScaledProgress(f)) + " / " + std::to_string(total);
    };
    // Fragment labels can be long: a kept column is named by the numbers of
    // its two ranked columns, "(3+17)n", at most 10 characters.
    const auto namedBy = [](char table) {
        return [table](long f, long l, char sign) {
            return "(" + std::to_string(f) + sign + std::to_string(l) + ")" + table;
        };
    };
    BackgroundDesFiles files(run);
    {
        const PairColumns counts(run, run.FragmentCounts, 1, k, HasCalibrationValueAboveMilli);
        SumsThenProducts(run, files, run.CombinedTable, counts, "number of fragments", "sn", "pn",
                         progress, namedBy('n'));
    }
    const PairColumns percents(run, run.FragmentPercents, 1, k, HasCalibrationValueAboveMilli);
    SumsThenProducts(run, files, run.CombinedTable, percents, "percent of fragments", "sp", "pp",
                     progress, namedBy('p'));
    files.Finish();
}

}  // namespace talmiro
