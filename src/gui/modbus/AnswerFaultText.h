#pragma once

// Why a station exchange failed, in the windows' words (Russian). The one home of that
// wording; skzctl and the trace use DescribeAnswerFault, the English words of the same faults.

#include "proto/modbus/AnswerFault.h"

#include <QString>

namespace skz {

// "нет ответа", "ошибка LRC", "исключение 2, недопустимый адрес данных", …; "ответ принят"
// for an accepted answer.
QString AnswerFaultText(const AnswerCheck& check);

} // namespace skz
