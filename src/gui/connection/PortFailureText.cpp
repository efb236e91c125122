/*
 * Words the detail lines for a port that did not open and for a call that did not connect,
 * choosing the sentences by what the failure or dial report holds.
 */
#include "gui/connection/PortFailureText.h"

namespace skz {

QString PortFailureDetail(const PortOpenFailure& failure) {
    QString detail = QStringLiteral("Устройство %1").arg(QString::fromStdString(failure.device));
    // With a reason the line reads device, colon, reason; without one the full stop follows the
    // device directly.
    if (!failure.reason.empty()) {
        detail += QStringLiteral(": %1").arg(QString::fromStdString(failure.reason));
    }
    detail += QLatin1Char('.');
    if (failure.inUse) {
        detail += failure.holder.empty() ? QStringLiteral("\nПорт занят другой программой.")
                                         : QStringLiteral("\nПорт занят другой программой: %1.")
                                               .arg(QString::fromStdString(failure.holder));
    }
    if (failure.joiningGroupHelps) {
        const QString group = QString::fromStdString(failure.deviceGroup);
        // The marker %1 stands here twice, and the one arg call fills both with the group.
        detail += QStringLiteral("\nНет доступа к порту: пользователь должен входить в группу "
                                 "«%1», которой принадлежит устройство (sudo usermod -aG %1 "
                                 "$USER, затем войти в систему заново).")
                      .arg(group);
    }
    return detail;
}

QString ConnectFailureDetail(std::int32_t connectResult, const DialReport& dial,
                             const std::string& device) {
    const QString where = QString::fromStdString(device);
    // Checked first, since without a dial the outcome and the waiting time below have nothing to
    // tell.
    if (connectResult < 0 || !dial.dialled) {
        return QStringLiteral("Модем на %1 не отвечает на команды AT.").arg(where);
    }
    // Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
    const auto seconds = (dial.waited.count() + 500) / 1000;
    if (dial.outcome.empty()) {
        return QStringLiteral("Модем на %1 не получил ответа за %2 с.").arg(where).arg(seconds);
    }
    return QStringLiteral("Модем на %1 ответил «%2» через %3 с.")
        .arg(where, QString::fromStdString(dial.outcome))
        .arg(seconds);
}

} // namespace skz
