/*
 * Builds the hidden party records panel and ties its list, record box and save button together. A
 * clicked record fills the record box; the panel filters the record box's own events, selecting
 * its text on every focus-in and turning Return or Enter into a press of CommandSC[0].
 */
#include "app/PartyPanel.h"

#include "app/CommandButton.h"
#include "app/PanelCaption.h"
#include "app/ScreenUnits.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

PartyPanel::PartyPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureS"));
    PaintBackground(this, BgrColor(0x00F0F8FF));
    resize(Mm(WidthMm), Mm(HeightMm));
    LabelVVer5 = MakePanelCaption(QStringLiteral("　納品元情報"), this, Mm(7.0));

    image31 = new CommandButton(Command::ClosePartyPanel, QString(), this);
    image31->setToolTip(QStringLiteral("閉じる"));
    PlaceMm(image31, WidthMm - 7.0, 0.5, 6.0, 6.0);

    LabelS = new QLabel(this);
    LabelS->setObjectName(QStringLiteral("LabelS"));
    PlaceMm(LabelS, 2.0, 8.0, WidthMm - 4.0, 4.0);

    FileS = new QListWidget(this);
    FileS->setObjectName(QStringLiteral("FileS"));
    PlaceMm(FileS, 2.0, 12.5, WidthMm - 4.0, 40.0);

    TextS = new QLineEdit(this);
    TextS->setObjectName(QStringLiteral("TextS"));
    TextS->setReadOnly(true);
    PlaceMm(TextS, 2.0, 54.0, WidthMm - 4.0, 5.5);

    const QString captions[2] = {QStringLiteral("保存"), QStringLiteral("削除")};
    for (std::size_t i = 0; i < 2; ++i) {
        CommandSC[i] = new QPushButton(captions[i], this);
        CommandSC[i]->setObjectName(QStringLiteral("CommandSC_%1").arg(i));
        // Save sits 2 mm from the left edge and delete 22 mm from the right, so its 20 mm width
        // ends 2 mm inside the edge.
        PlaceMm(CommandSC[i], i == 0 ? 2.0 : WidthMm - 22.0, 61.0, 20.0, 7.0);
    }

    // A click on a record names it in the record box, which then has the focus with its text selected.
    connect(FileS, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        TextS->setText(item->text());
        TextS->setFocus(Qt::MouseFocusReason);
        TextS->selectAll();
    });
    // Without this filter eventFilter below never sees the record box's focus and key events.
    TextS->installEventFilter(this);
    AddPanelBorder(this);
    hide();
}

bool PartyPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TextS) {
        if (event->type() == QEvent::FocusIn) {
            // The selection is deferred by a zero timer so it runs after the event that gave the
            // focus has been handled, rather than being undone by it.
            QTimer::singleShot(0, TextS, [this] { TextS->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                CommandSC[0]->click();
                // Returning true consumes the key, so the line edit itself never receives Return
                // or Enter.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
