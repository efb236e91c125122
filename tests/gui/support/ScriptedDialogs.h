#pragma once

// Dialogs for window tests: every box shown is recorded, and Yes/No questions are answered
// from a queue (No when it is empty).

#include "gui/dialogs/Dialogs.h"

#include <QString>
#include <deque>
#include <vector>

namespace skz::test {

struct ShownBox {
    enum class Kind { Inform, Error, Ask } kind;
    QString caption;
    QString text;
    QString detail;
};

class ScriptedDialogs final : public Dialogs {
public:
    void Inform(const QString& caption, const QString& text, const QString& detail) override;
    void ReportError(const QString& caption, const QString& text, const QString& detail) override;
    bool Ask(const QString& caption, const QString& text) override;

    std::deque<bool> answers;
    std::vector<ShownBox> shown;
};

// Installs a ScriptedDialogs for the lifetime of the object.
class DialogsScript {
public:
    DialogsScript();
    ~DialogsScript();
    DialogsScript(const DialogsScript&) = delete;
    DialogsScript& operator=(const DialogsScript&) = delete;

    ScriptedDialogs* operator->() { return dialogs_; }
    ScriptedDialogs& operator*() { return *dialogs_; }

private:
    ScriptedDialogs* dialogs_;
};

} // namespace skz::test
