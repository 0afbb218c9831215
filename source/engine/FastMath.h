#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Inline single-precision sine and hyperbolic tangent for the per-copy
// oscillator shapes. Both work in double and round once to float, so they
// agree with a correctly rounded result to within one float step and are the
// same on every machine. Straight-line arithmetic without tables or calls, so
// a loop over unison copies can be vectorised: every comparison and both sides
// of every choice are evaluated unconditionally, since the compiler will not
// speculate a floating-point operation that could raise an exception.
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

    // Exactly std::floor (the sign of a zero result aside), written out so that
    // a loop using it needs no library call on a machine without a rounding
    // instruction. Adding and taking away 2^52 with the value's sign rounds any
    // |value| < 2^52 to an integer; from 2^52 on, every double is one.
    inline double floor (double value) noexcept
    {
        const double shifter = std::copysign (4503599627370496.0, value);
        const double nearest = (value + shifter) - shifter;
        const double oneLess = nearest - 1.0;
        // oneLess + 1 is nearest again; asking it keeps the choice free of branches.
        const double below = oneLess + 1.0 > value ? oneLess : nearest;
        return std::fabs (value) < 4503599627370496.0 ? below : value;
    }

    // x with its magnitude limited to `limit`, keeping its sign. Done on the
    // bit patterns, whose order for positive floats is that of the values; a
    // float comparison here would stop the compiler vectorising the loop.
    inline float limitMagnitude (float x, float limit) noexcept
    {
        std::int32_t bits, limitBits;
        std::memcpy (&bits, &x, sizeof bits);
        std::memcpy (&limitBits, &limit, sizeof limitBits);
        const std::int32_t magnitude = bits & 0x7fffffff;
        const std::int32_t limited = magnitude < limitBits ? magnitude : limitBits;
        const std::int32_t result = limited | (bits & INT32_MIN);
        float out;
        std::memcpy (&out, &result, sizeof out);
        return out;
    }

    // sin x. Taken modulo pi: x = k pi + r with |r| <= pi/2 and sin x = (-1)^k sin r.
    // Before the final rounding within 1e-13 of the true sine for |x| up to 100
    // and within 2e-10 up to 1e6; any argument gives a finite value in [-1, 1]
    // (not a number counts as the largest magnitude).
    inline float sin (float x) noexcept
    {
        constexpr double inversePi = 0.3183098861837907;
        constexpr double piHigh = 3.141592653589793;
        constexpr double piLow = 1.2246467991473532e-16;

        const double argument = limitMagnitude (x, 1099511627776.0f);
        const double k = roundToInteger (argument * inversePi);
        const double r = (argument - k * piHigh) - k * piLow;

        // Taylor series to the 17th power: the first omitted term is below 5e-14
        // on [-pi/2, pi/2]. The terms are gathered in powers of r^4 so that two
        // short chains run side by side instead of one long one.
        const double r2 = r * r;
        const double r4 = r2 * r2;
        double even = -7.6471637318198164e-13;      // -1/15!
        even = even * r4 - 2.5052108385441720e-08;  // -1/11!
        even = even * r4 - 1.9841269841269841e-04;  // -1/7!
        even = even * r4 - 1.6666666666666666e-01;  // -1/3!
        double odd = 2.8114572543455206e-15;        //  1/17!
        odd = odd * r4 + 1.6059043836821613e-10;    //  1/13!
        odd = odd * r4 + 2.7557319223985893e-06;    //  1/9!
        odd = odd * r4 + 8.3333333333333333e-03;    //  1/5!
        const double series = even + r2 * odd;
        const double sineOfR = r + (r * r2) * series;

        // (-1)^k from the parity of k: k - 2 round(k / 2) is 0 for even k and +-1 for odd.
        const double kOdd = k - 2.0 * roundToInteger (0.5 * k);
        const double sign = 1.0 - 2.0 * (kOdd * kOdd);
        return (float) (sign * sineOfR);
    }

    // tanh x = (e^2|x| - 1) / (e^2|x| + 1) with the sign of x. e^2|x| - 1 is
    // formed without cancellation, so small arguments keep their relative
    // accuracy. From |x| = 10 on, the float result is exactly +-1; not a
    // number counts as the largest magnitude.
    inline float tanh (float x) noexcept
    {
        constexpr double log2e = 1.4426950408889634;
        constexpr double ln2High = 0.6931471805599453;
        constexpr double ln2Low = 2.3190468138462996e-17;

        const double a = std::fabs ((double) limitMagnitude (x, 10.0f));
        const double y = a + a;

        // e^y = 2^n e^r with |r| <= ln2 / 2, n in 0..29.
        const double n = roundToInteger (y * log2e);
        const double r = (y - n * ln2High) - n * ln2Low;

        // e^r - 1 by its Taylor series to the 11th power (first omitted term
        // below 7e-15 relative), gathered in powers of r^2 as two chains.
        const double r2 = r * r;
        double even = 2.7557319223985893e-07;       // 1/10!
        even = even * r2 + 2.4801587301587302e-05;  // 1/8!
        even = even * r2 + 1.3888888888888889e-03;  // 1/6!
        even = even * r2 + 4.1666666666666667e-02;  // 1/4!
        even = even * r2 + 0.5;                     // 1/2!
        double odd = 2.5052108385441720e-08;        // 1/11!
        odd = odd * r2 + 2.7557319223985893e-06;    // 1/9!
        odd = odd * r2 + 1.9841269841269841e-04;    // 1/7!
        odd = odd * r2 + 8.3333333333333333e-03;    // 1/5!
        odd = odd * r2 + 1.6666666666666667e-01;    // 1/3!
        odd = odd * r2 + 1.0;                       // 1/1!
        const double expm1OfR = r * odd + r2 * even;

        // 2^n built from its bits: the integer n sits in the low bits of
        // n + 1023 + 1.5 * 2^52, and shifted up it is the biased exponent.
        const double shifted = n + (1023.0 + 6755399441055744.0);
        std::uint64_t bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        bits = bits << 52;
        double scale;
        std::memcpy (&scale, &bits, sizeof scale);

        // e^y - 1 = 2^n (e^r - 1) + (2^n - 1), the last term exact.
        const double expm1OfY = scale * expm1OfR + (scale - 1.0);
        const double t = expm1OfY / (expm1OfY + 2.0);
        return (float) std::copysign (t, (double) x);
    }
}
}
