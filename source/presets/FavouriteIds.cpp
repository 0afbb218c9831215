/*
 * Keeps the ordered id list and a hash set of it in step: add and remove change the list only when
 * the set changed.
 */
#include "FavouriteIds.h"

namespace velmora
{
    FavouriteIds::FavouriteIds (const juce::StringArray& idsInOrder)
        : list (idsInOrder), members (idsInOrder.begin(), idsInOrder.end())
    {
    }

    bool FavouriteIds::contains (const juce::String& id) const
    {
        return members.count (id) != 0;
    }

    void FavouriteIds::add (const juce::String& id)
    {
        if (members.insert (id).second)
            list.add (id);
    }

    void FavouriteIds::remove (const juce::String& id)
    {
        // removeString drops every copy the constructor's list held.
        if (members.erase (id) != 0)
            list.removeString (id);
    }
}
