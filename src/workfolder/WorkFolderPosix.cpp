#include "workfolder/WorkFolder.h"

namespace skz {

void SettleWorkFolder() {}

} // namespace skz
