/*
 * Indexes kDescriptorColumns directly, offset by kFirstWmDescriptorColumn, and takes the writer
 * from that entry.
 */
#include "common/descriptor_columns.h"

namespace talmiro {

const DescriptorColumn* DescriptorColumnEntry(long column) {
    // Out-of-range columns give null, so DescriptorColumnWriter returns an empty view.
    if (column < kFirstWmDescriptorColumn || column > kLastWmDescriptorColumn) return nullptr;
    return &kDescriptorColumns[static_cast<std::size_t>(column - kFirstWmDescriptorColumn)];
}

std::string_view DescriptorColumnWriter(long column) {
    const DescriptorColumn* entry = DescriptorColumnEntry(column);
    return entry == nullptr ? std::string_view{} : entry->writer;
}

}  // namespace talmiro
