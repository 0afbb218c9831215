#pragma once

namespace velmora::host
{
    // JUCE puts up its forgiving X error handler only inside a JUCE
    // application. Without it, a plug-in window shown on a bare X server, with
    // no window manager to answer its requests, ends this console host at the
    // first harmless error (a BadAtom). Does nothing where there is no X.
    void keepGoingOnXErrors();
}
