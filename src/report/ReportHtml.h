#pragma once

// The report as one self-contained HTML file: the same content as the PDF, the plots as
// inline SVG, no outside resource.

#include "report/ReportInput.h"

#include <QString>

namespace skz::report {

QString MakeReportHtml(const ReportDocument& document);

bool WriteReportHtmlFile(const ReportDocument& document, const QString& path, QString& error);

} // namespace skz::report
