#include "SafeFileRead.h"

#if JUCE_WINDOWS
 #include <filesystem>
 #include <system_error>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace velmora
{
   #if ! JUCE_WINDOWS
    namespace
    {
        struct ScopedDescriptor
        {
            int fd;
            ~ScopedDescriptor() { if (fd >= 0) ::close (fd); }
        };

        bool isSmallRegularFile (const struct stat& info, size_t maxBytes)
        {
            return S_ISREG (info.st_mode) && info.st_size >= 0 && (size_t) info.st_size <= maxBytes;
        }
    }
   #endif

   #if JUCE_WINDOWS
    std::optional<juce::MemoryBlock> readRegularFileCapped (const juce::File& file, size_t maxBytes)
    {
        std::error_code error;
        const std::filesystem::path path (file.getFullPathName().toWideCharPointer());
        if (! std::filesystem::is_regular_file (path, error)
            || std::filesystem::file_size (path, error) > maxBytes || error)
            return std::nullopt;

        juce::FileInputStream stream (file);
        if (! stream.openedOk())
            return std::nullopt;

        juce::MemoryBlock data;
        if (stream.readIntoMemoryBlock (data, static_cast<juce::pointer_sized_int> (maxBytes + 1)) > maxBytes)
            return std::nullopt;

        return data;
    }
   #else
    std::optional<juce::MemoryBlock> readRegularFileCapped (const juce::File& file, size_t maxBytes)
    {
        const auto pathName = file.getFullPathName();
        const auto* path = pathName.toRawUTF8();

        // stat follows links. Checking before opening keeps device opens
        // (which can have side effects) away; the non-blocking open means
        // a pipe swapped in between cannot block, and fstat catches it.
        struct stat info {};
        if (::stat (path, &info) != 0 || ! isSmallRegularFile (info, maxBytes))
            return std::nullopt;

        const ScopedDescriptor descriptor { ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
        if (descriptor.fd < 0 || ::fstat (descriptor.fd, &info) != 0 || ! isSmallRegularFile (info, maxBytes))
            return std::nullopt;

        // Room for the size stat gave and one byte more, to see the end of the
        // file. It may grow while it is read: the room grows with it, up to
        // one byte more than allowed, which is enough to know it is too large.
        juce::MemoryBlock data ((size_t) info.st_size + 1);
        size_t total = 0;
        while (total <= maxBytes)
        {
            if (total == data.getSize())
                data.setSize (juce::jmin (2 * data.getSize(), maxBytes + 1));

            const auto count = ::read (descriptor.fd, static_cast<char*> (data.getData()) + total, data.getSize() - total);
            if (count == 0)
                break;
            if (count < 0)
            {
                if (errno == EINTR)
                    continue;
                return std::nullopt;
            }
            total += (size_t) count;
        }

        if (total > maxBytes)
            return std::nullopt;

        data.setSize (total);
        return data;
    }
   #endif
}
