#include "MachineDesktop.h"

#if JUCE_LINUX
namespace velmora::host
{
    std::unique_ptr<MachineDesktop> MachineDesktop::fromArguments (int argc, char** argv)
    {
        juce::StringArray programs;
        auto session = FakeDesktop::Session::other;
        for (int i = 1; i < argc; ++i)
        {
            const juce::String argument (argv[i]);
            if (argument.startsWith ("--desktop-dialogs="))
                programs.addTokens (argument.fromFirstOccurrenceOf ("=", false, false), ",", {});
            else if (argument == "--kde-session")
                session = FakeDesktop::Session::kde;
        }
        // Empty tokens from a bare "--desktop-dialogs=" or stray commas are dropped, so they never
        // count as programs; repeated flags add up.
        programs.removeEmptyStrings();

        if (programs.isEmpty())
            return {};
        return std::unique_ptr<MachineDesktop> (new MachineDesktop (programs, session));
    }

    MachineDesktop::MachineDesktop (const juce::StringArray& programNames, FakeDesktop::Session session)
        : desktop (std::make_unique<FakeDesktop> (programNames, session, FakeDesktop::Path::standInsFirst))
    {
    }

    void MachineDesktop::TearDown()
    {
        for (const auto& program : desktop->programs())
            EXPECT_FALSE (program->wasStarted()) << "the machine's own " << program->name() << " was started";
        desktop.reset();
    }
}
#endif
