/*
 * Checks that AppendCrLfLine ends each appended line with CR LF, after the file's earlier text.
 */
#include "common/text_files.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace talmiro {
namespace {

TEST(TextFiles, LinesAreAppendedWithCrLf) {
    testing::TempDir dir;
    EXPECT_TRUE(AppendCrLfLine(dir / "x.des", "newmol"));
    EXPECT_TRUE(AppendCrLfLine(dir / "x.des", "1.5\t2\t"));
    EXPECT_EQ(testing::ReadFile(dir / "x.des"), "newmol\r\n1.5\t2\t\r\n");
    // A missing folder is not created, and the append reports false.
    EXPECT_FALSE(AppendCrLfLine(dir / "missing" / "x.des", "newmol"));
}

}  // namespace
}  // namespace talmiro
