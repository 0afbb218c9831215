/*
 * Finds the file the system would open for a path. A path where something exists goes through the
 * system's own resolution; a missing one is taken as its resolved folder plus its name. On POSIX
 * realpath resolves it, and a result that juce::File spells differently is refused. On Windows the
 * final path of an opened handle is used with the extended-length prefix removed, falling back for
 * a plain file to its resolved folder.
 */
#include "LinkResolution.h"

#include "ChildFile.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include "WindowsPaths.h"
#else
 #include <cerrno>
 #include <cstdlib>
 #include <cstring>
 #include <sys/stat.h>
#endif

namespace velmora
{
    namespace
    {
       #if JUCE_WINDOWS
        bool isMissing (const juce::File& file)
        {
            // Anything found counts as present, a link included. Only not-found errors mean
            // missing; others, such as denied access, leave the path to finalPath.
            if (GetFileAttributesW (unlimitedPath (file).c_str()) != INVALID_FILE_ATTRIBUTES)
                return false;
            const auto error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        }

        // The name the system gives the file it opens at the path.
        std::optional<juce::File> finalPathOfOpenedFile (const juce::File& file)
        {
            // No access rights are asked and backup semantics let folders open too; opening
            // follows links, so the handle names their target.
            const auto handle = CreateFileW (unlimitedPath (file).c_str(), 0,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (handle == INVALID_HANDLE_VALUE)
                return std::nullopt;

            std::wstring path (MAX_PATH, L'\0');
            auto length = GetFinalPathNameByHandleW (handle, path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED);
            // A buffer too small makes the call return the size needed, terminator included; a
            // second result still too large means the path changed meanwhile, and gives nothing.
            if (length >= path.size())
            {
                path.resize (length + 1);
                length = GetFinalPathNameByHandleW (handle, path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED);
            }
            CloseHandle (handle);
            if (length == 0 || length >= path.size())
                return std::nullopt;

            juce::String name (path.c_str(), (size_t) length);
            // "\\?\UNC\server\share" becomes "\\server\share", and "\\?\C:\x" becomes "C:\x".
            if (name.startsWith ("\\\\?\\UNC\\"))
                name = "\\\\" + name.substring (8);
            else if (name.startsWith ("\\\\?\\"))
                name = name.substring (4);
            return juce::File (name);
        }

        // Wine gives no final path past 260 characters; a file that is no
        // link lies where its folder's links lead, and the folder's path
        // leaves room for any name.
        std::optional<juce::File> finalPath (const juce::File& file)
        {
            if (auto resolved = finalPathOfOpenedFile (file))
                return resolved;

            const auto attributes = GetFileAttributesW (unlimitedPath (file).c_str());
            const auto folder = file.getParentDirectory();
            // Only a plain file may take the fallback: a link or a folder could lead elsewhere. A
            // path that is its own parent is a root.
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0
                || folder == file)
                return std::nullopt;

            const auto resolvedFolder = finalPathOfOpenedFile (folder);
            if (! resolvedFolder.has_value())
                return std::nullopt;
            return childFileNamed (*resolvedFolder, file.getFileName());
        }
       #else
        bool isMissing (const juce::File& file)
        {
            struct stat info {};
            // lstat does not follow links, so a link to nowhere counts as present; realpath then
            // fails on it and nothing is returned.
            return ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT;
        }

        std::optional<juce::File> finalPath (const juce::File& file)
        {
            char* resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr);
            if (resolved == nullptr)
                return std::nullopt;

            const auto name = juce::String::fromUTF8 (resolved);
            const juce::File resolvedFile (name);
            // Where juce::File writes the path differently than the system did, it cannot reach
            // that file.
            const bool spelt = std::strcmp (resolvedFile.getFullPathName().toRawUTF8(), resolved) == 0;
            std::free (resolved);
            if (! spelt)
                return std::nullopt;
            return resolvedFile;
        }
       #endif
    }

    std::optional<juce::File> resolveLinks (const juce::File& file)
    {
        // For a missing path, a missing folder fails in finalPath as well, so nothing is returned.
        if (! isMissing (file))
            return finalPath (file);

        const auto folder = finalPath (file.getParentDirectory());
        if (! folder.has_value())
            return std::nullopt;
        return childFileNamed (*folder, file.getFileName());
    }
}
