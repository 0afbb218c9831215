#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

// On Linux the framework shows zenity's or kdialog's file dialog where either
// is installed, and its own otherwise. It asks `which` for them on the PATH:
// whether to use either at all once, when the first dialog opens; which of
// them at every dialog (kdialog in a KDE session, or where zenity is
// missing). The tests set both the PATH and the kind of session, so that the
// machine's own programs are never found, whatever the machine has.
#if JUCE_LINUX
namespace velmora::host
{
    // A stand-in for zenity or kdialog: it says which process it is and how
    // it was started, then waits, as the real one does, until it is given
    // an answer to print (the chosen file, as the real program prints it) or
    // is ended.
    class FakeDesktopDialog
    {
    public:
        FakeDesktopDialog (const juce::File& folder, const juce::String& programName, const std::string& pathForItsCommands);

        juce::String name() const { return programName; }

        // The process last started; 0 until one has started.
        int processId() const;
        bool wasStarted() const { return processId() > 0; }
        bool isRunning() const;
        // The arguments it was started with, one a line.
        juce::String arguments() const;

        // Chooses `file` (or cancels, with the empty file) as a user would.
        void answer (const juce::File& file) const;
        void end() const;

    private:
        juce::File stateFile (const char* what) const;

        juce::File folder;
        juce::String programName;
    };

    // A desktop as the framework sees it: the stand-ins named are its dialog
    // programs, in a KDE session or not. Installed in front of the PATH it
    // plays the machine's own programs; otherwise they are the only ones
    // found.
    class FakeDesktop
    {
    public:
        enum class Session { other, kde };
        enum class Path { standInsOnly, standInsFirst };

        FakeDesktop (const juce::StringArray& programNames, Session session, Path path = Path::standInsOnly);
        ~FakeDesktop();

        const FakeDesktopDialog& program (const juce::String& programName) const;
        const std::vector<std::unique_ptr<FakeDesktopDialog>>& programs() const { return standIns; }

    private:
        std::string oldPath;
        std::optional<std::string> oldSession;
        juce::File folder;
        std::vector<std::unique_ptr<FakeDesktopDialog>> standIns;

        JUCE_DECLARE_NON_COPYABLE (FakeDesktop)
    };

    // The framework's own dialog, as on a machine with neither program.
    class DesktopDialogsHidden
    {
    public:
        DesktopDialogsHidden() : desktop ({}, FakeDesktop::Session::other) {}

    private:
        FakeDesktop desktop;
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
