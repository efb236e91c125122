// GoogleTest's main inside a QGuiApplication on the platform skzctl lays its reports out on:
// offscreen on Linux, the windows platform on Windows.

#include "report/WindowlessPlatform.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <iostream>

int main(int argc, char** argv) {
    if (const QString problem = skz::report::UseWindowlessPlatform(); !problem.isEmpty()) {
        std::cerr << problem.toStdString() << "\n";
        return 1;
    }
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
