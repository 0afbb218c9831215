/*
 * Lets a test rerun this same executable as a child process in a named role. Each
 * ChildRoleRegistration stores a function in a map at static initialisation. main calls
 * runChildRoleIfAsked before anything else: when the first argument is "--child-role=<name>", it
 * runs that function on the remaining arguments and returns its exit code. Child builds that
 * command line from the executable's cached path and starts it with stdout and stderr piped.
 * finish waits for the child, then collects its output and exit code.
 */
#include "ChildProcesses.h"

#include <cstdio>
#include <map>

#include <juce_events/juce_events.h>

namespace velmora::test
{
    namespace
    {
        const juce::String roleOption ("--child-role=");

        // A function-local static, so registrations from other files' static initialisers find the
        // map constructed, whatever order the files initialise in.
        std::map<juce::String, ChildRole>& roles()
        {
            static std::map<juce::String, ChildRole> registered;
            return registered;
        }

        // Found the first time, from main: the framework resolves a program
        // started by a relative path against the working folder of the
        // moment, which tests change.
        const juce::File& thisProgram()
        {
            static const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
            return program;
        }
    }

    ChildRoleRegistration::ChildRoleRegistration (const char* name, ChildRole role)
    {
        // Registering a name a second time replaces the earlier role.
        roles()[name] = std::move (role);
    }

    std::optional<int> runChildRoleIfAsked (int argc, char** argv)
    {
        // Called only to fix the cached path this early; the result is discarded.
        thisProgram();
        // Without the option this is an ordinary test run, and nullopt tells main to carry on.
        if (argc < 2 || ! juce::String (argv[1]).startsWith (roleOption))
            return std::nullopt;

        // The role name is everything after the prefix, matched exactly.
        const auto found = roles().find (juce::String (argv[1]).substring (roleOption.length()));
        if (found == roles().end())
        {
            std::fprintf (stderr, "no child role %s\n", argv[1]);
            // Exit code 2 for an unknown role.
            return 2;
        }

        juce::StringArray arguments;
        // The role's own arguments start at argv[2], decoded as UTF-8.
        for (int i = 2; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));

        // The framework stays initialised while the role runs and is shut down after it returns.
        const juce::ScopedJuceInitialiser_GUI juce;
        const auto code = found->second (arguments);
        std::fflush (stdout);
        return code;
    }

    Child::Child (const juce::String& role, const juce::StringArray& arguments)
    {
        // Each entry is one argv item for the child: the program path, the role option, then the
        // arguments.
        juce::StringArray command (thisProgram().getFullPathName(), roleOption + role);
        command.addArray (arguments);
        // A failed start is only reported; the constructor goes on without throwing.
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            std::fprintf (stderr, "could not start child role %s\n", role.toRawUTF8());
    }

    Child::~Child()
    {
        // Killing a child still running here keeps a failed or aborted test from leaving it
        // behind.
        if (isRunning())
            kill();
    }

    bool Child::isRunning() const
    {
        return process.isRunning();
    }

    void Child::kill()
    {
        process.kill();
        // Waits up to 10 s for the killed process to end.
        process.waitForProcessToFinish (10000);
    }

    int Child::finish (int timeoutMs)
    {
        // The children print a line or two, far less than a pipe holds.
        if (! process.waitForProcessToFinish (timeoutMs))
            kill();
        // Output is read only after the child has ended or been killed.
        printed = process.readAllProcessOutput();
        return (int) process.getExitCode();
    }

    bool waitForFile (const juce::File& file, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! file.exists())
        {
            // Polls once a millisecond and gives up only once the deadline has passed.
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }
}
