#include "common/table.h"

namespace talmiro {

// "T(4; 2) lies outside its bounds (0..3; 0..275)": the message becomes a
// line of the report's internal error block, and a comma there would end
// the line in the results list.
void ThrowOutOfBounds(const char* table, long row, long column, long lastRow, long lastColumn) {
    std::string message = std::string(table) + "(" + std::to_string(row);
    if (column >= 0 || lastColumn >= 0) message += "; " + std::to_string(column);
    message += ") lies outside its bounds (0.." + std::to_string(lastRow);
    if (lastColumn >= 0 || column >= 0) message += "; 0.." + std::to_string(lastColumn);
    message += ")";
    throw InternalError(message);
}

}  // namespace talmiro
