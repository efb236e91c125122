#include "cli/sweep/DatabaseRecordStore.h"

#include "cli/common/DatabaseAccess.h"
#include "store/ReadRecorder.h"
#include "store/Today.h"

namespace skz::cli {

namespace {

class DatabaseRead final : public StoredRead {
public:
    DatabaseRead(const store::LocationChoice& where, store::ReadInfo info)
        : recorder_(where, std::move(info)) {}

    void Add(std::string_view fileLine) override { recorder_.AddFileLine(fileLine); }
    void CountRejected(std::int32_t count) override { recorder_.CountRejected(count); }
    bool Finish() override { return recorder_.Finish(); }
    StoredCounts Counts() const override {
        const store::ReadCounts counts = recorder_.Counts();
        return {counts.received, counts.newRecords, counts.known, counts.futureDated};
    }
    std::string Problem() const override { return StoreProblem(recorder_.Problem()); }

private:
    store::ReadRecorder recorder_;
};

} // namespace

std::unique_ptr<StoredRead> DatabaseRecordStore::BeginRead(const StationEntry& station,
                                                           const std::string& file) {
    return std::make_unique<DatabaseRead>(
        where_,
        store::ReadInfo{QString::fromStdString(station.phone), QStringLiteral("skzctl sweep"),
                        QString::fromStdString(file), store::Today()});
}

} // namespace skz::cli
