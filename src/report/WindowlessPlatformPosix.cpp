#include "report/WindowlessPlatform.h"

#include <QtGlobal>

namespace skz::report {

// The offscreen platform is part of Debian's QtGui.
QString UseWindowlessPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return {};
}

} // namespace skz::report
