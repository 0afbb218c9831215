#pragma once

#include "OrvaneButtonLookAndFeel.h"
#include "OrvaneComboLookAndFeel.h"

// The two looks shared by every editor of the module. They outlive every
// editor: each component that installs one removes it before it is destroyed.
OrvaneButtonLookAndFeel& orvaneButtonLookAndFeel();
OrvaneComboLookAndFeel& orvaneComboLookAndFeel();
