#include <gtest/gtest.h>

#include "JuceTestEnvironment.h"
#include "TestHome.h"
#include "VirtualDisplay.h"

int main (int argc, char** argv)
{
    // The processor reads and writes the user's preset folder under HOME.
    velmora::test::useFreshHome();
    velmora::test::nameWindowManagerAtoms();
    velmora::test::forgiveErrorsAboutVanishedWindows();

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new velmora::test::JuceTestEnvironment());
    return RUN_ALL_TESTS();
}
