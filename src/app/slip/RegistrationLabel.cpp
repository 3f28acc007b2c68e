/*
 * Creates and fills the on-screen registration-number label. create stores the line mode in a
 * dynamic property, and show reads it back to choose the separator.
 */
#include "app/slip/RegistrationLabel.h"

#include "app/slip/FormFonts.h"
#include "app/common/ScreenUnits.h"
#include "print/forms/SlipFormGeometry.h"

#include <QLabel>

namespace RegistrationLabel {

QLabel *create(QWidget *parent, double left, double top, double width, bool twoLines)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("registrationLabel"));
    label->setProperty("twoLines", twoLines);
    // Two lines use 8 pt type and one line uses 9 pt, so the text fits the shorter box.
    label->setFont(FormFont(FieldFont{PGothicFontName(), twoLines ? 8.0 : 9.0, false}));
    label->setStyleSheet(QStringLiteral("color: #0000C0; background: transparent;"));
    // Clicks pass through the label to the fields beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Two lines get 7 mm of height, one line gets 4.3 mm.
    PlaceMm(label, left, top, width, twoLines ? 7.0 : 4.3);
    label->hide();
    return label;
}

void show(QLabel *label, const QString &number)
{
    if (!label) return;
    const bool twoLines = label->property("twoLines").toBool();
    label->setText(number.isEmpty() ? QString()
                                    : QStringLiteral("登録番号") +
                                          (twoLines ? QStringLiteral("\n") : QStringLiteral(" ")) + number);
    label->setVisible(!number.isEmpty());
    // Raised on every call, so a sibling created after the label does not cover it.
    label->raise();
}

} // namespace RegistrationLabel
