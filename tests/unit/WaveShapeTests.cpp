#include <cmath>
#include <gtest/gtest.h>

#include "WaveShapes.h"

namespace
{
    constexpr double pi = 3.141592653589793;

    struct Reference
    {
        int type;
        double phase;
        float atZero, atHalf, atOne; // brightness, softness and orvaneAmount all 0, all 0.5, all 1
    };

    // Values of the pad waveforms at three phases and three settings.
    const Reference references[] = {
        { 0, 0.0,      -0.236251f, -0.316960f, -0.396070f },
        { 0, pi / 2.0,  0.547447f,  0.572427f,  0.598232f },
        { 0, pi,        0.236251f,  0.316960f,  0.396070f },
        { 1, 0.0,       0.0f,       0.0f,       0.0f },
        { 1, pi / 2.0,  0.389733f,  0.484533f,  0.579333f },
        { 1, pi,        0.0f,       0.0f,       0.0f },
        { 2, 0.0,      -0.82f,     -0.93f,     -1.04f },
        { 2, pi / 2.0,  0.0f,       0.0f,       0.0f },
        { 2, pi,        0.82f,      0.93f,      1.04f },
        { 3, 0.0,      -0.307563f, -0.426029f, -0.536495f },
        { 3, pi / 2.0,  0.499601f,  0.653511f,  0.812447f },
        { 3, pi,        0.307563f,  0.426029f,  0.536495f },
        { 4, 0.0,      -0.158649f, -0.158649f, -0.158649f },
        { 4, pi / 2.0,  0.725182f,  0.725182f,  0.725182f },
        { 4, pi,        0.061124f,  0.061124f,  0.061124f },
    };
}

TEST (WaveShapes, MatchTheReferenceValues)
{
    for (const auto& r : references)
    {
        const float expected[] = { r.atZero, r.atHalf, r.atOne };
        const float settings[] = { 0.0f, 0.5f, 1.0f };

        for (int i = 0; i < 3; ++i)
        {
            const float x = settings[i];
            SCOPED_TRACE (testing::Message() << "type " << r.type << " phase " << r.phase << " settings " << x);
            EXPECT_NEAR (velmora::waveByType (r.type, r.phase, x, x, x), expected[i], 2.0e-6);
        }
    }
}

TEST (WaveShapes, TypesOutsideTheTableFallBackToTheNearestShape)
{
    struct Case { int type; int sameAs; };
    const Case cases[] = { { -1, 0 }, { -40, 0 }, { 5, 4 }, { 9, 4 }, { 1000, 4 } };

    for (const auto& c : cases)
        for (double phase : { 0.0, 0.7, 2.5, 4.1, 6.2 })
        {
            SCOPED_TRACE (testing::Message() << "type " << c.type << " phase " << phase);
            EXPECT_EQ (velmora::waveByType (c.type, phase, 0.3f, 0.6f, 0.9f),
                       velmora::waveByType (c.sameAs, phase, 0.3f, 0.6f, 0.9f));
        }
}

TEST (WaveShapes, AcceptPhasesOutsideOneCycle)
{
    // The aura hands in offset phases and unison copies may start below 0:
    // every shape must repeat with its period, not run off for such phases.
    // The sub-octave blend repeats every second cycle.
    for (int type = 0; type <= 4; ++type)
        for (double phase : { 0.4, 1.9, 3.3, 5.8 })
            for (double periods : { -1.0, 1.0, 3.0 })
            {
                SCOPED_TRACE (testing::Message() << "type " << type << " phase " << phase << " periods " << periods);
                const double period = type == 4 ? 2.0 * velmora::twoPi : velmora::twoPi;
                const double shifted = phase + periods * period;
                EXPECT_NEAR (velmora::waveByType (type, shifted, 0.4f, 0.7f, 0.2f),
                             velmora::waveByType (type, phase, 0.4f, 0.7f, 0.2f), 2.0e-5);
            }
}

TEST (WaveShapes, PadShapesStayWithinTheirLevels)
{
    // Over a whole cycle at the extremes of the settings, the soft shapes keep
    // to full scale and the triangle to its level of at most 1.04.
    for (int type = -1; type <= 5; ++type)
        for (float x : { 0.0f, 1.0f })
            for (int step = 0; step < 720; ++step)
            {
                const double phase = velmora::twoPi * step / 720.0;
                const float value = velmora::waveByType (type, phase, x, x, x);
                const float limit = type == 2 ? 1.04f : 1.0f;
                ASSERT_TRUE (std::isfinite (value));
                ASSERT_LE (std::abs (value), limit + 1.0e-6f) << "type " << type << " phase " << phase;
            }
}
