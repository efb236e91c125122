// The history's faults in the words of the windows and the viewer: a station the history does
// not hold in its own sentence, the database's words and the reason a history could not be
// opened as they come.

#include "storetext/StoreErrorText.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz::storetext {
namespace {

using store::StoreError;
using store::StoreFault;

struct TextRow {
    const char* name;
    StoreError error;
    QString text;
};

class StoreErrorWords : public testing::TestWithParam<TextRow> {};

TEST_P(StoreErrorWords, AsTheWindowsSayIt) {
    EXPECT_EQ(StoreErrorText(GetParam().error).toStdString(), GetParam().text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreErrorWords,
    testing::ValuesIn(std::vector<TextRow>{
        {"unknown station", store::UnknownStationError(QStringLiteral("0999")),
         QStringLiteral("В базе истории нет станции 0999 — её станции перечисляет «Открыть "
                        "станцию…» (или skzctl history).")},
        {"connection lost",
         {StoreFault::ConnectionLost, {}, {}},
         QStringLiteral("the connection to the history database is lost")},
        {"query failed",
         {StoreFault::QueryFailed, QStringLiteral("database disk image is malformed"), {}},
         QStringLiteral("database disk image is malformed")},
        {"not opened",
         {StoreFault::NotOpened, QStringLiteral("cannot create the folder \"/x\""), {}},
         QStringLiteral("cannot create the folder \"/x\"")},
    }),
    test::RowName{});

} // namespace
} // namespace skz::storetext
