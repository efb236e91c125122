// Window tests run offscreen, with the comma as decimal separator as in the station's
// home locale; a PostgreSQL cluster started by a history test stops before the application
// object goes.

#include "DatabaseBackends.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The station history of the archive reads in a folder of the test run's own, never the
    // user's.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new skz::test::PgEnvironment);
    return RUN_ALL_TESTS();
}
