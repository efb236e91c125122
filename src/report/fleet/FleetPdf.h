#pragma once

// The fleet's record as a PDF an inspector files: A4, fonts embedded (PDF/A-1b). A title
// page with the span, the profiles and the fleet's summary; the table of every station,
// worst first, paged; then a page for each station in exception with its figures, its
// quarters, its outage register and its potential and current over the span.

#include "report/fleet/FleetDocument.h"

#include <QString>

class QIODevice;

namespace skz::report {

// False with `error` set when a station's records could not be read for its plot.
bool WriteFleetPdf(const FleetDocument& document, const FleetPlotSource& plots, QIODevice& device,
                   QString& error);

// False with `error` set when the file cannot be written or a station read; a file that
// was there stays as it was then.
bool WriteFleetPdfFile(const FleetDocument& document, const FleetPlotSource& plots,
                       const QString& path, QString& error);

} // namespace skz::report
