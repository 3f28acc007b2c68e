/*
 * Builds the issuer-record panel at fixed millimetre positions: caption, close button, folder
 * label, record list, a read-only name box and two action buttons, hidden until opened. A click on
 * the list copies the record's name into the box. An event filter on the box selects all its text
 * on focus and makes Return or Enter press the first action button.
 */
#include "app/parties/PartyPanel.h"

#include "app/common/CommandButton.h"
#include "app/common/PanelCaption.h"
#include "app/common/ScreenUnits.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

PartyPanel::PartyPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partyPanel"));
    PaintBackground(this, BgrColor(0x00F0F8FF));
    resize(Mm(WidthMm), Mm(HeightMm));
    captionLabel = MakePanelCaption(QStringLiteral("　納品元情報"), this, Mm(7.0));

    closeButton = new CommandButton(Command::ClosePartyPanel, this);
    PlaceMm(closeButton, WidthMm - 7.0, 0.5, 6.0, 6.0);

    folderLabel = new QLabel(this);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    PlaceMm(folderLabel, 2.0, 8.0, WidthMm - 4.0, 4.0);

    recordList = new QListWidget(this);
    recordList->setObjectName(QStringLiteral("recordList"));
    PlaceMm(recordList, 2.0, 12.5, WidthMm - 4.0, 40.0);

    recordNameEdit = new QLineEdit(this);
    recordNameEdit->setObjectName(QStringLiteral("recordNameEdit"));
    // The box is read-only, so its name comes only from the list or from the code that opens the
    // panel.
    recordNameEdit->setReadOnly(true);
    PlaceMm(recordNameEdit, 2.0, 54.0, WidthMm - 4.0, 5.5);

    const QString captions[2] = {QStringLiteral("保存"), QStringLiteral("削除")};
    for (std::size_t i = 0; i < 2; ++i) {
        actionButtons[i] = new QPushButton(captions[i], this);
        actionButtons[i]->setObjectName(QStringLiteral("actionButton%1").arg(i));
        // Button 0 sits at the left margin at 2 mm. Button 1 sits at WidthMm − 22, so its 20 mm
        // width leaves a 2 mm margin on the right.
        PlaceMm(actionButtons[i], i == 0 ? 2.0 : WidthMm - 22.0, 61.0, 20.0, 7.0);
    }

    // A click on a record names it in the record box, which then has the focus with its text selected.
    connect(recordList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        recordNameEdit->setText(item->text());
        recordNameEdit->setFocus(Qt::MouseFocusReason);
        recordNameEdit->selectAll();
    });
    recordNameEdit->installEventFilter(this);
    AddPanelBorder(this);
    hide();
}

bool PartyPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == recordNameEdit) {
        if (event->type() == QEvent::FocusIn) {
            // The call is deferred to the event loop so it runs after the line edit has handled
            // the focus-in itself.
            QTimer::singleShot(0, recordNameEdit, [this] { recordNameEdit->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                actionButtons[0]->click();
                // The key is consumed so the line edit does not also handle it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
