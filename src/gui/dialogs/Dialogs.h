#pragma once

// The one seam through which windows inform, report errors and ask Yes/No. The program
// shows message boxes; tests install a scripted one.

#include <QString>
#include <memory>

namespace skz {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An information box with an OK button; `detail` is a second, smaller line.
    virtual void Inform(const QString& caption, const QString& text,
                        const QString& detail = {}) = 0;
    // An error box with an OK button.
    virtual void ReportError(const QString& caption, const QString& text,
                             const QString& detail = {}) = 0;
    // A confirmation box with the buttons Yes and No; true for Yes.
    virtual bool Ask(const QString& caption, const QString& text) = 0;
};

// The dialogs in use: message boxes unless another set is installed.
Dialogs& UserDialogs();
// Installs `dialogs` (nullptr brings the message boxes back); returns the one it replaces.
std::unique_ptr<Dialogs> InstallDialogs(std::unique_ptr<Dialogs> dialogs);

} // namespace skz
