// Paints the editor's drawn controls and the whole window into an image with
// JUCE's software renderer, as the window does, and reports the time one frame
// takes at the window's smallest usual scale (1) and its largest (2). With a
// display (a virtual one will do) it then opens the window at 1180 x 720 and
// reports what the idle window costs, display animation included.
//
//   VelmoraPaintBenchmark [seconds per case]
//
// Knobs and orbs are painted at full value, where every ring segment and
// tick is drawn; the display advances its animation by one tick per frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/resource.h>

#include "PluginEditor.h"
#include "ScratchHome.h"
#include "VirtualDisplay.h"

namespace
{
    constexpr float displayFrameRate = 30.0f;

    // Median milliseconds per frame over about the given time.
    double timePaint (juce::Component& component, float scale, double seconds,
                      const std::function<void()>& beforeFrame)
    {
        juce::Image image (juce::Image::ARGB,
                           juce::roundToInt ((float) component.getWidth() * scale),
                           juce::roundToInt ((float) component.getHeight() * scale), true);
        std::vector<double> frameTimes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

        while (frameTimes.size() < 5 || std::chrono::steady_clock::now() < end)
        {
            beforeFrame();
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            g.addTransform (juce::AffineTransform::scale (scale));

            const auto start = std::chrono::steady_clock::now();
            component.paintEntireComponent (g, true);
            frameTimes.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        }

        std::nth_element (frameTimes.begin(), frameTimes.begin() + (long) frameTimes.size() / 2, frameTimes.end());
        return frameTimes[frameTimes.size() / 2];
    }

    // Prints both scales; returns the milliseconds at scale 1.
    double report (const char* name, juce::Component& component, double seconds,
                   const std::function<void()>& beforeFrame = [] {})
    {
        const auto atScale1 = timePaint (component, 1.0f, seconds, beforeFrame);
        const auto atScale2 = timePaint (component, 2.0f, seconds, beforeFrame);
        std::printf ("%-26s %3d x %-3d   scale 1: %7.3f ms   scale 2: %7.3f ms\n", name,
                     component.getWidth(), component.getHeight(), atScale1, atScale2);
        return atScale1;
    }

    double processorSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1.0e-6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec * 1.0e-6;
    }

    // Measures the process's processor time over a stretch of the message
    // loop that starts once the window has settled, then stops the loop.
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
                cpuStart = processorSeconds();
                wallStart = std::chrono::steady_clock::now();
                startTimer (juce::roundToInt (measured * 1000.0));
                return;
            }

            stopTimer();
            const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
            shareOfOneCore = 100.0 * (processorSeconds() - cpuStart) / wall;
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
    std::printf ("median time to paint one frame:\n");

    VelmoraAudioProcessorEditor::VisionCore display (processor);
    display.setSize (280, 320);
    const auto displayMilliseconds = report ("centre display", display, seconds, [&display] { display.timerCallback(); });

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

    std::printf ("centre display animated at %.0f Hz, scale 1: %.1f %% of one core\n",
                 (double) displayFrameRate, 100.0 * displayMilliseconds * displayFrameRate / 1000.0);

    // The window paints itself at its own size: each control carries the scale.
    VelmoraAudioProcessorEditor editor (processor);

    for (const auto& [width, height] : { std::pair { 1180, 720 }, { 2360, 1440 } })
    {
        editor.setSize (width, height);
        std::printf ("%-26s %4d x %-4d  %7.3f ms\n", "whole window", width, height,
                     timePaint (editor, 1.0f, seconds, [] {}));
    }

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::printf ("no display: the open window is not measured\n");
        return 0;
    }

    editor.setSize (1180, 720);
    std::printf ("open idle window 1180 x 720, display animated: %.1f %% of one core\n",
                 measureOpenWindow (editor, juce::jmax (seconds, 3.0)));
    return 0;
}
