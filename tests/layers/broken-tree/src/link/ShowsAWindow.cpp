// A link unit that reaches up into the windows: what the layer check must refuse.
#include "gui/dialogs/Dialogs.h"
