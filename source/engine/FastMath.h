#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Inline single-precision sine and hyperbolic tangent for the per-copy
// oscillator shapes. Both work in double and round once to float, so they
// agree with a correctly rounded result to within one float step and are the
// same on every machine. Straight-line arithmetic without tables or calls, so
// a loop over unison copies can be vectorised.
namespace velmora
{
namespace fastmath
{
    // Nearest integer (ties to even) for |value| < 2^51, without a call.
    inline double roundToInteger (double value) noexcept
    {
        constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
        return (value + shifter) - shifter;
    }

    // sin x. Taken modulo pi: x = k pi + r with |r| <= pi/2 and sin x = (-1)^k sin r.
    // Within 1e-13 of the true sine before the final rounding for |x| up to
    // 1e6; any finite argument gives a value in [-1, 1].
    inline float sin (float x) noexcept
    {
        constexpr double inversePi = 0.3183098861837907;
        constexpr double piHigh = 3.141592653589793;
        constexpr double piLow = 1.2246467991473532e-16;
        constexpr double halfPi = 1.5707963267948966;

        const double argument = x;
        const double k = roundToInteger (argument * inversePi);
        double r = (argument - k * piHigh) - k * piLow;
        r = r < -halfPi ? -halfPi : (r > halfPi ? halfPi : r);

        // Taylor series to the 17th power: the first omitted term is below 5e-14 on [-pi/2, pi/2].
        const double r2 = r * r;
        double p = 2.8114572543455206e-15;          //  1/17!
        p = p * r2 - 7.6471637318198164e-13;        // -1/15!
        p = p * r2 + 1.6059043836821613e-10;        //  1/13!
        p = p * r2 - 2.5052108385441720e-08;        // -1/11!
        p = p * r2 + 2.7557319223985893e-06;        //  1/9!
        p = p * r2 - 1.9841269841269841e-04;        // -1/7!
        p = p * r2 + 8.3333333333333333e-03;        //  1/5!
        p = p * r2 - 1.6666666666666666e-01;        // -1/3!
        const double sineOfR = r + (r * r2) * p;

        // (-1)^k from the parity of k: k - 2 round(k / 2) is 0 for even k and +-1 for odd.
        const double odd = k - 2.0 * roundToInteger (0.5 * k);
        const double sign = 1.0 - 2.0 * (odd * odd);
        return (float) (sign * sineOfR);
    }

    // tanh x as 1 - 2 / (e^2|x| + 1) with the sign of x; below 1e-4 the series
    // x - x^3/3 keeps the relative accuracy that the subtraction would lose.
    // From |x| = 10 on, the float result is exactly +-1.
    inline float tanh (float x) noexcept
    {
        constexpr double log2e = 1.4426950408889634;
        constexpr double ln2High = 0.6931471805599453;
        constexpr double ln2Low = 2.3190468138462996e-17;

        const double magnitude = std::fabs ((double) x);
        const double a = magnitude > 10.0 ? 10.0 : magnitude; // NaN stays NaN
        const double y = a + a;

        // e^y = 2^n e^r with |r| <= ln2 / 2.
        const double n = roundToInteger (y * log2e);
        const double r = (y - n * ln2High) - n * ln2Low;

        // Taylor series to the 11th power: the first omitted term is below 7e-15 relative.
        double p = 2.5052108385441720e-08;          // 1/11!
        p = p * r + 2.7557319223985893e-07;         // 1/10!
        p = p * r + 2.7557319223985893e-06;         // 1/9!
        p = p * r + 2.4801587301587302e-05;         // 1/8!
        p = p * r + 1.9841269841269841e-04;         // 1/7!
        p = p * r + 1.3888888888888889e-03;         // 1/6!
        p = p * r + 8.3333333333333333e-03;         // 1/5!
        p = p * r + 4.1666666666666667e-02;         // 1/4!
        p = p * r + 1.6666666666666667e-01;         // 1/3!
        p = p * r + 0.5;
        p = p * r + 1.0;
        p = p * r + 1.0;

        // 2^n built from its bits; n lies in 0..29 here, so the integer sits in
        // the low bits of n + 1.5 * 2^52 and becomes the biased exponent.
        const double shifted = n + (1023.0 + 6755399441055744.0);
        std::uint64_t bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        bits = bits << 52;
        double scale;
        std::memcpy (&scale, &bits, sizeof scale);

        const double exponential = p * scale;
        const double viaExponential = 1.0 - 2.0 / (exponential + 1.0);
        const double viaSeries = a - (a * a * a) * (1.0 / 3.0);
        const double t = a < 1.0e-4 ? viaSeries : viaExponential;
        return (float) std::copysign (t, (double) x);
    }
}
}
