#pragma once

// The fleet's record in words, laid out the same way by the PDF and the HTML: the title, the
// fleet's summary, the table of stations, and each station's figures, quarters and outages.

#include "report/ReportModel.h"
#include "report/fleet/FleetDocument.h"

#include <QString>
#include <string_view>
#include <utility>
#include <vector>

namespace skz::report {

using KeyValues = std::vector<std::pair<QString, QString>>;

QString FleetTitle();
// The span's days: 01.10.2025 — 31.03.2026.
QString FleetSpanText(const FleetDocument& document);
// A rule in Russian with its short code: "Простой в квартале (quarter-downtime)".
QString RuleText(std::string_view code);
// The span and the document's making.
KeyValues FleetHeader(const FleetDocument& document);
// The profiles the lines name, with their thresholds.
ReportTable ProfileTable(const FleetDocument& document);
// The rules' numbers, which the table of stations gives: "Нарушения: 1 — no-record; …".
QString RuleLegend();
// Stations, mean coverage, stations in exception by rule, total downtime.
KeyValues FleetSummary(const FleetDocument& document);
// Every station, worst first.
ReportTable FleetStationTable(const FleetDocument& document);

QString StationTitle(const analysis::fleet::FleetLine& line);
KeyValues StationFigures(const analysis::fleet::FleetLine& line);
ReportTable QuarterTable(const analysis::fleet::FleetLine& line);
ReportTable OutageRegister(const analysis::fleet::FleetLine& line);

} // namespace skz::report
