#include "SafeFileWrite.h"

#include <cstring>

#include "FileNameLength.h"
#include "LinkResolution.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include "WindowsPaths.h"
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace velmora
{
    namespace
    {
        const char* const temporarySuffix = ".velmora-tmp";
        constexpr int temporaryTagDigits = 16;

        // ".<target's name>.<16 hex digits>.velmora-tmp", beside the target:
        // never taken for a file of the target's kind (a preset file listed
        // by its extension, say), and known again when a replace killed while
        // it wrote has left it behind. The target's name is cut to what the
        // folder's limit leaves room for, so every name the folder takes can
        // be replaced; nothing where the folder has no room for the rest.
        std::optional<juce::File> temporaryFileFor (const juce::File& target)
        {
            const auto tag = juce::String::toHexString (juce::Random().nextInt64()).paddedLeft ('0', temporaryTagDigits);
            return childFileWithinNameLimit (target.getParentDirectory(), ".", target.getFileName(), "." + tag + temporarySuffix);
        }

        // A name temporaryFileFor gives in `folder`. What it keeps of the
        // target's name is empty only where the folder's limit may cut every
        // name away: elsewhere such a file is someone else's.
        bool isTemporaryFileName (const juce::File& folder, const juce::String& name)
        {
            if (! name.startsWithChar ('.') || ! name.endsWith (temporarySuffix))
                return false;

            const auto beforeSuffix = name.dropLastCharacters ((int) std::strlen (temporarySuffix));
            const auto keptLength = beforeSuffix.length() - temporaryTagDigits - 2;
            const auto tag = beforeSuffix.getLastCharacters (temporaryTagDigits);
            if (keptLength < 0 || beforeSuffix[keptLength + 1] != '.' || ! tag.containsOnly ("0123456789abcdef"))
                return false;

            return keptLength > 0 || mayCutNamesToNothing (folder, ".", "." + tag + temporarySuffix);
        }

        // Every replace there takes less than a second: a temporary file an
        // hour old was left by one that was killed or lost its power.
        void removeStaleTemporaryFiles (const juce::File& folder)
        {
            const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, juce::String ("*") + temporarySuffix,
                                                                    juce::File::findFiles))
                if (isTemporaryFileName (folder, entry.getFile().getFileName()) && entry.getModificationTime() < staleBefore)
                    entry.getFile().deleteFile();
        }

        // The file the system opens at `requested`, its folder cleared of
        // what earlier replaces left there; nothing for a path that is
        // neither read nor written (a link to nowhere or round in a loop).
        std::optional<juce::File> prepareTarget (const juce::File& requested)
        {
            auto target = resolveLinks (requested);
            if (target.has_value())
                removeStaleTemporaryFiles (target->getParentDirectory());
            return target;
        }
    }

   #if JUCE_WINDOWS
    namespace
    {
        // Creates the file and writes all of it, through to the disk; removes
        // what it made when that fails.
        bool writeNewFile (const std::wstring& path, const void* data, size_t numBytes)
        {
            const auto file = CreateFileW (path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                return false;

            auto* next = static_cast<const char*> (data);
            auto left = numBytes;
            bool written = true;
            while (written && left > 0)
            {
                DWORD count = 0;
                written = WriteFile (file, next, (DWORD) juce::jmin<size_t> (left, 1 << 30), &count, nullptr) != 0 && count > 0;
                next += count;
                left -= count;
            }

            LARGE_INTEGER size {};
            written = written && FlushFileBuffers (file) != 0 && GetFileSizeEx (file, &size) != 0
                      && size.QuadPart == (LONGLONG) numBytes;
            if (CloseHandle (file) != 0 && written)
                return true;

            DeleteFileW (path.c_str());
            return false;
        }

        // ReplaceFile keeps the old file's attributes and access rights. A
        // virus checker may hold a file that was just written for a moment,
        // hence a few attempts.
        bool moveOver (const std::wstring& temporary, const std::wstring& target)
        {
            constexpr DWORD ignoreAccessRightErrors = 4;
            for (int attempt = 0;; ++attempt)
            {
                const bool moved = GetFileAttributesW (target.c_str()) != INVALID_FILE_ATTRIBUTES
                                       ? ReplaceFileW (target.c_str(), temporary.c_str(), nullptr,
                                                       REPLACEFILE_IGNORE_MERGE_ERRORS | ignoreAccessRightErrors, nullptr, nullptr) != 0
                                       : MoveFileExW (temporary.c_str(), target.c_str(),
                                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
                if (moved || attempt == 4)
                    return moved;
                Sleep (100);
            }
        }
    }

    bool replaceFileSafely (const juce::File& requested, const void* data, size_t numBytes)
    {
        const auto target = prepareTarget (requested);
        if (! target.has_value())
            return false;

        const auto temporaryFile = temporaryFileFor (*target);
        if (! temporaryFile.has_value())
            return false;

        const auto temporaryPath = unlimitedPath (*temporaryFile);
        if (! writeNewFile (temporaryPath, data, numBytes))
            return false;
        if (moveOver (temporaryPath, unlimitedPath (*target)))
            return true;

        DeleteFileW (temporaryPath.c_str());
        return false;
    }
   #else
    namespace
    {
        struct ScopedDescriptor
        {
            int fd;
            ~ScopedDescriptor() { if (fd >= 0) ::close (fd); }

            int release() { const auto released = fd; fd = -1; return released; }
        };

        bool writeAll (int fd, const char* data, size_t numBytes)
        {
            while (numBytes > 0)
            {
                const auto count = ::write (fd, data, numBytes);
                if (count < 0 && errno == EINTR)
                    continue;
                if (count <= 0)
                    return false;
                data += count;
                numBytes -= (size_t) count;
            }
            return true;
        }

        // The replaced file's owner and permissions. Where the owner cannot
        // be kept, no one but the writer gets any right to the new file.
        bool takeOverAccess (int fd, const struct stat& old)
        {
            struct stat current {};
            if (::fstat (fd, &current) != 0)
                return false;

            auto mode = old.st_mode & 07777;
            if ((current.st_uid != old.st_uid || current.st_gid != old.st_gid)
                && ::fchown (fd, old.st_uid, old.st_gid) != 0)
                mode &= 0700;

            return ::fchmod (fd, mode) == 0;
        }

        // Makes the rename itself durable; a file system that cannot sync a
        // folder has done what it can.
        void syncFolder (const juce::File& folder)
        {
            const ScopedDescriptor descriptor { ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
            if (descriptor.fd >= 0)
                ::fsync (descriptor.fd);
        }
    }

    bool replaceFileSafely (const juce::File& requested, const void* data, size_t numBytes)
    {
        const auto target = prepareTarget (requested);
        if (! target.has_value())
            return false;

        const auto temporaryFile = temporaryFileFor (*target);
        if (! temporaryFile.has_value())
            return false;

        // Removes what a failed write leaves.
        const juce::TemporaryFile temporary (*target, *temporaryFile);
        const auto temporaryPath = temporary.getFile().getFullPathName();
        const auto targetPath = target->getFullPathName();

        // A new file gets the usual rights (the umask applies); one that
        // replaces another stays private until it takes that one's rights.
        struct stat old {};
        const bool replacing = ::stat (targetPath.toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode);
        ScopedDescriptor descriptor { ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                              replacing ? 0600 : 0666) };
        if (descriptor.fd < 0)
            return false;

        if (! writeAll (descriptor.fd, static_cast<const char*> (data), numBytes)
            || (replacing && ! takeOverAccess (descriptor.fd, old))
            || ::fsync (descriptor.fd) != 0
            || ::close (descriptor.release()) != 0)
            return false;

        if (::rename (temporaryPath.toRawUTF8(), targetPath.toRawUTF8()) != 0)
            return false;

        syncFolder (target->getParentDirectory());
        return true;
    }
   #endif

    bool replaceFileSafely (const juce::File& target, const juce::String& utf8Text)
    {
        const auto* text = utf8Text.toRawUTF8();
        return replaceFileSafely (target, text, utf8Text.getNumBytesAsUTF8());
    }
}
