// Paints the editor's drawn controls into an image with JUCE's software
// renderer, as the window does, and reports the processor time one frame takes
// at the window's usual scale (1) and its largest (2).
//
//   VelmoraPaintBenchmark [seconds per case]
//
// Knobs and orbs are painted at full value, where every ring segment and tick
// is drawn; the display advances its animation by one tick per frame. The
// display's whole rectangle in the window is then repainted with what lies
// beneath it (the window's kept background and the orbs' edges), a little more
// than its timer asks for. The whole window is painted at 1180 x 720 and
// 2360 x 1440 (after the first frame at a size, from its kept background) and, with a
// display (a virtual one will do), opened at 1180 x 720 to measure what the
// idle window costs, animation, repaints and blits included.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include "PluginEditor.h"
#include "ScratchHome.h"
#include "VirtualDisplay.h"

namespace
{
    constexpr double displayFrameRate = 30.0;

    double threadMilliseconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
    }

    // Median milliseconds of processor time per frame, over about the given
    // time. Paints `area` of the component (all of it when empty).
    double timePaint (juce::Component& component, float scale, double seconds,
                      const std::function<void()>& beforeFrame, juce::Rectangle<int> area = {})
    {
        if (area.isEmpty())
            area = component.getLocalBounds();

        juce::Image image (juce::Image::ARGB,
                           juce::roundToInt ((float) area.getWidth() * scale),
                           juce::roundToInt ((float) area.getHeight() * scale), true);
        std::vector<double> frameTimes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

        while (frameTimes.size() < 5 || std::chrono::steady_clock::now() < end)
        {
            beforeFrame();
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));

            const auto start = threadMilliseconds();
            component.paintEntireComponent (g, true);
            frameTimes.push_back (threadMilliseconds() - start);
        }

        std::nth_element (frameTimes.begin(), frameTimes.begin() + (long) frameTimes.size() / 2, frameTimes.end());
        return frameTimes[frameTimes.size() / 2];
    }

    void printRow (const char* name, juce::Rectangle<int> area, double atScale1, double atScale2)
    {
        std::printf ("%-30s %3d x %-3d   scale 1: %7.3f ms   scale 2: %7.3f ms\n",
                     name, area.getWidth(), area.getHeight(), atScale1, atScale2);
    }

    // Prints both scales; returns the milliseconds at scale 1.
    double report (const char* name, juce::Component& component, double seconds,
                   const std::function<void()>& beforeFrame = [] {})
    {
        const auto atScale1 = timePaint (component, 1.0f, seconds, beforeFrame);
        const auto atScale2 = timePaint (component, 2.0f, seconds, beforeFrame);
        printRow (name, component.getLocalBounds(), atScale1, atScale2);
        return atScale1;
    }

    double sharePerCent (double millisecondsPerFrame)
    {
        return 100.0 * millisecondsPerFrame * displayFrameRate / 1000.0;
    }

    double processSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1.0e-6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec * 1.0e-6;
    }

    // Measures the whole process's processor time over a stretch of the
    // message loop that starts once the window has settled, then stops the loop.
    struct IdleMeter : juce::Timer
    {
        IdleMeter (double warmUpSeconds, double measuredSeconds) : measured (measuredSeconds)
        {
            startTimer (juce::roundToInt (warmUpSeconds * 1000.0));
        }

        void timerCallback() override
        {
            if (! started)
            {
                started = true;
                cpuStart = processSeconds();
                wallStart = std::chrono::steady_clock::now();
                startTimer (juce::roundToInt (measured * 1000.0));
                return;
            }

            stopTimer();
            const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
            shareOfOneCore = 100.0 * (processSeconds() - cpuStart) / wall;
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }

        double measured, cpuStart = 0.0, shareOfOneCore = 0.0;
        std::chrono::steady_clock::time_point wallStart;
        bool started = false;
    };

    // Share of one core that the process spends while the window stays open
    // and untouched: every timer, repaint and blit.
    double measureOpenWindow (juce::Component& window, double seconds)
    {
        window.addToDesktop (0);
        window.setVisible (true);

        IdleMeter meter (1.0, seconds);
        juce::MessageManager::getInstance()->runDispatchLoop();

        window.removeFromDesktop();
        return meter.shareOfOneCore;
    }
}

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 2.0;
    if (seconds <= 0.0)
    {
        std::fprintf (stderr, "usage: %s [seconds per case > 0]\n", argv[0]);
        return 1;
    }

    useScratchHome();
    velmora::test::nameWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    VelmoraAudioProcessor processor;

    std::printf ("median processor time to paint one frame:\n");

    VelmoraAudioProcessorEditor::VisionCore display (processor);
    display.setSize (280, 320);
    const auto displayAlone = report ("centre display", display, seconds, [&display] { display.timerCallback(); });

    VelmoraAudioProcessorEditor::MacroOrb orb ("ORVANE", juce::Colour (85, 190, 255));
    orb.setSize (450, 390);
    orb.getSlider().setValue (1.0, juce::dontSendNotification);
    report ("macro orb", orb, seconds);

    VelmoraAudioProcessorEditor::SmallMacroKnob macroKnob ("WARMTH", juce::Colour (255, 80, 175));
    macroKnob.setSize (80, 100);
    macroKnob.getSlider().setValue (1.0, juce::dontSendNotification);
    report ("small knob (macro row)", macroKnob, seconds);

    VelmoraAudioProcessorEditor::SmallMacroKnob amountKnob ("DIMENSION", juce::Colour (70, 214, 255));
    amountKnob.setSize (72, 82);
    amountKnob.getSlider().setValue (1.0, juce::dontSendNotification);
    report ("small knob (amount row)", amountKnob, seconds);

    // The window's own display, repainted where it lies, at 1180 x 720.
    auto editor = std::make_unique<VelmoraAudioProcessorEditor> (processor);
    VelmoraAudioProcessorEditor::VisionCore* windowDisplay = nullptr;

    for (auto* child : editor->getChildren())
        if (auto* found = dynamic_cast<VelmoraAudioProcessorEditor::VisionCore*> (child))
            windowDisplay = found;

    const auto tick = [windowDisplay] { windowDisplay->timerCallback(); };
    const juce::Rectangle<int> displayArea (450, 30, 280, 320);
    const auto inWindow = timePaint (*editor, 1.0f, seconds, tick, displayArea);
    editor->setSize (2360, 1440);
    const auto inWindowAtScale2 = timePaint (*editor, 1.0f, seconds, tick, displayArea * 2);
    printRow ("display's area of the window", displayArea, inWindow, inWindowAtScale2);

    std::printf ("centre display animated at %.0f Hz, scale 1: %.1f %% of one core alone, %.1f %% with the window beneath\n",
                 displayFrameRate, sharePerCent (displayAlone), sharePerCent (inWindow));

    // The window paints itself at its own size: each control carries the scale.
    const auto wholeWindow = [&] (int width, int height)
    {
        editor->setSize (width, height);
        return timePaint (*editor, 1.0f, seconds, [] {});
    };

    const auto atDesignSize = wholeWindow (1180, 720);
    printRow ("whole window", { 1180, 720 }, atDesignSize, wholeWindow (2360, 1440));

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        editor->setSize (1180, 720);
        std::printf ("open idle window at 1180 x 720, display animated: %.1f %% of one core (the process, X server excluded)\n",
                     measureOpenWindow (*editor, juce::jmax (seconds, 3.0)));
    }
    else
    {
        std::printf ("no display: the open window is not measured\n");
    }

    editor.reset();
    return 0;
}
