/*
 * Scans kDescriptorColumnWriters in order and returns the writer of the first range whose
 * inclusive bounds contain the column.
 */
#include "common/descriptor_column_writers.h"

#include <algorithm>

namespace talmiro {

std::string_view DescriptorColumnWriter(long column) {
    const auto range = std::find_if(
        kDescriptorColumnWriters.begin(), kDescriptorColumnWriters.end(),
        [column](const DescriptorColumnRange& r) { return column >= r.first && column <= r.last; });
    return range == kDescriptorColumnWriters.end() ? std::string_view{} : range->writer;
}

}  // namespace talmiro
