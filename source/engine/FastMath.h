#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Inline sine, hyperbolic tangent and power of two for the render loop:
// straight-line arithmetic without tables or calls, so a loop over unison
// copies or over the samples of a run can be vectorised. Every comparison and
// both sides of every choice are evaluated unconditionally, since the compiler
// will not speculate a floating-point operation that could raise an exception.
// The results depend only on elementwise IEEE arithmetic without fused
// multiply-adds, so they are the same at any vector width and on every machine.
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

    // Nearest integer (ties to even) for |value| < 2^22, without a call.
    inline float roundToInteger (float value) noexcept
    {
        constexpr float shifter = 12582912.0f; // 1.5 * 2^23
        return (value + shifter) - shifter;
    }

    // The sign bit of `from` moved onto the magnitude of `to`: std::copysign,
    // but MinGW's math.h defines that as an inline function on a union, which
    // stops GCC vectorising a loop that uses it.
    inline float withSignOf (float to, float from) noexcept
    {
        std::uint32_t toBits, fromBits;
        std::memcpy (&toBits, &to, sizeof toBits);
        std::memcpy (&fromBits, &from, sizeof fromBits);
        const std::uint32_t bits = (toBits & 0x7fffffffu) | (fromBits & 0x80000000u);
        float out;
        std::memcpy (&out, &bits, sizeof out);
        return out;
    }

    inline double withSignOf (double to, double from) noexcept
    {
        std::uint64_t toBits, fromBits;
        std::memcpy (&toBits, &to, sizeof toBits);
        std::memcpy (&fromBits, &from, sizeof fromBits);
        const std::uint64_t bits = (toBits & 0x7fffffffffffffffu) | (fromBits & 0x8000000000000000u);
        double out;
        std::memcpy (&out, &bits, sizeof out);
        return out;
    }

    // Exactly std::floor (the sign of a zero result aside), written out so that
    // a loop using it needs no library call on a machine without a rounding
    // instruction. Adding and taking away 2^52 with the value's sign rounds any
    // |value| < 2^52 to an integer; from 2^52 on, every double is one.
    inline double floor (double value) noexcept
    {
        const double shifter = withSignOf (4503599627370496.0, value);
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

    // The double counterpart of limitMagnitude.
    inline double limitMagnitude (double x, double limit) noexcept
    {
        std::int64_t bits, limitBits;
        std::memcpy (&bits, &x, sizeof bits);
        std::memcpy (&limitBits, &limit, sizeof limitBits);
        const std::int64_t magnitude = bits & INT64_MAX;
        const std::int64_t limited = magnitude < limitBits ? magnitude : limitBits;
        const std::int64_t result = limited | (bits & INT64_MIN);
        double out;
        std::memcpy (&out, &result, sizeof out);
        return out;
    }

    // sin x in double for |x| <= 2^40. Taken modulo pi: x = k pi + r with
    // |r| <= pi/2 and sin x = (-1)^k sin r.
    inline double sineOfLimited (double argument) noexcept
    {
        constexpr double inversePi = 0.3183098861837907;
        constexpr double piHigh = 3.141592653589793;
        constexpr double piLow = 1.2246467991473532e-16;

        // k = round (x / pi); its parity is the lowest bit of the shifted sum.
        constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
        const double shifted = argument * inversePi + shifter;
        const double k = shifted - shifter;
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

        // (-1)^k: the parity bit moved to the sign bit.
        std::uint64_t kBits, sineBits;
        std::memcpy (&kBits, &shifted, sizeof kBits);
        std::memcpy (&sineBits, &sineOfR, sizeof sineBits);
        sineBits ^= kBits << 63;
        double sine;
        std::memcpy (&sine, &sineBits, sizeof sine);
        return sine;
    }

    // sin x of a double argument, rounded to float: within 1e-13 before the
    // rounding for |x| up to 100, so it differs from the rounded library sine
    // only where the true value lies that close to a midpoint between floats.
    // Any argument gives a finite value in [-1, 1].
    inline float sinToFloat (double x) noexcept
    {
        return (float) sineOfLimited (limitMagnitude (x, 1099511627776.0));
    }

    // 2^n for a whole number n in -126..127 held in a float, from its bits.
    inline float powerOfTwo (float n) noexcept
    {
        // n sits in the low bits of n + 127 + 1.5 * 2^23; shifted up it is the biased exponent.
        const float shifted = n + (127.0f + 12582912.0f);
        std::uint32_t bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        bits = bits << 23;
        float scale;
        std::memcpy (&scale, &bits, sizeof scale);
        return scale;
    }

    // Single-precision sine. Within about one float step of the true sine of
    // the float argument for |x| up to 8192; any argument gives a finite value
    // in [-1, 1] (beyond 8192, not a number included, the magnitude counts as 8192).
    inline float sin (float x) noexcept
    {
        const float a = limitMagnitude (x, 8192.0f);

        // x = k pi + r with |r| <= pi/2, and sin x = (-1)^k sin r. pi is split
        // in three parts; the products of k with the first two are exact for |k| < 4096.
        constexpr float shifter = 12582912.0f; // 1.5 * 2^23
        const float shifted = a * 0.318309873f + shifter;
        const float k = shifted - shifter;
        const float r = ((a - k * 3.140625f) - k * 9.67502594e-4f) - k * 1.50995803e-7f;

        // Taylor series to the 13th power: the first omitted term is below 7e-10 on [-pi/2, pi/2].
        const float r2 = r * r;
        float series = 1.60590444e-10f;            // 1/13!
        series = series * r2 - 2.50521084e-8f;     // -1/11!
        series = series * r2 + 2.75573188e-6f;     //  1/9!
        series = series * r2 - 1.98412701e-4f;     // -1/7!
        series = series * r2 + 8.33333377e-3f;     //  1/5!
        series = series * r2 - 1.66666672e-1f;     // -1/3!
        const float sineOfR = r + (r * r2) * series;

        // (-1)^k: the parity of k, the lowest bit of the shifted sum, moved to the sign bit.
        std::uint32_t kBits, sineBits;
        std::memcpy (&kBits, &shifted, sizeof kBits);
        std::memcpy (&sineBits, &sineOfR, sizeof sineBits);
        sineBits ^= kBits << 31;
        float sine;
        std::memcpy (&sine, &sineBits, sizeof sine);
        return sine;
    }

    // Single-precision hyperbolic tangent, (e^2|x| - 1) / (e^2|x| + 1) with the
    // sign of x, within about two float steps of the true value. e^2|x| - 1 is
    // formed without cancellation, so small arguments keep their relative
    // accuracy. From |x| = 9 on, the result is exactly +-1. Not a number is
    // passed on: as a saturator's output it would otherwise hide a fault
    // upstream behind a full-scale value the output check cannot see.
    inline float tanh (float x) noexcept
    {
        const float a = withSignOf (limitMagnitude (x, 10.0f), 1.0f);
        const float y = a + a;

        // e^y = 2^n e^r with |r| <= ln2 / 2 and n in 0..29; ln 2 in two parts,
        // the first exact when multiplied by n.
        const float n = roundToInteger (y * 1.44269502f);
        const float r = (y - n * 0.693115234f) - n * 3.19461833e-5f;

        // e^r - 1 by its Taylor series to the 8th power (first omitted term
        // below 3e-10 relative), gathered as r + r^2 (1/2! + r (1/3! + ...)).
        float series = 2.48015876e-5f;             // 1/8!
        series = series * r + 1.98412701e-4f;      // 1/7!
        series = series * r + 1.38888892e-3f;      // 1/6!
        series = series * r + 8.33333377e-3f;      // 1/5!
        series = series * r + 4.16666679e-2f;      // 1/4!
        series = series * r + 1.66666672e-1f;      // 1/3!
        series = series * r + 0.5f;                // 1/2!
        const float expm1OfR = r + (r * r) * series;

        // e^y - 1 = 2^n (e^r - 1) + (2^n - 1), the last term exact.
        const float scale = powerOfTwo (n);
        const float expm1OfY = scale * expm1OfR + (scale - 1.0f);
        const float result = withSignOf (expm1OfY / (expm1OfY + 2.0f), x);
        return x != x ? x : result;
    }

    // Single-precision 2^x, within about one float step of the true value for
    // x in -126..127: 0 below, infinite above, not a number for not a number.
    inline float exp2 (float x) noexcept
    {
        const float limited = x < -126.0f ? -126.0f : (x > 127.0f ? 127.0f : x);
        const float n = roundToInteger (limited);
        const float f = limited - n; // exact, in [-0.5, 0.5]

        // 2^f = e^(f ln 2) by its Taylor series to the 8th power in f
        // (first omitted term below 6e-10 relative).
        float series = 1.32154867e-6f;             // ln2^8 / 8!
        series = series * f + 1.52527336e-5f;      // ln2^7 / 7!
        series = series * f + 1.54035297e-4f;      // ln2^6 / 6!
        series = series * f + 1.33335579e-3f;      // ln2^5 / 5!
        series = series * f + 9.61812865e-3f;      // ln2^4 / 4!
        series = series * f + 5.55041097e-2f;      // ln2^3 / 3!
        series = series * f + 2.40226507e-1f;      // ln2^2 / 2!
        series = series * f + 6.93147182e-1f;      // ln2
        const float power = (1.0f + f * series) * powerOfTwo (n);

        constexpr float infinity = std::numeric_limits<float>::infinity();
        const float outside = x < -126.0f ? 0.0f : (x > 127.0f ? infinity : power);
        return x != x ? x : outside;
    }
}
}
