#include "gui/connection/PortFailureText.h"

namespace skz {

QString PortFailureDetail(const PortOpenFailure& failure) {
    QString detail = QStringLiteral("Устройство %1").arg(QString::fromStdString(failure.device));
    if (!failure.reason.empty()) {
        detail += QStringLiteral(": %1").arg(QString::fromStdString(failure.reason));
    }
    detail += QLatin1Char('.');
    if (failure.accessDenied) {
        const QString group = failure.deviceGroup.empty()
                                  ? QStringLiteral("dialout")
                                  : QString::fromStdString(failure.deviceGroup);
        detail += QStringLiteral("\nНет доступа к порту: пользователь должен входить в группу "
                                 "«%1», которой принадлежит устройство (sudo usermod -aG %1 "
                                 "$USER, затем войти в систему заново).")
                      .arg(group);
    }
    return detail;
}

} // namespace skz
