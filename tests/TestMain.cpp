// The test program. Every test starts as the process did: each piece of process-wide state
// registered with engine::Globals is reset first, so no test sees what an earlier one set up,
// whatever the order or the selection of tests. The singletons are freed before the end.

#include <gtest/gtest.h>

#include "platform/engine/Globals.h"

namespace {

class FreshGlobals : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Globals::Reset(engine::GlobalScope::Process);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
    const int result = RUN_ALL_TESTS();
    engine::Globals::Release();
    return result;
}
