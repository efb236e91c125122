/*
 * Gives RunUnattended an empty body, so callers need no platform check.
 */
#include "cli/common/UnattendedProcess.h"

namespace skz::cli {

void RunUnattended() {}

} // namespace skz::cli
