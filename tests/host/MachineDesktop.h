#pragma once

#include <gtest/gtest.h>

#include "DesktopDialogs.h"

// The tests run as on a desktop that has zenity, kdialog or both, in a KDE
// session or another, when given --desktop-dialogs=zenity,kdialog and
// --kde-session: stand-ins for the machine's own programs then stand first
// on the PATH, waiting as the real ones do. No test may start them.
#if JUCE_LINUX
namespace velmora::host
{
    class MachineDesktop : public ::testing::Environment
    {
    public:
        // Nothing when the arguments ask for no dialog programs.
        static std::unique_ptr<MachineDesktop> fromArguments (int argc, char** argv);

        void TearDown() override;

    private:
        MachineDesktop (const juce::StringArray& programNames, FakeDesktop::Session session);

        std::unique_ptr<FakeDesktop> desktop;
    };
}
#endif
