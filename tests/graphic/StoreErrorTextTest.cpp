// The history's faults in the viewer's words: a station the history does not hold in its own
// sentence, the database's words and the reason a history could not be opened as they come.

#include "graphic/window/StoreErrorText.h"

#include <QTest>

namespace skz::graphic {

using store::StoreError;
using store::StoreFault;

class StoreErrorTextTest : public QObject {
    Q_OBJECT

private slots:
    void eachFaultInTheViewersWords_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown station")
            << static_cast<int>(StoreFault::UnknownStation) << QString() << "0999"
            << "В базе истории нет станции 0999 — её станции перечисляет «Открыть станцию…» "
               "(или skzctl history).";
        QTest::newRow("connection lost")
            << static_cast<int>(StoreFault::ConnectionLost) << QString() << QString()
            << "the connection to the history database is lost";
        QTest::newRow("query failed")
            << static_cast<int>(StoreFault::QueryFailed) << "database disk image is malformed"
            << QString() << "database disk image is malformed";
        QTest::newRow("not opened")
            << static_cast<int>(StoreFault::NotOpened) << "cannot create the folder \"/x\""
            << QString() << "cannot create the folder \"/x\"";
    }

    void eachFaultInTheViewersWords() {
        QFETCH(int, fault);
        QFETCH(QString, detail);
        QFETCH(QString, station);
        QFETCH(QString, text);
        QCOMPARE(StoreErrorText({static_cast<StoreFault>(fault), detail, station}), text);
    }
};

} // namespace skz::graphic

QTEST_GUILESS_MAIN(skz::graphic::StoreErrorTextTest)
#include "StoreErrorTextTest.moc"
