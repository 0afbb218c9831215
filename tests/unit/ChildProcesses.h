#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <juce_core/juce_core.h>

// Tests that need other processes start this test program again in a role: a
// function of the role's arguments whose result is the child's exit code.
// Children share the parent's environment, and with it the user folder.
namespace velmora::test
{
    using ChildRole = std::function<int (const juce::StringArray& arguments)>;

    // Registers a role at static initialisation.
    struct ChildRoleRegistration
    {
        ChildRoleRegistration (const char* name, ChildRole role);
    };

    // Called first in main: runs the role the command line names, if it
    // names one, and gives its exit code.
    std::optional<int> runChildRoleIfAsked (int argc, char** argv);

    // A child started in a role; killed if it still runs when destroyed.
    class Child
    {
    public:
        Child (const juce::String& role, const juce::StringArray& arguments);
        ~Child();

        bool isRunning() const;
        void kill();

        // Waits for the child to end (killing it after `timeoutMs`) and
        // gives its exit code; its output is then in output().
        int finish (int timeoutMs = 120000);
        const juce::String& output() const noexcept { return printed; }

    private:
        juce::ChildProcess process;
        juce::String printed;
    };

    // Waits up to `timeoutMs` until `file` exists.
    bool waitForFile (const juce::File& file, int timeoutMs = 60000);
}
