#pragma once

// The report's text content, laid out the same way by the PDF and the HTML: the header
// lines, the summary box, and the tables (daily, outages, events).

#include "report/ReportInput.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace skz::report {

struct ReportTable {
    QString title;
    QStringList header;
    std::vector<double> widths; // relative column widths
    std::vector<QStringList> rows;
    QString empty; // shown instead of rows when there are none
    QString note;  // small lines under the title, "\n" between them; empty for none
};

struct ReportModel {
    QString title;
    std::vector<std::pair<QString, QString>> header;
    std::vector<std::pair<QString, QString>> summary;
    std::vector<ReportTable> tables;
    QString signature;
};

ReportModel MakeReportModel(const ReportDocument& document);

} // namespace skz::report
