/*
 * Keeps an entry for each station on call: Begin makes it without a read, the first Add opens the
 * read in the store, and Finish removes it. Records for a station without an entry are dropped.
 */
#include "cli/sweep/CallReads.h"

namespace skz::cli {

CallReads::CallReads(const std::vector<StationEntry>& stations, RecordStore& store, FileOf fileOf)
    : stations_(stations), store_(store), fileOf_(std::move(fileOf)) {}

void CallReads::Begin(std::size_t station) {
    // Also lets go of a read that an earlier call of the station left unfinished.
    calls_[station].reset();
}

void CallReads::Add(std::size_t station, std::string_view fileLine) {
    const auto call = calls_.find(station);
    if (call == calls_.end()) {
        return;
    }
    auto& read = call->second;
    if (!read) {
        read = store_.BeginRead(stations_[station], fileOf_(stations_[station]));
    }
    read->Add(fileLine);
}

std::optional<store::ReadTakenIn> CallReads::Finish(std::size_t station, std::int32_t received,
                                                    std::int32_t rejected) {
    const auto call = calls_.find(station);
    if (call == calls_.end()) {
        return std::nullopt;
    }
    // The entry goes before the read is finished, so a second Finish finds none.
    const std::unique_ptr<StoredRead> read = std::move(call->second);
    calls_.erase(call);
    if (!read) {
        // No record came to the history: nothing of the read is in it.
        return store::JudgeTakenIn(true, {}, {}, received);
    }
    return read->Finish(received, rejected);
}

} // namespace skz::cli
