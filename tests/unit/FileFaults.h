#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <juce_core/juce_core.h>

namespace velmora::test
{
    // Makes replacing `target` fail while it is alive. On Linux every write to
    // a regular file beyond `bytesThatFit` fails short, as a full disk does
    // (the tests run as root, so permissions cannot make writes fail). Windows
    // has no limit on the size of the files a process writes; there `target`
    // is held open for exclusive use, as another program may hold it.
    class ScopedReplaceFailure
    {
    public:
        ScopedReplaceFailure (const juce::File& target, std::size_t bytesThatFit);
        ~ScopedReplaceFailure();

        ScopedReplaceFailure (const ScopedReplaceFailure&) = delete;
        ScopedReplaceFailure& operator= (const ScopedReplaceFailure&) = delete;

    private:
        struct Restore;
        std::unique_ptr<Restore> restore;
    };

   #if ! JUCE_WINDOWS
    // Starts a child process that replaces `target` and is killed by the
    // system while it writes (its file-size limit runs out), as a host killed
    // or a power cut mid-save would leave it, under the folder name limit
    // this process emulates. Gives the temporary file it left beside the
    // target, dated `age` back; nothing if it left none.
    std::optional<juce::File> leftoverOfAKilledReplace (const juce::File& target, juce::RelativeTime age);
   #endif
}
