#include "cli/common/BinaryStandardStreams.h"

namespace skz::cli {

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

} // namespace skz::cli
