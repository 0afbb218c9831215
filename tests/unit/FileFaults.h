#pragma once

#include <cstddef>
#include <memory>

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
}
