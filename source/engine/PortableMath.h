#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "FastMath.h"

// Accurate sine, exponentials, logarithm, power and hyperbolic tangent for the
// values the engine needs exactly: the slow modulators, the LFOs, filter and
// ladder set-up, pitch and the feedback saturation. The C libraries differ in
// the last bits of these functions, and the one MinGW links statically into the
// Windows module computes them slowly with x87 instructions. These run the same
// IEEE double arithmetic, without fused multiply-adds, on every platform, so
// the module renders the same values everywhere. The double results are within
// about one unit in the last place of the true value; the float versions round
// such a double once, so they give the nearest float but where the true value
// lies within about 1e-16 of a midpoint between two floats.
namespace velmora
{
namespace portable
{
namespace detail
{
    inline std::uint64_t bitsOf (double x) noexcept
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits;
    }

    inline double fromBits (std::uint64_t bits) noexcept
    {
        double x;
        std::memcpy (&x, &bits, sizeof x);
        return x;
    }

    // 2^n for a whole number n in -1022..1023 held in a double, from its bits.
    inline double powerOfTwo (double n) noexcept
    {
        // n sits in the low bits of n + 1023 + 1.5 * 2^52; shifted up it is the biased exponent.
        return fromBits (bitsOf (n + (1023.0 + 6755399441055744.0)) << 52);
    }

    // sin r and cos r for r = head + tail, |r| <= pi/4, |tail| below half a
    // unit in the last place of head: minimax polynomials good to about 2^-58.
    inline double sineOfReduced (double head, double tail) noexcept
    {
        const double z = head * head;
        const double v = z * head;
        const double r = 8.33333333332248946124e-03
                       + z * (-1.98412698298579493134e-04
                       + z * (2.75573137070700676789e-06
                       + z * (-2.50507602534068634195e-08
                       + z * 1.58969099521155010221e-10)));
        return head - ((z * (0.5 * tail - v * r) - tail) - v * -1.66666666666666324348e-01);
    }

