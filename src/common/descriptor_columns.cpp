#include "common/descriptor_columns.h"

#include "common/run_state.h"

namespace talmiro {

const DescriptorColumn* DescriptorColumnEntry(long column) {
    if (column < 1 || column > kLastWmDescriptorColumn) return nullptr;
    return &kDescriptorColumns[static_cast<std::size_t>(column - 1)];
}

std::string_view DescriptorColumnWriter(long column) {
    const DescriptorColumn* entry = DescriptorColumnEntry(column);
    return entry == nullptr ? std::string_view{} : entry->writer;
}

}  // namespace talmiro
