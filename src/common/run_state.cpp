#include "common/run_state.h"

#include <ctime>

namespace talmiro {

LocalDateTime Run::Now() const {
    if (Clock) return Clock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string TablePrefix(const Run& run) {
    return run.TableFileName.substr(0, 5);
}

}  // namespace talmiro
