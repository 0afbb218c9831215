#include "DesktopDialogs.h"

#if JUCE_LINUX
 #include <cstdlib>
 #include <csignal>
 #include <sys/stat.h>

namespace velmora::host
{
    namespace
    {
        juce::File makeTemporaryFolder (const char* name)
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, {});
            folder.createDirectory();
            return folder;
        }

        std::string currentPath()
        {
            const auto* path = std::getenv ("PATH");
            return path != nullptr ? path : "";
        }
    }

    DesktopDialogsHidden::DesktopDialogsHidden()
        : oldPath (currentPath()), emptyFolder (makeTemporaryFolder ("no-desktop-dialogs"))
    {
        ::setenv ("PATH", emptyFolder.getFullPathName().toRawUTF8(), 1);
    }

    DesktopDialogsHidden::~DesktopDialogsHidden()
    {
        ::setenv ("PATH", oldPath.c_str(), 1);
        emptyFolder.deleteRecursively();
    }

    FakeDesktopDialog::FakeDesktopDialog (const juce::String& programName)
        : oldPath (currentPath()), folder (makeTemporaryFolder ("fake-desktop-dialog"))
    {
        const auto quoted = "'" + folder.getFullPathName() + "'";
        const auto program = folder.getChildFile (programName);
        program.replaceWithText ("#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > " + quoted + "/arguments\n"
                                 "echo $$ > " + quoted + "/pid\n"
                                 "while [ ! -e " + quoted + "/answer ]; do sleep 0.02; done\n"
                                 "cat " + quoted + "/answer\n",
                                 false, false, "\n");
        ::chmod (program.getFullPathName().toRawUTF8(), 0755);
        ::setenv ("PATH", (folder.getFullPathName().toStdString() + ":" + oldPath).c_str(), 1);
    }

    FakeDesktopDialog::~FakeDesktopDialog()
    {
        ::setenv ("PATH", oldPath.c_str(), 1);
        if (isRunning())
            ::kill (processId(), SIGKILL);
        folder.deleteRecursively();
    }

    int FakeDesktopDialog::processId() const
    {
        return folder.getChildFile ("pid").loadFileAsString().trim().getIntValue();
    }

    // A process that was ended but not yet waited for counts as ended.
    bool FakeDesktopDialog::isRunning() const
    {
        const auto pid = processId();
        if (pid <= 0)
            return false;
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trim();
        return state.isNotEmpty() && ! state.startsWith ("Z");
    }

    juce::String FakeDesktopDialog::arguments() const
    {
        return folder.getChildFile ("arguments").loadFileAsString();
    }

    void FakeDesktopDialog::answer (const juce::File& file) const
    {
        const auto text = file == juce::File() ? juce::String() : file.getFullPathName();
        const auto pending = folder.getChildFile ("answer.pending");
        pending.replaceWithText (text);
        pending.moveFileTo (folder.getChildFile ("answer"));
    }
}
#endif
