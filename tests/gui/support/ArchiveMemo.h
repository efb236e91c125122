#pragma once

// The archive window's memo, line by line, as the engineer reads it.

#include "Windows.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

namespace skz::test {

inline QStringList ArchiveMemo(QWidget& window) {
    return Find<QPlainTextEdit>(window, "HistoryInf").toPlainText().split('\n');
}

} // namespace skz::test
