/*
 * Replaces the program's dialogs with a recorder that stores each box in shown and answers
 * questions from a queue, installed for as long as a DialogsScript lives.
 */
#include "ScriptedDialogs.h"

namespace skz::test {

void ScriptedDialogs::Inform(const QString& caption, const QString& text, const QString& detail) {
    shown.push_back({ShownBox::Kind::Inform, caption, text, detail});
}

void ScriptedDialogs::ReportError(const QString& caption, const QString& text,
                                  const QString& detail) {
    shown.push_back({ShownBox::Kind::Error, caption, text, detail});
}

bool ScriptedDialogs::Ask(const QString& caption, const QString& text) {
    shown.push_back({ShownBox::Kind::Ask, caption, text, {}});
    // An unscripted question gets No, so a repeat loop ends instead of waiting for a user.
    if (answers.empty()) {
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

DialogsScript::DialogsScript() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Ownership moves to InstallDialogs on the next line, so the plain pointer is taken first.
    dialogs_ = dialogs.get();
    InstallDialogs(std::move(dialogs));
}

DialogsScript::~DialogsScript() {
    InstallDialogs(nullptr);
}

} // namespace skz::test
