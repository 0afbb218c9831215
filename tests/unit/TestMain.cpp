#include <gtest/gtest.h>

#include "ChildProcesses.h"
#include "JuceTestEnvironment.h"
#include "TestHome.h"

int main (int argc, char** argv)
{
    // A child started by a test works in its parent's user folder.
    if (const auto code = velmora::test::runChildRoleIfAsked (argc, argv))
        return *code;

    // The processor reads and writes the user's preset folder:
    // never let a test run reach the real one.
    velmora::test::useFreshHome();

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new velmora::test::FreshHomeForEachTest());
    ::testing::AddGlobalTestEnvironment (new velmora::test::JuceTestEnvironment());
    return RUN_ALL_TESTS();
}
