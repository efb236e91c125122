/*
 * Stores one station's read in the history database: BeginRead hands out a DatabaseRead, the
 * caller feeds it raw file lines through Add, and Finish closes the read with the caller's
 * received and rejected counts.
 */
#include "cli/sweep/DatabaseRecordStore.h"

#include "store/ReadRecorder.h"
#include "store/Today.h"

namespace skz::cli {

namespace {

class DatabaseRead final : public StoredRead {
public:
    DatabaseRead(const store::LocationChoice& where, store::ReadInfo info)
        : recorder_(where, std::move(info)) {}

    void Add(std::string_view fileLine) override { recorder_.AddFileLine(fileLine); }
    store::ReadTakenIn Finish(std::int32_t received, std::int32_t rejected) override {
        return recorder_.FinishRead(received, rejected);
    }

private:
    store::ReadRecorder recorder_;
};

} // namespace

std::unique_ptr<StoredRead> DatabaseRecordStore::BeginRead(const StationEntry& station,
                                                           const std::string& file) {
    // The recorder is built anew for each read, so two reads share only the location they write
    // to.
    return std::make_unique<DatabaseRead>(
        where_,
        store::ReadInfo{QString::fromStdString(station.phone), QStringLiteral("skzctl sweep"),
                        QString::fromStdString(file), store::Today()});
}

} // namespace skz::cli
