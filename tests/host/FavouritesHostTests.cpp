#include <gtest/gtest.h>

#include "HostHarness.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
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

    // The deepest window shown at a point (in the root window's coordinates)
    // among `window` and its descendants.
    ::Window windowAt (Display* display, ::Window window, int rootX, int rootY)
    {
        for (;;)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return window;

            ::Window found = 0;
            for (auto i = (int) count - 1; i >= 0 && found == 0; --i)
            {
                XWindowAttributes attributes {};
                int x = 0, y = 0;
                ::Window child = 0;
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                    && XTranslateCoordinates (display, root, children[i], rootX, rootY, &x, &y, &child) != 0
                    && x >= 0 && y >= 0 && x < attributes.width && y < attributes.height)
                    found = children[i];
            }
            if (children != nullptr)
                XFree (children);
            if (found == 0)
                return window;
            window = found;
        }
    }

    // A press and release of the first button at a point of the host's
    // window, sent to the window there (the module's view) as the X server
    // would deliver them: other tests' windows on the same display may stand
    // above it.
    void clickAt (juce::Component& hostWindow, juce::Point<int> point)
    {
        Display* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        const auto top = (::Window) (juce::pointer_sized_uint) hostWindow.getPeer()->getNativeHandle();
        const auto root = DefaultRootWindow (display);

        int rootX = 0, rootY = 0, x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, top, root, point.x, point.y, &rootX, &rootY, &child);
        const auto target = windowAt (display, top, rootX, rootY);
        XTranslateCoordinates (display, root, target, rootX, rootY, &x, &y, &child);

        for (const auto type : { ButtonPress, ButtonRelease })
        {
            XEvent event {};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = target;
            event.xbutton.root = root;
            event.xbutton.time = CurrentTime;
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.x_root = rootX;
            event.xbutton.y_root = rootY;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            XSendEvent (display, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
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
    window->addToDesktop (0);
    window->setVisible (true);
    runMessageLoop (500);

    // Taking the star off is saved, and the line that comes first reads
    // back as it was.
    clickAt (*window, starButton);
    runMessageLoop (500);
    EXPECT_TRUE (bytesOf (favourites) == "\xef\xbb\xbf" + rest) << "the file holds " << favourites.getSize() << " bytes";

    // Another process (flock, of util-linux) holds the file's lock until told
    // to let go, longer than a click waits.
    const auto holding = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("holding", {});
    const auto release = holding.getSiblingFile (holding.getFileName() + "-release");
    juce::ChildProcess holder;
    juce::StringArray command { "flock", "--close", "--exclusive" };
    command.add (favourites.getSiblingFile (".Favourites.txt.lock").getFullPathName());
    command.addArray ({ "sh", "-c", "touch \"$0\"; while [ ! -e \"$1\" ]; do sleep 0.05; done" });
    command.addArray ({ holding.getFullPathName(), release.getFullPathName() });
    ASSERT_TRUE (holder.start (command));
    for (int i = 0; i < 1000 && ! holding.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (holding.exists());

    // The star shows, but waits in memory.
    clickAt (*window, starButton);
    runMessageLoop (1500);
    EXPECT_TRUE (bytesOf (favourites) == "\xef\xbb\xbf" + rest);
    release.create();
    ASSERT_TRUE (holder.waitForProcessToFinish (10000));
    holding.deleteFile();
    release.deleteFile();

    // The next click, on the next preset, writes both.
    clickAt (*window, nextPresetButton);
    runMessageLoop (300);
    clickAt (*window, starButton);
    runMessageLoop (500);

    const auto after = bytesOf (favourites);
    ASSERT_EQ (after.compare (0, 5, "\xef\xbb\xbf\xff\xfe"), 0);
    juce::StringArray lines;
    lines.addLines (juce::String::fromUTF8 (after.data() + 3, (int) after.size() - 3));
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
