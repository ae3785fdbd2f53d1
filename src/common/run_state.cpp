/*
 * Supplies a run's local time (a test's Clock, else the system's) and fills ChargeSetTable with
 * the water and octanol reference charges.
 */
#include "common/run_state.h"

#include <cstddef>
#include <ctime>

#include "common/utf8_text.h"

namespace talmiro {

LocalDateTime Run::Now() const {
    if (Clock) return Clock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections below.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void LoadReferenceChargeSets(Run& run) {
    run.ChargeSetTable.Dimension(kChargeSetLastRow, kChargeSetLastColumn);
    // These zeros end each set's list: water's stops after row 3, octanol's after row 19.
    run.ChargeSetTable.Fill(1, kChargeSetLastRow, 1, kChargeSetLastColumn, Cell(0));
    for (std::size_t i = 0; i < kWaterReferenceCharges.size(); ++i)
        run.ChargeSetTable(static_cast<long>(i) + 1, kWaterChargeSetColumn) =
            kWaterReferenceCharges[i];
    for (std::size_t i = 0; i < kOctanolReferenceCharges.size(); ++i)
        run.ChargeSetTable(static_cast<long>(i) + 1, kOctanolChargeSetColumn) =
            kOctanolReferenceCharges[i];
}

// For example, "caco2table.txt" gives "caco2".
std::string TablePrefix(const Run& run) {
    return LeadingCharacters(run.TableFileName, 5);
}

}  // namespace talmiro
