/*
 * Maps the fault of a checked answer to one Russian phrase, filling in numbers from the same
 * AnswerCheck where they help. Modbus exceptions take a second lookup by code.
 */
#include "gui/modbus/AnswerFaultText.h"

namespace skz {

namespace {

// The standard meaning of a Modbus exception code.
QString ExceptionText(std::int32_t code) {
    // Codes without a case, such as 7 or 9, fall to the default; the caller prints the number in
    // front, so it is not lost.
    switch (code) {
    case 1:
        return QStringLiteral("недопустимая функция");
    case 2:
        return QStringLiteral("недопустимый адрес данных");
    case 3:
        return QStringLiteral("недопустимое значение данных");
    case 4:
        return QStringLiteral("отказ устройства");
    case 5:
        return QStringLiteral("запрос принят, выполняется");
    case 6:
        return QStringLiteral("устройство занято");
    case 8:
        return QStringLiteral("ошибка чётности памяти");
    case 10:
        return QStringLiteral("шлюз: путь недоступен");
    case 11:
        return QStringLiteral("шлюз: устройство не отвечает");
    default:
        return QStringLiteral("неизвестное исключение");
    }
}

} // namespace

QString AnswerFaultText(const AnswerCheck& check) {
    // What `received` and `expected` mean depends on the fault, so each case picks its own fields:
    // `expected` is a function code for OtherFunction but a byte count for ByteCount.
    switch (check.fault) {
    case AnswerFault::None:
        return QStringLiteral("ответ принят");
    case AnswerFault::NoFrame:
        return QStringLiteral("нет полного кадра");
    case AnswerFault::NotHex:
        return QStringLiteral("недопустимый символ в кадре");
    case AnswerFault::TooShort:
        return QStringLiteral("слишком короткий ответ");
    case AnswerFault::BadLrc:
        return QStringLiteral("ошибка LRC");
    case AnswerFault::OtherFunction:
        // The cast makes arg() print a number even if the field is a character-sized type:
        // function 4 where 3 was expected gives "функция 4 вместо 3".
        return QStringLiteral("функция %1 вместо %2")
            .arg(static_cast<int>(check.function))
            .arg(check.expected);
    case AnswerFault::Exception:
        return QStringLiteral("исключение %1, %2")
            .arg(check.received)
            .arg(ExceptionText(check.received));
    case AnswerFault::ByteCount:
        // For example, received 2 and expected 4 give "число байт 2 вместо 4".
        return QStringLiteral("число байт %1 вместо %2").arg(check.received).arg(check.expected);
    case AnswerFault::Echo:
        return QStringLiteral("эхо регистра %1 вместо %2").arg(check.received).arg(check.expected);
    case AnswerFault::CountOutOfRange:
        return QStringLiteral("количество %1 не помещается в ответ").arg(check.expected);
    case AnswerFault::Unsupported:
        return QStringLiteral("нет проверки для функции %1").arg(check.expected);
    case AnswerFault::NoAnswer:
        return QStringLiteral("нет ответа");
    case AnswerFault::Cancelled:
        return QStringLiteral("запрос отменён");
    case AnswerFault::NotSent:
        return QStringLiteral("запрос не отправлен");
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn when a new fault has no text.
    return QStringLiteral("ответ отвергнут");
}

} // namespace skz
