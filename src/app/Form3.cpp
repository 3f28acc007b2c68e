/*
 * Builds the receipt window as a modal, white, 200 by 110 mm dialog, and creates only its two rate
 * captions, LabelQ(14) at 60 mm and LabelQ(15) 5 mm below it, both 110 mm from the left.
 */
#include "app/Form3.h"

#include "app/ScreenUnits.h"

#include <QLabel>

Form3::Form3(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    resize(Mm(200.0), Mm(110.0));
    PaintBackground(this, Qt::white);
    for (std::size_t i : {14u, 15u}) {
        LabelQ[i] = new QLabel(i == 14 ? QStringLiteral("10%□□") : QStringLiteral("8%□□"), this);
        LabelQ[i]->setObjectName(QStringLiteral("LabelQ_%1").arg(i));
        PlaceMm(LabelQ[i], 110.0, 60.0 + 5.0 * static_cast<double>(i - 14), 20.0, 5.0);
    }
}
