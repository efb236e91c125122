#pragma once

// The texts of the program's message boxes, exactly as the user sees them.

#include <QString>

namespace skz::Messages {

// The caption of the plain information and error boxes.
inline const QString APP_CAPTION = QStringLiteral("skz-remote");

inline const QString ENTER_PHONE_NUMBER = QStringLiteral("Укажите номер телефона.");
inline const QString PORT_OPEN_ERROR = QStringLiteral("Ошибка открытия порта.");
inline const QString NOT_CONNECTED = QStringLiteral("Соединение не установлено.");
inline const QString NOT_SUPPORTED_YET = QStringLiteral("Пока не поддерживается.");
inline const QString REPEAT_QUESTION = QStringLiteral("Неудача. Пвторить ?");

} // namespace skz::Messages
