/*
 * Maps a quantity to its field in a record and to the Russian texts shown for it, and a state to
 * its name. The switches must be kept in step with the enum: a quantity without a case would be
 * read and named as energy, and given volts as its unit.
 */
#include "graphic/Quantity.h"

namespace skz::graphic {

// Hands out the stored integer unscaled; FillColumns divides by 100 when it makes the plot
// columns. Energy leaves the switch by `break`, so the function ends in a return whatever value
// comes in.
std::int64_t HundredthsOf(const ArchiveLine& record, Quantity quantity) {
    switch (quantity) {
    case Quantity::OutputVoltage:
        return record.outputVoltage;
    case Quantity::OutputCurrent:
        return record.outputCurrent;
    case Quantity::Potential:
        return record.potential;
    case Quantity::Battery:
        return record.battery;
    case Quantity::Mains:
        return record.mains;
    case Quantity::Energy:
        break;
    }
    return record.energy;
}

QString QuantityName(Quantity quantity) {
    switch (quantity) {
    case Quantity::OutputVoltage:
        return QStringLiteral("Напряжение выхода");
    case Quantity::OutputCurrent:
        return QStringLiteral("Ток выхода");
    case Quantity::Potential:
        return QStringLiteral("Защитный потенциал");
    case Quantity::Battery:
        return QStringLiteral("Напряжение аккумулятора");
    case Quantity::Mains:
        return QStringLiteral("Напряжение сети");
    case Quantity::Energy:
        break;
    }
    return QStringLiteral("Счетчик энергии");
}

QString QuantityShortName(Quantity quantity) {
    switch (quantity) {
    case Quantity::OutputVoltage:
        return QStringLiteral("U вых");
    case Quantity::OutputCurrent:
        return QStringLiteral("I вых");
    case Quantity::Potential:
        return QStringLiteral("U защ");
    case Quantity::Battery:
        return QStringLiteral("U акк");
    case Quantity::Mains:
        return QStringLiteral("U сети");
    case Quantity::Energy:
        break;
    }
    return QStringLiteral("Счетчик");
}

QString QuantityUnit(Quantity quantity) {
    switch (quantity) {
    case Quantity::OutputCurrent:
        return QStringLiteral("А");
    case Quantity::Energy:
        return QStringLiteral("кВт*ч");
    // The four voltages, the protective potential among them, share this unit.
    default:
        return QStringLiteral("В");
    }
}

QString StateName(ArchState state) {
    // Reuses the text that stands for the state in the archive file, read as UTF-8, with the
    // whitespace around it cut off for display.
    return QString::fromUtf8(ArchStateFileText(state)).trimmed();
}

} // namespace skz::graphic
