#pragma once

#include <string>
#include <vector>

class QPrinter;

namespace talmiro {

struct PrintOutcome {
    bool printed = false;  // false when the printer could not be started or failed
    int pages = 0;
    int lines = 0;
};

// Prints every item as one line, top to bottom, starting a new page when
// the next line would not fit, and ends the printer document.
PrintOutcome PrintReportItems(QPrinter& printer, const std::vector<std::string>& items);

}  // namespace talmiro
