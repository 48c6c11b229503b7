// The test program. Every test starts as the process did: each piece of process-wide state
// registered with engine::Globals is reset first, so no test sees what an earlier one set up,
// whatever the order or the selection of tests. The singletons are freed before the end.

#include <gtest/gtest.h>

#include "platform/engine/Globals.h"

namespace {

class FreshGlobals : public ::testing::EmptyTestEventListener {
    // Before a suite's SetUpTestSuite too, which would otherwise see what the test before it
    // left (a data folder of its own that it has removed since, say).
    void OnTestSuiteStart(const ::testing::TestSuite&) override {
        engine::Globals::Reset(engine::GlobalScope::Process);
    }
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
