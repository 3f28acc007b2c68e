/*
 * Supplies the fixed slip kinds and honorifics; the editor takes the first of each as its default.
 */
#include "core/SlipDocument.h"

QStringList FixedSlipKinds()
{
    return {QStringLiteral("納品・領収証"), QStringLiteral("納品・請求書"), QStringLiteral("納品書"),
            QStringLiteral("領収証"), QStringLiteral("請求書")};
}

QStringList Honorifics()
{
    return {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛")};
}