    inline double cosineOfReduced (double head, double tail) noexcept
    {
        const double z = head * head;
        const double w = z * z;
        const double r = z * (4.16666666666666019037e-02 + z * (-1.38888888888741095749e-03 + z * 2.48015872894767294178e-05))
                       + w * w * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11));
        const double halfZ = 0.5 * z;
        const double oneLess = 1.0 - halfZ;
        return oneLess + (((1.0 - oneLess) - halfZ) + (z * r - head * tail));
    }

    // e^(head - tail) for |head - tail| up to a little over ln2 / 2, as e^r - 1
    // (rational approximation good to about 2^-59), whose relative accuracy
    // holds for the smallest arguments too.
    inline double expMinusOneOfReduced (double head, double tail) noexcept
    {
        const double r = head - tail;
        const double t = r * r;
        const double c = r - t * (1.66666666666666019037e-01
                       + t * (-2.77777777770155933842e-03
                       + t * (6.61375632143793436117e-05
                       + t * (-1.65339022054652515390e-06
                       + t * 4.13813679705723846039e-08))));
        return -((tail - (r * c) / (2.0 - c)) - head);
    }

    constexpr double ln2High = 6.93147180369123816490e-01; // its product with a whole number below 2^20 is exact
    constexpr double ln2Low = 1.90821492927058770002e-10;
    constexpr double inverseLn2 = 1.44269504088896338700e+00;

    // e^x = 2^k e^r - written as 2^k and e^r - 1 - for |x| <= 1000, not a number passed on.
    struct ReducedExp
    {
        double k, expMinusOne;
    };

    inline ReducedExp reduceExp (double x) noexcept
    {
        const double k = fastmath::roundToInteger (x * inverseLn2);
        const double head = x - k * ln2High;
        const double tail = k * ln2Low;
        return { k, expMinusOneOfReduced (head, tail) };
    }

    // y 2^k for k up to +-2100 in two steps, so that neither factor leaves
    // the normal range: overflow gives infinity and underflow zero as it should.
    inline double scaleByPowerOfTwo (double y, double k) noexcept
    {
        const double half = fastmath::roundToInteger (0.5 * k);
        return (y * powerOfTwo (half)) * powerOfTwo (k - half);
    }

    // a + b as the rounded sum and its rounding error, whatever their sizes.
    struct SumWithError
    {
        double sum, error;
    };

    inline SumWithError sumWithError (double a, double b) noexcept
    {
        const double sum = a + b;
        const double bPart = sum - a;
        return { sum, (a - (sum - bPart)) + (b - bPart) };
    }

    // x limited to +-limit, not a number passed on.
    inline double limitKeepingNaN (double x, double limit) noexcept
    {
        return x < -limit ? -limit : (x > limit ? limit : x);
    }
}

    // e^x; from about 709.8 on infinite, below about -745 zero.
    inline double exp (double x) noexcept
    {
        const auto e = detail::reduceExp (detail::limitKeepingNaN (x, 1000.0));
        return detail::scaleByPowerOfTwo (1.0 + e.expMinusOne, e.k);
    }

    // e^x - 1, accurate relative to the value for small x too.
    inline double expm1 (double x) noexcept
    {
        const auto e = detail::reduceExp (detail::limitKeepingNaN (x, 1000.0));
        const double scale = detail::scaleByPowerOfTwo (1.0, e.k);
        return scale * e.expMinusOne + (scale - 1.0);
    }

    // 2^x. x = n + f with f in [-1/2, 1/2] exactly; f ln2 is formed to about
    // 106 bits (a product split into halves, since there is no fused multiply-add).
    inline double exp2 (double x) noexcept
    {
        const double limited = detail::limitKeepingNaN (x, 1100.0);
        const double n = fastmath::roundToInteger (limited);
        const double f = limited - n;

        constexpr double ln2 = 6.93147180559945286227e-01;
        constexpr double ln2Tail = 2.31904681384629955842e-17;
        constexpr double ln2UpperHalf = 0.693147182464599609375;   // ln2 to 27 bits
        constexpr double ln2LowerHalf = ln2 - ln2UpperHalf;
        const double split = 134217729.0 * f;                      // 2^27 + 1
        const double fUpperHalf = split - (split - f);
        const double fLowerHalf = f - fUpperHalf;
        const double product = f * ln2;
        const double error = ((fUpperHalf * ln2UpperHalf - product) + fUpperHalf * ln2LowerHalf + fLowerHalf * ln2UpperHalf)
                           + fLowerHalf * ln2LowerHalf + f * ln2Tail;

        return detail::scaleByPowerOfTwo (1.0 + detail::expMinusOneOfReduced (product, -error), n);
    }

    // Natural logarithm: -infinity at 0, not a number below 0.
    inline double log (double x) noexcept
    {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        if (x != x || x == infinity)
            return x;
        if (x <= 0.0)
            return x == 0.0 ? -infinity : std::numeric_limits<double>::quiet_NaN();

        // Subnormal arguments are scaled into the normal range first.
        const bool subnormal = x < 2.2250738585072014e-308;
        const double scaled = subnormal ? x * 18014398509481984.0 : x; // 2^54

        // x = 2^k m with m in [sqrt(2)/2, sqrt(2)), taken from the bits.
        constexpr std::uint64_t halfRootTwo = 0x3fe6a09e667f3bcdu;
        const std::uint64_t shifted = detail::bitsOf (scaled) - halfRootTwo;
        const double k = (double) ((std::int64_t) shifted >> 52) - (subnormal ? 54.0 : 0.0);
        const double m = detail::fromBits ((shifted & 0x000fffffffffffffu) + halfRootTwo);

        // log m = 2 atanh s with s = f / (2 + f), f = m - 1 exact.
        const double f = m - 1.0;
        const double s = f / (2.0 + f);
        const double z = s * s;
        const double w = z * z;
        const double even = w * (3.999999999940941908e-01 + w * (2.222219843214978396e-01 + w * 1.531383769920937332e-01));
        const double odd = z * (6.666666666666735130e-01 + w * (2.857142874366239149e-01
                         + w * (1.818357216161805012e-01 + w * 1.479819860511658591e-01)));
        const double series = odd + even;
        const double halfFSquared = 0.5 * f * f;
        return k * detail::ln2High - ((halfFSquared - (s * (halfFSquared + series) + k * detail::ln2Low)) - f);
    }

    // sin x for |x| up to 1.6e6; beyond, the magnitude counts as 1.6e6, so any
    // argument, not a number included, gives a finite value in [-1, 1].
    inline double sin (double x) noexcept
    {
        const double a = fastmath::limitMagnitude (x, 1.6e6);

        // x = n pi/2 + r with |r| <= pi/4. pi/2 is taken in three parts of 33
        // bits and a tail; n < 2^20, so every product with a part is exact, and
        // each step carries the rounding error of its difference on.
        constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
        const double shifted = a * 6.36619772367581382433e-01 + shifter;
        const double n = shifted - shifter;

        const double first = a - n * 1.57079632673412561417e+00; // exact
        const auto second = detail::sumWithError (first, -(n * 6.07710050630396597660e-11));
        const auto third = detail::sumWithError (second.sum, -(n * 2.02226624871116645580e-21));
        const double tails = (second.error + third.error) - n * 8.47842766036889956997e-32;
        const double head = third.sum + tails;
        const double tail = (third.sum - head) + tails;

        // The quadrant is the low two bits of n.
        const std::uint64_t quadrant = detail::bitsOf (shifted);
        const double sine = detail::sineOfReduced (head, tail);
        const double cosine = detail::cosineOfReduced (head, tail);
        const double value = (quadrant & 1u) != 0 ? cosine : sine;
        return detail::fromBits (detail::bitsOf (value) ^ ((quadrant & 2u) << 62));
    }

    // tanh x = (e^2|x| - 1) / (e^2|x| + 1) with the sign of x; from |x| = 20
    // on it rounds to +-1. Not a number is passed on.
    inline double tanh (double x) noexcept
    {
        const double a = fastmath::withSignOf (detail::limitKeepingNaN (x, 20.0), 1.0);
        const double expMinusOne = expm1 (a + a);
        return fastmath::withSignOf (expMinusOne / (expMinusOne + 2.0), x);
    }

    // Single precision: the double result rounded once.
    inline float sin (float x) noexcept { return (float) sin ((double) x); }
    inline float exp (float x) noexcept { return (float) exp ((double) x); }
    inline float exp2 (float x) noexcept { return (float) exp2 ((double) x); }
    inline float tanh (float x) noexcept { return (float) tanh ((double) x); }

    // x^y for x >= 0 as e^(y log x): 1 for y = 0, not a number for x < 0.
    inline float pow (float x, float y) noexcept
    {
        if (y == 0.0f)
            return 1.0f;
        return (float) exp ((double) y * log ((double) x));
    }
}
}
