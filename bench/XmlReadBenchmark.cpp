// Times the guarded XML reader on the largest documents of each shape that its
// limits accept, and on the text it refuses, and prints the slowest.
//
//   VelmoraXmlReadBenchmark [repetitions]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "GuardedXml.h"

namespace
{
    using velmora::maxXmlAttributeSigns;
    using velmora::maxXmlDocumentBytes;
    using velmora::maxXmlElements;

    struct Shape
    {
        const char* what;
        juce::String text;
    };

    // Fills one value so that the whole document has `bytes` bytes.
    juce::String oneValue (const juce::String& before, const juce::String& filler, const juce::String& after, size_t bytes)
    {
        // The frame is the document with no filler; fill is how many whole fillers fit in the
        // bytes left, rounded down, so the result is at most `bytes` and short by less than one
        // filler. With empty before and after, the frame is 9 bytes, so a filler of "x" fills
        // `bytes` minus 9.
        const auto frame = juce::String ("<r v=\"") + before + after + "\"/>";
        const auto fill = (int) ((bytes - (size_t) frame.getNumBytesAsUTF8()) / (size_t) filler.getNumBytesAsUTF8());
        return "<r v=\"" + before + juce::String::repeatedString (filler, fill) + after + "\"/>";
    }

    // The guard's count of copying for a value of `count` escapes of `escape`.
    size_t copyingFor (const juce::String& escape, int count)
    {
        // The k-th escape, counted from zero, costs one plus k times its length, so the total
        // grows with the square of the count: three "&amp;" escapes cost 1 + 6 + 11 = 18.
        const auto length = (size_t) escape.getNumBytesAsUTF8();
        size_t copying = 0;
        for (int k = 0; k < count; ++k)
            copying += 1 + length * (size_t) k;
        return copying;
    }

    // The most escapes each of `values` values may hold.
    int escapesWithinBudget (const juce::String& escape, int values)
    {
        int count = 0;
        // Grows the count while `values` values of count + 1 escapes still fit
        // maxXmlEscapeCopying, so it returns the largest count that fits for all values together,
        // or 0 when even one escape per value would not fit.
        while ((size_t) values * copyingFor (escape, count + 1) <= velmora::maxXmlEscapeCopying)
            ++count;
        return count;
    }

    // A root holding the most elements, each with `attributes` attributes of `value`.
    juce::String elementsWithAttributes (int attributes, const juce::String& value)
    {
        juce::String text ("<r>");
        // One child fewer than the limit, because the root is counted as an element too.
        for (int e = 0; e < maxXmlElements - 1; ++e)
        {
            text << "<c";
            for (int a = 0; a < attributes; ++a)
                text << " a" << a << "=\"" << value << "\"";
            text << "/>";
        }
        return text + "</r>";
    }

