#pragma once

#include <unordered_set>

#include <juce_core/juce_core.h>

#include "StringHash.h"

namespace velmora
{
    // The favourite ids in list order (the file's, then later additions), with
    // a set of them beside the list: the browser asks about every preset it
    // lists, so a look-up must not cost a pass over thousands of ids.
    class FavouriteIds
    {
    public:
        FavouriteIds() = default;
        explicit FavouriteIds (const juce::StringArray& idsInOrder);

        bool contains (const juce::String& id) const;

        // Appends the id unless it is there already.
        void add (const juce::String& id);

        // Removes every copy of the id.
        void remove (const juce::String& id);

        const juce::StringArray& ids() const noexcept { return list; }

    private:
        juce::StringArray list;
        std::unordered_set<juce::String, StringHash> members;
    };
}
