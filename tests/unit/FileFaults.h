#pragma once

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace velmora::test
{
    // Makes every write to a regular file beyond `bytes` fail short, as a full
    // disk does (the tests run as root, so permissions cannot make writes fail).
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            std::fflush (stdout);
            std::fflush (stderr);
            getrlimit (RLIMIT_FSIZE, &previous);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            auto limited = previous;
            limited.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

        ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
        ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

    private:
        rlimit previous {};
        void (*previousHandler) (int) = SIG_DFL;
    };
}
