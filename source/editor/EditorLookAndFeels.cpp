#include "EditorLookAndFeels.h"

// Built on first use rather than at load: a look-and-feel needs the
// framework's colour constants, whose initialisation at load may come later
// than this file's, depending on the link order. Either way they live until
// the module unloads, after every editor is gone.
OrvaneButtonLookAndFeel& orvaneButtonLookAndFeel()
{
    static OrvaneButtonLookAndFeel look;
    return look;
}

OrvaneComboLookAndFeel& orvaneComboLookAndFeel()
{
    static OrvaneComboLookAndFeel look;
    return look;
}
