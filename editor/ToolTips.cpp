// The catalogue's tool tips, from the row of the design's table.
#include "editor/ToolTips.h"

#include "catalogue/Catalogue.h"
#include "model/Weight.h"

namespace kestrel {

QString CatalogueToolTip(const MechDesign& design, const QString& name) {
    const QByteArray latin1 = name.toLatin1();
    const int32_t row =
        FindRowNamed(design.Table, std::string_view(latin1.constData(), latin1.size()));
    if (row < 0) return {};
    const EquipmentEntry& entry = design.Table[row];
    QString tons = QString::number(entry.Tons);
    const double designTons = ItemTons(design, row);
    if (designTons != entry.Tons)
        tons += QStringLiteral(" (%1 in this design)").arg(QString::number(designTons));
    QString crits = QString::number(entry.Crits);
    const int32_t designSlots = ItemSlots(design, row);
    if (designSlots != entry.Crits)
        crits += QStringLiteral(" (%1 in this design)").arg(designSlots);
    return QStringLiteral("%1\nTons: %2\nSlots: %3\nDamage: %4\nHeat: %5\n"
                          "Range: minimum %6, short %7, medium %8, long %9\nShots per ton: %10")
        .arg(name, tons, crits)
        .arg(entry.Damage)
        .arg(entry.Heat)
        .arg(entry.MinRange)
        .arg(entry.ShortRange)
        .arg(entry.MediumRange)
        .arg(entry.LongRange)
        .arg(entry.AmmoPerTon);
}

} // namespace kestrel