    std::vector<Shape> acceptedShapes()
    {
        const auto limit = maxXmlDocumentBytes;
        std::vector<Shape> shapes;

        shapes.push_back ({ "one value of a megabyte", oneValue ({}, "x", {}, limit) });
        // A three-byte UTF-8 filler, so the same byte limit holds a third as many characters.
        shapes.push_back ({ "one value of a megabyte of multi-byte characters",
                            oneValue ({}, juce::String::fromUTF8 ("\xe6\x98\x9f"), {}, limit) });
        shapes.push_back ({ "a megabyte value ending in escapes",
                            oneValue ({}, "x", juce::String::repeatedString ("&amp;", 4), limit - 64) });
        shapes.push_back ({ "escapes up to the copying budget in one value",
                            "<r v=\"" + juce::String::repeatedString ("&amp;", escapesWithinBudget ("&amp;", 1)) + "\"/>" });
        shapes.push_back ({ "character references up to the budget in one value",
                            "<r v=\"" + juce::String::repeatedString ("&#1114111;", escapesWithinBudget ("&#1114111;", 1)) + "\"/>" });

        // As many attributes as the signs allow, spread over the most
        // elements, with values as long or as full of escapes as allowed.
        {
            // Integer division keeps perElement times maxXmlElements within the sign limit.
            const int perElement = maxXmlAttributeSigns / maxXmlElements;
            const int values = perElement * (maxXmlElements - 1);
            // Spreads the byte limit over every value, less each attribute's own frame, which is 7
            // bytes for a two-digit name.
            const auto valueBytes = (int) (limit / (size_t) values) - (int) std::strlen (" a00=\"\"");
            shapes.push_back ({ "the most elements and attributes, a megabyte of values",
                                elementsWithAttributes (perElement, juce::String::repeatedString ("v", valueBytes)) });
            shapes.push_back ({ "the most elements and attributes, values full of escapes",
                                elementsWithAttributes (perElement, juce::String::repeatedString ("&lt;", escapesWithinBudget ("&lt;", values))) });
        }

        // Escapes in text content cost no copying: a megabyte of them.
        shapes.push_back ({ "a megabyte of escapes in text",
                            "<r>" + juce::String::repeatedString ("&amp;", (int) (limit - 16) / 5) + "</r>" });

        // The closing tag's name takes up almost the whole document, inside four open elements.
        shapes.push_back ({ "a closing tag ending a megabyte later",
                            "<a><a><a><a></" + juce::String::repeatedString ("x", (int) limit - 32) + "></a></a></a>" });
        shapes.push_back ({ "a megabyte of comments",
                            "<r>" + juce::String::repeatedString ("<!-- c -->", (int) (limit - 16) / 10) + "</r>" });
        shapes.push_back ({ "a megabyte of text", "<r>" + juce::String::repeatedString ("t", (int) limit - 16) + "</r>" });
        return shapes;
    }

    std::vector<Shape> refusedShapes()
    {
        // Each document here is expected to make parseGuardedXml return null.
        const auto limit = (int) maxXmlDocumentBytes;
        return {
            { "a megabyte of ampersands in a value", oneValue ({}, "&", {}, (size_t) limit) },
            { "a megabyte of escapes in a value", oneValue ({}, "&amp;", {}, (size_t) limit) },
            { "entity references a few thousand times",
              "<!DOCTYPE r [<!ENTITY b \"bbbbbbbb\">]><r v=\"" + juce::String::repeatedString ("&b;", 50000) + "\"/>" },
            { "nesting a hundred thousand deep",
              juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000) },
        };
    }

    double secondsFor (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The slowest of the repetitions, in milliseconds.
    double worstMilliseconds (const juce::String& text, int repetitions, bool& parsed)
    {
        // Keeps the slowest run; `parsed` ends up holding the outcome of the last run only.
        double worst = 0.0;
        for (int i = 0; i < repetitions; ++i)
            worst = juce::jmax (worst, 1000.0 * secondsFor ([&] { parsed = velmora::parseGuardedXml (text) != nullptr; }));
        return worst;
    }
}

int main (int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::atoi (argv[1]) : 20;
    if (repetitions < 1)
    {
        std::fprintf (stderr, "usage: %s [repetitions > 0]\n", argv[0]);
        return 1;
    }

    double slowestAccepted = 0.0;
    bool allAsExpected = true;
    // The flag paired with each list is the outcome its shapes are expected to have. Both lists
    // are built before any timing starts.
    for (const auto& [shapes, accepted] : { std::pair { acceptedShapes(), true }, std::pair { refusedShapes(), false } })
    {
        std::printf ("%s:\n", accepted ? "accepted" : "refused");
        for (const auto& shape : shapes)
        {
            bool parsed = false;
            const double ms = worstMilliseconds (shape.text, repetitions, parsed);
            // One shape that parses against expectation is enough to make the run fail.
            allAsExpected = allAsExpected && parsed == accepted;
            if (accepted)
                slowestAccepted = juce::jmax (slowestAccepted, ms);
            std::printf ("  %7.2f ms  %8d bytes  %s%s\n", ms, (int) shape.text.getNumBytesAsUTF8(), shape.what,
                         parsed == accepted ? "" : (accepted ? "  (REFUSED)" : "  (ACCEPTED)"));
        }
    }

    std::printf ("slowest accepted document: %.2f ms (worst of %d runs each)\n", slowestAccepted, repetitions);
    // The exit status is nonzero when any shape was accepted or refused against expectation, so
    // the benchmark can also act as a check.
    return allAsExpected ? 0 : 1;
}
