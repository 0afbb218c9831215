/*
 * Under Linux, stands in for desktop dialog programs during host tests. FakeDesktop makes a
 * private temporary folder, writes one FakeDesktopDialog shell script per program name into it,
 * and points PATH at that folder, setting or clearing KDE_FULL_SESSION. Its destructor restores
 * both variables, kills any script still running and deletes the folder. Each script records its
 * arguments and process id in files beside it, then waits for the test to write an answer file,
 * prints that answer and exits.
 */
#include "DesktopDialogs.h"

#if JUCE_LINUX
 #include <cstdlib>
 #include <csignal>
 #include <sys/stat.h>

namespace velmora::host
{
    namespace
    {
        const char* const sessionVariable = "KDE_FULL_SESSION";

        // A folder of this process's own: other test processes run beside it.
        juce::File makeTemporaryFolder (const char* name)
        {
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name).getFullPathName().toStdString()
                         + "-XXXXXX";
            // mkdtemp replaces the trailing XXXXXX in the buffer in place, so on success pattern
            // holds the created folder's path; on failure an empty File is returned.
            return ::mkdtemp (pattern.data()) != nullptr ? juce::File (pattern) : juce::File();
        }

        std::string currentPath()
        {
            const auto* path = std::getenv ("PATH");
            return path != nullptr ? path : "";
        }

        juce::String shellQuoted (const juce::String& text)
        {
            // Wraps text in single quotes for /bin/sh, closing and reopening the quotes around
            // each embedded quote, so it's becomes 'it'\''s'.
            return "'" + text.replace ("'", "'\\''") + "'";
        }

        // The machine's own `which`, through which the framework looks for
        // the dialog programs.
        juce::File whichOnPath (const std::string& path)
        {
            // Returns the first absolute folder in the list that holds a file named which;
            // relative entries are skipped.
            for (const auto& folder : juce::StringArray::fromTokens (juce::String (path), ":", {}))
                if (const auto which = juce::File (folder).getChildFile ("which"); folder.startsWith ("/") && which.existsAsFile())
                    return which;
            return {};
        }
    }

    FakeDesktopDialog::FakeDesktopDialog (const juce::File& f, const juce::String& name, const std::string& pathForItsCommands)
        : folder (f), programName (name)
    {
        const auto program = folder.getChildFile (programName);
        // Setting the script's own PATH keeps its sleep and cat calls independent of the PATH the
        // tests change.
        program.replaceWithText ("#!/bin/sh\n"
                                 "PATH=" + shellQuoted (pathForItsCommands) + "\n"
                                 "printf '%s\\n' \"$@\" > " + shellQuoted (stateFile ("arguments").getFullPathName()) + "\n"
                                 "echo $$ > " + shellQuoted (stateFile ("pid").getFullPathName()) + "\n"
                                 "while [ ! -e " + shellQuoted (stateFile ("answer").getFullPathName()) + " ]; do sleep 0.02; done\n"
                                 "cat " + shellQuoted (stateFile ("answer").getFullPathName()) + "\n",
                                 false, false, "\n");
        ::chmod (program.getFullPathName().toRawUTF8(), 0755);
    }

    juce::File FakeDesktopDialog::stateFile (const char* what) const
    {
        return folder.getChildFile (programName + "." + what);
    }

    int FakeDesktopDialog::processId() const
    {
        return stateFile ("pid").loadFileAsString().trim().getIntValue();
    }

    // A process that was ended but not yet waited for counts as ended.
    bool FakeDesktopDialog::isRunning() const
    {
        const auto pid = processId();
        if (pid <= 0)
            return false;
        // The state letter follows the last closing parenthesis of /proc/<pid>/stat, because the
        // command name before it is wrapped in parentheses and may itself contain one. Z marks a
        // zombie, and a missing file gives an empty state.
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trim();
        return state.isNotEmpty() && ! state.startsWith ("Z");
    }

    juce::String FakeDesktopDialog::arguments() const
    {
        return stateFile ("arguments").loadFileAsString();
    }

    void FakeDesktopDialog::answer (const juce::File& file) const
    {
        const auto text = file == juce::File() ? juce::String() : file.getFullPathName();
        // The answer is written under another name first and then moved, so the script's poll sees
        // the answer file appear with its full text rather than half written.
        const auto pending = stateFile ("answer.pending");
        pending.replaceWithText (text);
        pending.moveFileTo (stateFile ("answer"));
    }

    void FakeDesktopDialog::end() const
    {
        if (isRunning())
            ::kill (processId(), SIGKILL);
    }

    FakeDesktop::FakeDesktop (const juce::StringArray& programNames, Session session, Path path)
        : oldPath (currentPath()), folder (makeTemporaryFolder ("fake-desktop"))
    {
        if (const auto* old = std::getenv (sessionVariable))
            oldSession = old;

        for (const auto& name : programNames)
            standIns.push_back (std::make_unique<FakeDesktopDialog> (folder, name, oldPath));

        auto newPath = folder.getFullPathName().toStdString();
        if (path == Path::standInsFirst)
            newPath += ":" + oldPath;
        else if (const auto which = whichOnPath (oldPath); which.existsAsFile())
            which.createSymbolicLink (folder.getChildFile ("which"), false);

        ::setenv ("PATH", newPath.c_str(), 1);
        if (session == Session::kde)
            ::setenv (sessionVariable, "true", 1);
        else
            ::unsetenv (sessionVariable);
    }

    FakeDesktop::~FakeDesktop()
    {
        ::setenv ("PATH", oldPath.c_str(), 1);
        if (oldSession.has_value())
            ::setenv (sessionVariable, oldSession->c_str(), 1);
        else
            ::unsetenv (sessionVariable);

        for (const auto& standIn : standIns)
            standIn->end();
        folder.deleteRecursively();
    }

    const FakeDesktopDialog& FakeDesktop::program (const juce::String& programName) const
    {
        for (const auto& standIn : standIns)
            if (standIn->name() == programName)
                return *standIn;
        jassertfalse;
        return *standIns.front();
    }
}
#endif
