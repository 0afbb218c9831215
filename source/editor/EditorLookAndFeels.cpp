#include "EditorLookAndFeels.h"

namespace
{
    OrvaneButtonLookAndFeel buttonLook;
    OrvaneComboLookAndFeel comboLook;
}

OrvaneButtonLookAndFeel& orvaneButtonLookAndFeel() { return buttonLook; }
OrvaneComboLookAndFeel& orvaneComboLookAndFeel()   { return comboLook; }
