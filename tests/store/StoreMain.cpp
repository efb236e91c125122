// Qt SQL wants an application object; the PostgreSQL cluster is stopped before it goes.

#include "DatabaseBackends.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new skz::test::PgEnvironment);
    return RUN_ALL_TESTS();
}
