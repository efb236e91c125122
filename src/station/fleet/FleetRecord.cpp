/*
 * Turns the station history into fleet lines. ReadFleetRecord settles the list of stations, fills
 * in each one's name and last read from the history, and passes it to ReadLine, which runs the
 * report's analysis and adds the queue's calls. ReadFleetLine takes the same path for a single
 * station with facts supplied by its caller. One LineReaders serves a whole record, so its readers
 * are set up once and not per station. The first history error ends the record.
 */
#include "station/fleet/FleetRecord.h"

#include "station/fleet/QueueCalls.h"
#include "station/report/StationReportInput.h"
#include "store/DatabaseQueries.h"

#include <map>
#include <optional>

namespace skz {

namespace {

using analysis::fleet::FindProfile;
using analysis::fleet::FleetProfile;
using analysis::fleet::StationFacts;

// Returns a reference into `request` or `station`, so both must outlive its use.
const std::string& ProfileName(const FleetRequest& request, const FleetStation& station) {
    return station.profile.empty() ? request.profile : station.profile;
}

// The stations the request names, or every station of the history, with their names.
std::vector<FleetStation> StationsOf(const FleetRequest& request,
                                     const std::vector<store::StationSummary>& held) {
    if (request.stations) {
        return *request.stations;
    }
    std::vector<FleetStation> stations;
    stations.reserve(held.size());
    for (const auto& summary : held) {
        // Name and profile stay empty: ReadFleetRecord takes the name from the history, and
        // ProfileName falls back to the request's profile.
        stations.push_back({summary.phone.toStdString(), {}, {}});
    }
    return stations;
}

// The history's statements for one station after another; the queue's calls only when the
// history keeps a queue.
struct LineReaders {
    explicit LineReaders(store::Database& db) : span(db) {
        // The queue's tables may be absent, and statements naming them could then not be prepared,
        // so the reader is made only after this check.
        if (KeepsQueueCalls(db)) {
            calls.emplace(db);
        }
    }
    store::ReportSpanReader span;
    std::optional<QueueCallsReader> calls;
};

FleetLineRead ReadLine(LineReaders& readers, const StationFacts& facts, const FleetProfile& profile,
                       analysis::Time from, analysis::Time to, std::int64_t now) {
    FleetLineRead read;
    analysis::AnalysisRequest request;
    request.from = from;
    request.to = to;
    request.band = profile.band;
    const QString phone = QString::fromStdString(facts.phone);
    const StationReportInput input = ReadStationReportInput(readers.span, phone, request);
    // An unknown station is let through and ends as a line without an analysis; any other error
    // leaves `read.line` empty, which callers take as failure.
    if (input.error.Failed() && input.error.fault != store::StoreFault::UnknownStation) {
        read.error = input.error;
        return read;
    }
    StationFacts known = facts;
    if (readers.calls) {
        QueueCalls calls = readers.calls->Read(phone, from, to);
        if (calls.error.Failed()) {
            read.error = calls.error;
            return read;
        }
        // Added before the check for records, so a station that was called but gave no records
        // still shows its call figures.
        known.calls = calls.calls;
    }
    if (!input.input || input.noRecords) {
        read.line = analysis::fleet::MakeFleetLine(known, nullptr, profile, from, to, now);
        return read;
    }
    // The station report's own analysis of the span, its archiving period chosen as the
    // report chooses it.
    const analysis::StationAnalysis analysis =
        report::MakeReportDocument(*input.input, request, 0).analysis;
    read.line = analysis::fleet::MakeFleetLine(known, &analysis, profile, from, to, now);
    return read;
}

} // namespace

std::string UnknownProfile(const FleetRequest& request) {
    // The request's own profile is checked first and must exist even when every station names one
    // of its own.
    if (!FindProfile(request.profiles, request.profile)) {
        return request.profile;
    }
    if (request.stations) {
        for (const auto& station : *request.stations) {
            if (!FindProfile(request.profiles, ProfileName(request, station))) {
                // Never empty here: a station without a profile resolves to the request's, which
                // has already been found.
                return station.profile;
            }
        }
    }
    return {};
}

FleetLineRead ReadFleetLine(store::Database& db, const StationFacts& facts,
                            const FleetProfile& profile, analysis::Time from, analysis::Time to,
                            std::int64_t now) {
    LineReaders readers(db);
    return ReadLine(readers, facts, profile, from, to, now);
}

FleetRecord ReadFleetRecord(store::Database& db, const FleetRequest& request,
                            const FleetProgress& progress, const FleetStop& stop) {
    FleetRecord record;
    LineReaders readers(db);
    record.callsKept = readers.calls.has_value();
    const store::StationList held = store::ListStations(db);
    if (held.error.Failed()) {
        record.error = held.error;
        return record;
    }
    std::map<std::string, const store::StationSummary*> byPhone;
    // The map points into `held.stations`, so `held` must stay unchanged for as long as `byPhone`
    // is used.
    for (const auto& summary : held.stations) {
        byPhone[summary.phone.toStdString()] = &summary;
    }
    const std::vector<FleetStation> stations = StationsOf(request, held.stations);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        // `i` counts the stations already done. A stop at the third of ten comes after progress(2,
        // 10) and leaves two lines; there is no final progress(10, 10).
        if (progress) {
            progress(i, stations.size());
        }
        if (stop && stop()) {
            // Returning here skips the ordering at the end, so a stopped record's lines stay in
            // reading order; the same holds after an error.
            record.stopped = true;
            return record;
        }
        const FleetStation& station = stations[i];
        StationFacts facts{station.phone, station.name, std::nullopt, std::nullopt};
        // The history's name wins over the request's unless it is empty. A phone the history lacks
        // keeps the request's name and has no last read.
        if (const auto found = byPhone.find(station.phone); found != byPhone.end()) {
            if (!found->second->name.isEmpty()) {
                facts.name = found->second->name.toStdString();
            }
            facts.lastRead = found->second->lastRead;
        }
        // Dereferenced just below without a check, which is why callers must rule out unknown
        // profiles beforehand.
        const FleetProfile* profile = FindProfile(request.profiles, ProfileName(request, station));
        FleetLineRead read =
            ReadLine(readers, facts, *profile, request.from, request.to, request.now);
        if (!read.line) {
            record.error = read.error;
            return record;
        }
        record.lines.push_back(std::move(*read.line));
    }
    analysis::fleet::OrderWorstFirst(record.lines);
    return record;
}

} // namespace skz
