/*
 * Keeps the current Dialogs object in one replaceable slot and supplies the message boxes that
 * fill it by default. Callers reach the slot through UserDialogs() at each use, so a replacement
 * takes effect from the next box.
 */
#include "gui/dialogs/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace skz {

namespace {

class MessageBoxes final : public Dialogs {
public:
    void Inform(const QString& caption, const QString& text, const QString& detail) override {
        Show(QMessageBox::Information, caption, text, detail);
    }

    void ReportError(const QString& caption, const QString& text, const QString& detail) override {
        Show(QMessageBox::Critical, caption, text, detail);
    }

    bool Ask(const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // Every question leads to an exchange with the station on Yes: only a deliberate Yes
        // may send, so Enter, like Escape, answers No.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

private:
    // exec() blocks until the box is closed. An empty detail leaves the box with its main text
    // alone.
    static void Show(QMessageBox::Icon icon, const QString& caption, const QString& text,
                     const QString& detail) {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
        box.setInformativeText(detail);
        box.exec();
    }
};

// Being a function static, the slot is filled on first use and does not depend on the order in
// which globals are built.
std::unique_ptr<Dialogs>& Installed() {
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<MessageBoxes>();
    return dialogs;
}

} // namespace

Dialogs& UserDialogs() {
    return *Installed();
}

std::unique_ptr<Dialogs> InstallDialogs(std::unique_ptr<Dialogs> dialogs) {
    // The move leaves the slot null until the next line refills it, so UserDialogs() must not be
    // called in between.
    auto replaced = std::move(Installed());
    Installed() = dialogs ? std::move(dialogs) : std::make_unique<MessageBoxes>();
    return replaced;
}

} // namespace skz
