#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace talmiro::testing {

// Whether the file holds exactly `before`; else where it begins to differ,
// as the whole text of a table or a report would drown the failure.
inline ::testing::AssertionResult HoldsAsBefore(const std::filesystem::path& file,
                                                const std::string& before) {
    if (!std::filesystem::is_regular_file(file))
        return ::testing::AssertionFailure() << file.filename() << " leads to no regular file";
    const std::string now = ReadFile(file);
    if (now == before) return ::testing::AssertionSuccess();
    const auto differ = std::mismatch(now.begin(), now.end(), before.begin(), before.end());
    return ::testing::AssertionFailure()
           << file.filename() << " holds " << now.size() << " bytes, not the " << before.size()
           << " it held, from byte " << (differ.first - now.begin()) << " on";
}

}  // namespace talmiro::testing
