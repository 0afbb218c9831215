#include <gtest/gtest.h>

#include "AboutOverlay.h"

// The one text in which the Windows module differs from the Linux one.
TEST (AboutVersion, RowNamesThisPlatformsBuild)
{
    const auto rows = VelmoraAudioProcessorEditor::AboutOverlay::getTextRows();
    ASSERT_GT (rows.size(), 3u);
   #if JUCE_WINDOWS
    EXPECT_EQ (rows[3].text, "Version 1.0.4. beta");
   #else
    EXPECT_EQ (rows[3].text, "Version 1.0.4");
   #endif
}
