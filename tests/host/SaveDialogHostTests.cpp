#include <gtest/gtest.h>

#include "DesktopDialogs.h"
#include "HostHarness.h"
#include "ModuleWindows.h"
#include "ProjectState.h"

#if JUCE_LINUX
 #include <dirent.h>
 #include <unistd.h>
#endif

using namespace velmora::host;

// The SAVE button of the module's own window and the dialog it opens, used
// as a user uses them.
#if JUCE_LINUX
using namespace velmora::host::controls;

namespace
{
    const juce::String dialogTitle { "Save Velmora preset" };
    const juce::String extension { ".vmpreset" };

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

        const auto [currentName, currentCategory] = currentPresetOf (instance);
        EXPECT_EQ (currentName, stemText);
        EXPECT_EQ (currentCategory, "User");
    }

    // An instance restored from a project whose current preset bears the
    // name (cut as it comes in); its current name.
    juce::String openProjectWithPresetNamed (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        auto project = saveProject (instance);
        auto* record = savedRecord (project);
        if (project.plugin == nullptr || record == nullptr)
            return {};
        record->setAttribute ("name", name);
        record->setAttribute ("currentPresetName", name);
        record->setAttribute ("currentPresetIsFactory", 0);
        project.plugin->setAttribute ("factoryPresetIndex", -1);
        openProject (instance, project);
        return currentPresetOf (instance).first;
    }

    enum class Accept { returnKey, saveButton };

    // Clicks SAVE in the instance's window and accepts what the framework's
    // own dialog proposes; the preset files in the folder afterwards.
    std::vector<std::string> saveUnderTheProposal (juce::AudioPluginInstance& instance, Accept accept)
    {
        auto window = openWindow (instance);
        EXPECT_NE (window, nullptr);
        if (window == nullptr)
            return {};
        EXPECT_TRUE (runMessageLoopUntil ([&] { return isModuleViewShownAt (*window, saveButton); }));

        NativeWindow dialog = 0;
        {
            const DesktopDialogsHidden hidden;
            clickAt (*window, saveButton);
            runMessageLoopUntil ([&] { return (dialog = findShownWindowTitled (dialogTitle)) != 0; });
        }
        EXPECT_NE (dialog, 0u) << "no dialog titled \"" << dialogTitle << "\" opened";

        if (dialog != 0 && accept == Accept::returnKey)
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
            runMessageLoopUntil ([&] { return ! presetFileNamesIn (userPresetFolder()).empty(); });
        }

        if (const auto left = findShownWindowTitled (dialogTitle))
        {
            pressKey (left, Key::escapeKey);
            runMessageLoopUntil ([] { return findShownWindowTitled (dialogTitle) == 0; });
        }

        runMessageLoop (400);
        window.reset();
        runMessageLoop (100);
        return presetFileNamesIn (userPresetFolder());
    }
}

TEST (SaveDialogHost, AcceptingTheProposedNameSavesThePresetUnderThatName)
{
    const auto repeated = [] (juce::juce_wchar c, int times)
    {
        return juce::String::repeatedString (juce::String::charToString (c), times);
    };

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
        ASSERT_TRUE (userPresetFolder().deleteRecursively());

        auto instance = loadInstance();
        ASSERT_NE (instance, nullptr);
        const auto presetName = openProjectWithPresetNamed (*instance, c.presetName);
        ASSERT_TRUE (c.presetName.startsWith (presetName) && presetName.isNotEmpty());

        const auto names = saveUnderTheProposal (*instance, c.accept);
        if (names.size() == 1)
            expectSavedUnderProposedName (*instance, userPresetFolder(), names.front(), presetName);
        else
            ADD_FAILURE() << names.size() << " preset files saved";
    }
}

// The framework's own dialog reads a name starting with "~" in its field as
// a home folder, and saved such a preset outside the preset folder (in the
// root folder, for a host started there), or nowhere.
TEST (SaveDialogHost, AcceptingTheProposalForANameReadAsAHomeFolderSavesInThePresetFolder)
{
    const struct { const char* presetName; const char* fileName; } cases[] = {
        { "~root",    "root.vmpreset" },
        { "~",        "Velmora Preset.vmpreset" },
        { "~~x pad",  "x pad.vmpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.presetName);
        ASSERT_TRUE (userPresetFolder().deleteRecursively());

        auto instance = loadInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_EQ (openProjectWithPresetNamed (*instance, c.presetName), c.presetName);

        const auto names = saveUnderTheProposal (*instance, Accept::returnKey);
        EXPECT_EQ (names, std::vector<std::string> { c.fileName });

        const auto stem = juce::String (c.fileName).upToLastOccurrenceOf (extension, false, false);
        EXPECT_EQ (currentPresetOf (*instance), std::make_pair (stem, juce::String ("User")));
    }
}
#endif
