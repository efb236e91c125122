#pragma once

// The report as a PDF an inspector can file: A4, fonts embedded (PDF/A-1b), plots as
// vectors, the tables paged with their headings repeated.

#include "report/ReportInput.h"

#include <QString>

class QIODevice;

namespace skz::report {

void WriteReportPdf(const ReportDocument& document, QIODevice& device);

// False with `error` set when the file cannot be written; a file that was there stays as
// it was then.
bool WriteReportPdfFile(const ReportDocument& document, const QString& path, QString& error);

} // namespace skz::report
