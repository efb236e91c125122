// An archive file that gives no report input says why, in the viewer's words.

#include "report/ArchiveFileInput.h"

#include "RowName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace skz::report {
namespace {

using namespace std::chrono;

// A text ending in a colon and a blank expects the system's own reason after it. The reason varies
// with platform and language, so it cannot stand in the table.
struct FileRow {
    const char* name;
    const char* file;
    ArchiveFileFault fault;
    const char* text; // the viewer's words, %1 the path
};

class ArchiveFileInputError : public testing::TestWithParam<FileRow> {};

TEST_P(ArchiveFileInputError, CarriesTheFaultAndIsWordedForTheViewer) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile empty(folder.filePath("empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile huge(folder.filePath("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte above the limit, the smallest size that has to be refused.
    ASSERT_TRUE(huge.resize(LARGEST_ARCHIVE_FILE + 1));
    huge.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.txt"));

    const QString path = folder.filePath(GetParam().file);
    const auto input = ReadArchiveFileInput(path, 2026y / January / 10);
    const auto* error = std::get_if<ArchiveFileError>(&input);
    // get_if gives null when the file was accepted, so the test has to stop before the pointer is
    // used.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->fault, GetParam().fault);
    EXPECT_EQ(error->path, path);
    QString expected = QString::fromUtf8(GetParam().text).arg(path);
    // The reason is checked for presence first; otherwise an empty one would match its own empty
    // text.
    if (expected.endsWith(": ")) {
        ASSERT_FALSE(error->reason.isEmpty()) << "the system's reason";
        expected += error->reason;
    }
    EXPECT_EQ(ArchiveFileErrorText(*error), expected);
}

// A missing file and a folder share their wording, so the fault is what tells them apart. The
// empty file was read without trouble, hence fault None, yet it still gives an error for want of
// records.
INSTANTIATE_TEST_SUITE_P(
    Files, ArchiveFileInputError,
    testing::ValuesIn(std::vector<FileRow>{
        {"missing", "missing.txt", ArchiveFileFault::Missing, "Не удаётся открыть файл %1: "},
        {"a folder", "folder.txt", ArchiveFileFault::Unreadable, "Не удаётся открыть файл %1: "},
        {"too large", "huge.txt", ArchiveFileFault::TooLarge, "Файл %1 слишком велик для архива"},
        {"no record", "empty.txt", ArchiveFileFault::None, "В файле %1 нет записей архива"},
    }),
    test::RowName{});

} // namespace
} // namespace skz::report
