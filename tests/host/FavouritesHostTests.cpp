#include <gtest/gtest.h>

#include "HostHarness.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #include <X11/extensions/XTest.h>
#endif

using namespace velmora::host;

// The star button of the module's own window, clicked as a user clicks it,
// with the favourites file shared with another process.
#if JUCE_LINUX
namespace
{
    // In the window at its design size.
    constexpr juce::Point<int> starButton { 608, 668 }, nextPresetButton { 240, 668 };

    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // A press and release of the first button at a point of the screen: the
    // X server hands them to the window there, the module's view.
    void clickAt (juce::Point<int> point)
    {
        Display* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        XTestFakeMotionEvent (display, -1, point.x, point.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        XCloseDisplay (display);
    }

    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}

TEST (FavouritesHost, StarClicksInTheModulesWindowKeepTheFileAndWaitForAnotherProcess)
{
    const auto favourites = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                .getChildFile ("Tessavane/Velmora/Presets/Favourites.txt");
    ASSERT_TRUE (favourites.getParentDirectory().createDirectory());

    // Near the 1 MiB the plug-in reads, in LF line ends (in CR LF it would
    // pass it), with the star of the preset the module starts on first and
    // then a line a reader could take for UTF-16.
    std::string rest = "\xff\xfe" "Caf\xe9";
    for (int i = 0; rest.size() < 1024 * 1024 - 64; ++i)
        rest += "\nU:Other Pad " + std::to_string (100000 + i);
    const std::string before = "F:Ethereal Horizons\n" + rest;
    ASSERT_TRUE (favourites.replaceWithData (before.data(), before.size()));

    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->setTopLeftPosition (0, 0);
    window->addToDesktop (0);
    window->setVisible (true);
    runMessageLoop (500);
    const auto origin = window->getScreenPosition();

    // Taking the star off is saved, and the line that comes first reads
    // back as it was.
    clickAt (origin + starButton);
    runMessageLoop (500);
    EXPECT_TRUE (bytesOf (favourites) == "\xef\xbb\xbf" + rest) << "the file holds " << favourites.getSize() << " bytes";

    // Another process holds the file's lock for longer than a click waits.
    const auto holding = favourites.getSiblingFile ("holding");
    juce::ChildProcess holder;
    juce::StringArray command { "flock", "--close", "--exclusive" };
    command.add (favourites.getSiblingFile (".Favourites.txt.lock").getFullPathName());
    command.addArray ({ "sh", "-c", "touch \"$0\"; sleep 3" });
    command.add (holding.getFullPathName());
    ASSERT_TRUE (holder.start (command));
    for (int i = 0; i < 500 && ! holding.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (holding.exists());
    holding.deleteFile();

    // The star shows, but waits in memory.
    clickAt (origin + starButton);
    runMessageLoop (1500);
    EXPECT_TRUE (bytesOf (favourites) == "\xef\xbb\xbf" + rest);
    ASSERT_TRUE (holder.waitForProcessToFinish (10000));

    // The next click, on the next preset, writes both.
    clickAt (origin + nextPresetButton);
    runMessageLoop (300);
    clickAt (origin + starButton);
    runMessageLoop (500);

    juce::StringArray lines;
    lines.addLines (juce::String::fromUTF8 (bytesOf (favourites).data() + 3, (int) favourites.getSize() - 3));
    EXPECT_TRUE (lines.contains ("F:Ethereal Horizons"));
    int factoryStars = 0;
    for (const auto& line : lines)
        factoryStars += line.startsWith ("F:") ? 1 : 0;
    EXPECT_EQ (factoryStars, 2);

    runMessageLoop (400);
    window.reset();
    runMessageLoop (100);
}
#endif
