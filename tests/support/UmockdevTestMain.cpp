// main() of the test binaries that run under a umockdev test bed.
#include "UmockdevPreload.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    zrv::testing::EnsureUmockdevPreload(argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
