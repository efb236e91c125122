// "-" names standard output wherever skzctl writes a file; any other name is the file.

#include "cli/common/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace skz::cli {
namespace {

// The test body runs with a temporary folder as the working directory, so relative names such as
// "--" land there, and both console streams are buffers it can inspect.
struct Output : testing::Test {
    QTemporaryDir folder;
    std::ostringstream out;
    std::ostringstream err;
    Console console{out, err};
    // Cyrillic UTF-8 and a CR LF end mean that any re-encoding or line-end translation would show
    // in the byte comparisons.
    const std::string bytes = "Дата-25.12-14:30:05  Напряжение = 48,00 V\r\n";

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Saved before the change so that TearDown can leave the folder before QTemporaryDir
        // removes it.
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

TEST_F(Output, DashIsStandardOutputAndNoFile) {
    EXPECT_EQ(WriteOutput("-", bytes, console), "");
    EXPECT_EQ(out.str(), bytes);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_EQ(OutputName("-"), "standard output");
}

TEST_F(Output, AnyOtherNameIsTheFile) {
    for (const char* name : {"--", "-.txt", "Отчёты.csv"}) {
        EXPECT_EQ(WriteOutput(name, bytes, console), "") << name;
        QFile file(QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll().toStdString(), bytes) << name;
        EXPECT_EQ(OutputName(name), "\"" + std::string(name) + "\"");
    }
    EXPECT_EQ(out.str(), "");
}

TEST_F(Output, AStandardOutputThatTakesNothingIsReported) {
    // With badbit set, insertions fail, so WriteOutput must return its error text instead of the
    // empty string that means success.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(WriteOutput("-", bytes, console), "cannot write to standard output");
}

} // namespace
} // namespace skz::cli
