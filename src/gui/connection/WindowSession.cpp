/*
 * Keeps the shared session in a function static, built on first use.
 */
#include "gui/connection/WindowSession.h"

namespace skz {

StationSession& WindowSession() {
    static StationSession session;
    return session;
}

} // namespace skz
