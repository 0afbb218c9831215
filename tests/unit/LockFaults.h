#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
namespace velmora::test
{
    // Makes every flock in this process fail with `error` while it is alive,
    // as on a file system that cannot lock (ENOLCK on an NFS mount whose lock
    // service is down, EOPNOTSUPP). The test program's own flock stands in
    // for the C library's, so the code under test is unchanged.
    class ScopedLocksRefused
    {
    public:
        explicit ScopedLocksRefused (int error);
        ~ScopedLocksRefused();

        ScopedLocksRefused (const ScopedLocksRefused&) = delete;
        ScopedLocksRefused& operator= (const ScopedLocksRefused&) = delete;
    };

    // Takes from this thread the rights by which root opens any file (the
    // tests run as root in CI), so that permissions count as for any user.
    // A role in a child process calls it first: they are not given back.
    bool dropRightsOverFilePermissions();
}
#endif
