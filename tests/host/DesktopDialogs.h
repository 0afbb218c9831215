#pragma once

#include <string>

#include <juce_core/juce_core.h>

// On Linux the framework shows zenity's or kdialog's file dialog where either
// is installed, and its own otherwise; it looks them up on the PATH, and
// decides between its own and theirs once, when the first dialog opens.
#if JUCE_LINUX
namespace velmora::host
{
    // The framework's own dialog, as on a machine with neither program.
    class DesktopDialogsHidden
    {
    public:
        DesktopDialogsHidden();
        ~DesktopDialogsHidden();

    private:
        std::string oldPath;
        juce::File emptyFolder;
    };

    // A stand-in for zenity or kdialog on the PATH: it says which process it
    // is, then waits until it is given an answer to print (the chosen file,
    // as the real program prints it) or is ended.
    class FakeDesktopDialog
    {
    public:
        explicit FakeDesktopDialog (const juce::String& programName);
        ~FakeDesktopDialog();

        // The process the plug-in started; 0 until it has started.
        int processId() const;
        bool isRunning() const;
        // The arguments it was started with, one a line.
        juce::String arguments() const;

        // Chooses `file` (or cancels, with the empty file) as a user would.
        void answer (const juce::File& file) const;

    private:
        std::string oldPath;
        juce::File folder;
    };
}
#elif JUCE_WINDOWS
namespace velmora::host
{
    // Windows shows the system's own dialog, and no other.
    class DesktopDialogsHidden
    {
    public:
        DesktopDialogsHidden() {}
    };
}
#endif
