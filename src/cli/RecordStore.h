#pragma once

// Where the sweep puts the archive records its calls bring: the station history. The sweep
// hands each record over as it arrives and learns whether it was new to the history or
// already there.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skz::cli {

struct StationRecord {
    std::string_view name;
    std::string_view phone;
    std::string_view fileLine; // as in "TextRes.txt", without its CR LF
    std::span<const std::int32_t> registers;
};

enum class StoreResult { New, Known, Failed };

class RecordStore {
public:
    virtual ~RecordStore() = default;
    virtual StoreResult Store(const StationRecord& record) = 0;
    // Why the last Store failed.
    virtual std::string Problem() const = 0;
};

// No history database: every record received counts as new, and is kept only in the
// archive files (--archive-dir).
class ReceivedRecords final : public RecordStore {
public:
    StoreResult Store(const StationRecord&) override { return StoreResult::New; }
    std::string Problem() const override { return {}; }
};

} // namespace skz::cli
