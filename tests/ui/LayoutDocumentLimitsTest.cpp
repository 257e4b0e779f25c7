/*
 * Checks IsAcceptableLayoutSize at both ends of its range, running one parameterised test per
 * size.
 */
#include "LayoutDocumentLimits.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    std::size_t size;
    bool acceptable;
};

class LayoutDocumentSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LayoutDocumentSizeTest, AcceptsOneByteUpToFourMebibytes) {
    EXPECT_EQ(GetParam().acceptable, IsAcceptableLayoutSize(GetParam().size)) << GetParam().size;
}

// The limit is 4 * 1024 * 1024 = 4194304 bytes and is itself accepted; the cast of -1 gives the
// largest std::size_t.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutDocumentSizeTest,
                         ::testing::Values(SizeCase{0, false}, SizeCase{1, true}, SizeCase{971, true},
                                           SizeCase{4194303, true}, SizeCase{4194304, true},
                                           SizeCase{4194305, false}, SizeCase{static_cast<std::size_t>(-1), false}));

}  // namespace
