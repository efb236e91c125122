#pragma once

// The fleet's record as a PDF file or a folder of HTML pages, each station's plot read from
// the history when its page is made, one station's records in memory at a time. For skzctl
// fleet and for Graphic's fleet window alike.

#include "station/fleet/FleetRecord.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QString>
#include <vector>

namespace skz {

struct FleetDocumentWrite {
    store::StoreError error; // the history failed while a station's records were read
    QString fileProblem;     // the file or folder could not be written: why, in words
    bool Written() const { return !error.Failed() && fileProblem.isEmpty(); }
};

// `lines` are the record's (all of them, or those shown), worst first.
FleetDocumentWrite WriteFleetPdf(store::Database& db, const FleetRequest& request,
                                 const std::vector<analysis::fleet::FleetLine>& lines,
                                 const QString& path);

FleetDocumentWrite WriteFleetHtml(store::Database& db, const FleetRequest& request,
                                  const std::vector<analysis::fleet::FleetLine>& lines,
                                  const QString& folder);

} // namespace skz
