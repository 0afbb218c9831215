#include <gtest/gtest.h>

#include "HostHarness.h"
#include "ModuleWindows.h"
#include "ProjectState.h"

#if JUCE_LINUX
 #include <cstdlib>
 #include <dirent.h>
 #include <unistd.h>
#endif

using namespace velmora::host;

// The SAVE button of the module's own window and the dialog it opens, used
// as a user uses them.
#if JUCE_LINUX
namespace
{
    // In the window at its design size.
    constexpr juce::Point<int> saveButton { 653, 668 };
    const juce::String dialogTitle { "Save Velmora preset" };
    const juce::String extension { ".vmpreset" };

    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // The current record's name and category, as the preset strip shows them.
    std::pair<juce::String, juce::String> currentPreset (juce::AudioPluginInstance& instance)
    {
        const auto project = saveProject (instance);
        const auto* record = savedRecord (project);
        if (record == nullptr)
            return {};
        return { record->getStringAttribute ("currentPresetName"), record->getStringAttribute ("currentPresetCategory") };
    }

    // Names as the folder holds them, in bytes: a name cut inside a
    // character would not survive a trip through juce::String.
    std::vector<std::string> presetFileNamesIn (const juce::File& folder)
    {
        std::vector<std::string> names;
        if (auto* listing = ::opendir (folder.getFullPathName().toRawUTF8()))
        {
            while (const auto* entry = ::readdir (listing))
                if (juce::String (entry->d_name).endsWith (extension))
                    names.push_back (entry->d_name);
            ::closedir (listing);
        }
        return names;
    }

    int maxNameBytes (const juce::File& folder)
    {
        const auto length = ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
        return length > 0 ? (int) juce::jmin (length, 255L) : 255;
    }

    // The preset's name, or its longest start in whole characters that
    // leaves room for the extension; the file holds the preset under the
    // name it was saved as, and the preset strip shows it.
    void expectSavedUnderProposedName (juce::AudioPluginInstance& instance, const juce::File& folder,
                                       const std::string& fileName, const juce::String& presetName)
    {
        SCOPED_TRACE (fileName);
        const auto limit = maxNameBytes (folder);
        EXPECT_LE ((int) fileName.size(), limit);
        ASSERT_TRUE (juce::CharPointer_UTF8::isValidString (fileName.data(), (int) fileName.size()));

        const auto stem = fileName.substr (0, fileName.size() - (size_t) extension.length());
        const std::string wholeName (presetName.toRawUTF8());
        EXPECT_FALSE (stem.empty());
        EXPECT_EQ (wholeName.compare (0, stem.size(), stem), 0) << "not the start of the preset's name";

        const auto stemText = juce::String::fromUTF8 (stem.data(), (int) stem.size());
        if (stemText != presetName)
        {
            const auto next = presetName.substring (stemText.length(), stemText.length() + 1);
            EXPECT_GT ((int) (fileName.size() + next.getNumBytesAsUTF8()), limit) << "cut shorter than the limit asks";
        }

        const auto xml = juce::XmlDocument::parse (folder.getChildFile (stemText + extension));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "VELMORA_PRESET");
        EXPECT_EQ (xml->getStringAttribute ("name"), stemText);

        const auto [currentName, currentCategory] = currentPreset (instance);
        EXPECT_EQ (currentName, stemText);
        EXPECT_EQ (currentCategory, "User");
    }

    // The framework shows zenity's or kdialog's dialog where either is
    // installed; hidden from it, it shows its own, as on a machine with
    // neither. It looks them up once, when the first dialog opens.
    class DesktopDialogsHidden
    {
    public:
        DesktopDialogsHidden()
        {
            if (const auto* path = std::getenv ("PATH"))
                oldPath = path;
            emptyFolder.createDirectory();
            ::setenv ("PATH", emptyFolder.getFullPathName().toRawUTF8(), 1);
        }

        ~DesktopDialogsHidden()
        {
            ::setenv ("PATH", oldPath.c_str(), 1);
            emptyFolder.deleteRecursively();
        }

    private:
        std::string oldPath;
        juce::File emptyFolder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("no-desktop-dialogs", {}) };
    };
}

TEST (SaveDialogHost, AcceptingTheProposedNameSavesThePresetUnderThatName)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Tessavane/Velmora/Presets");

    const auto repeated = [] (juce::juce_wchar c, int times)
    {
        return juce::String::repeatedString (juce::String::charToString (c), times);
    };

    enum class Accept { returnKey, saveButton };
    struct Case
    {
        const char* what;
        juce::String presetName;
        Accept accept;
    };

    const Case cases[] = {
        // 384 bytes: the proposal must be cut.
        { "128 CJK characters", repeated (0x97f3, 128), Accept::returnKey },
        // 224 bytes: the name fits, the temporary file's name beside it not whole.
        { "56 emoji", repeated (0x1f3b6, 56), Accept::saveButton },
        // Cut to 128 characters as it comes in.
        { "217 ASCII characters", repeated ('x', 217), Accept::returnKey },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (folder.deleteRecursively());

        // A project whose current preset bears the name.
        auto instance = loadInstance();
        ASSERT_NE (instance, nullptr);
        auto project = saveProject (*instance);
        ASSERT_NE (project.plugin, nullptr);
        auto* record = savedRecord (project);
        ASSERT_NE (record, nullptr);
        record->setAttribute ("name", c.presetName);
        record->setAttribute ("currentPresetName", c.presetName);
        record->setAttribute ("currentPresetIsFactory", 0);
        project.plugin->setAttribute ("factoryPresetIndex", -1);
        openProject (*instance, project);
        const auto presetName = currentPreset (*instance).first;
        ASSERT_TRUE (c.presetName.startsWith (presetName) && presetName.isNotEmpty());

        auto window = openWindow (*instance);
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return isModuleViewShownAt (*window, saveButton); }));

        NativeWindow dialog = 0;
        {
            const DesktopDialogsHidden hidden;
            clickAt (*window, saveButton);
            runMessageLoopUntil ([&] { return (dialog = findShownWindowTitled (dialogTitle)) != 0; });
        }
        EXPECT_NE (dialog, 0u) << "no dialog titled \"" << dialogTitle << "\" opened";

        // Taking the name it proposes.
        if (dialog != 0 && c.accept == Accept::returnKey)
        {
            pressKey (dialog, Key::returnKey);
        }
        else if (dialog != 0)
        {
            // Its Save button stands at the right of the row of buttons
            // along the bottom, clear of the resizing corner.
            const auto size = boundsOf (dialog);
            clickInWindow (dialog, { size.getWidth() - 27, size.getHeight() - 24 });
        }

        if (dialog != 0)
        {
            EXPECT_TRUE (runMessageLoopUntil ([] { return findShownWindowTitled (dialogTitle) == 0; }));
            runMessageLoopUntil ([&] { return ! presetFileNamesIn (folder).empty(); });

            const auto names = presetFileNamesIn (folder);
            if (names.size() == 1)
                expectSavedUnderProposedName (*instance, folder, names.front(), presetName);
            else
                ADD_FAILURE() << names.size() << " preset files saved";
        }

        if (const auto left = findShownWindowTitled (dialogTitle))
        {
            pressKey (left, Key::escapeKey);
            runMessageLoopUntil ([] { return findShownWindowTitled (dialogTitle) == 0; });
        }

        runMessageLoop (400);
        window.reset();
        runMessageLoop (100);
    }
}
#endif
