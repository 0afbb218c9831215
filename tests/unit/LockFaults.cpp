/*
 * Fails every flock in the process with a chosen errno, and strips the capabilities that let root
 * bypass file permissions. ScopedLocksRefused writes the error to a shared atomic that the flock
 * wrapper checks on each call; zero passes the call through to the kernel.
 */
#include "LockFaults.h"

#if ! JUCE_WINDOWS
 #include <atomic>
 #include <cerrno>
 #include <linux/capability.h>
 #include <sys/syscall.h>
 #include <unistd.h>

namespace
{
    std::atomic<int> refusal { 0 };
}

// Found before the C library's by every call in this program.
extern "C" int flock (int fd, int operation)
{
    if (const auto error = refusal.load(); error != 0)
    {
        errno = error;
        return -1;
    }
    return (int) ::syscall (SYS_flock, fd, operation);
}

namespace velmora::test
{
    ScopedLocksRefused::ScopedLocksRefused (int error)   { refusal = error; }
    ScopedLocksRefused::~ScopedLocksRefused()            { refusal = 0; }

    bool dropRightsOverFilePermissions()
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        if (::syscall (SYS_capget, &header, data) != 0)
            return false;

        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
        {
            // Capabilities span two 32-bit words; clearing the permitted bit as well means the
            // thread cannot raise it again.
            const auto bit = ~(1u << (capability % 32));
            data[capability / 32].effective &= bit;
            data[capability / 32].permitted &= bit;
            data[capability / 32].inheritable &= bit;
        }
        return ::syscall (SYS_capset, &header, data) == 0;
    }
}
#endif
