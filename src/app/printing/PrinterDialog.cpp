/*
 * Builds the fixed-size modal print dialog and wires up its controls. The printer list is filled
 * once, at the first showing, from the installed printers, and the choice saved under the app data
 * folder is preferred. Picking a printer in the list writes that saved choice at once. The current
 * printer changes only when the dialog ends. Every way of ending (the two buttons, Escape through
 * reject, the close box) goes through FinishPrintDialog, which records the outcome before hiding
 * the dialog, so Run can read it after exec returns.
 */
#include "app/printing/PrinterDialog.h"

#include "core/Prompt.h"
#include "platform/Printers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {

// Font helper for the printer list and the copies box; the size is in points and may be
// fractional.
QFont pGothic(qreal points)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

PrinterDialog::PrinterDialog(const QString &appDataDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_appDataDir(appDataDir)
{
    setWindowTitle(QStringLiteral("印刷"));
    setObjectName(QStringLiteral("PrinterDialog"));
    // Fixed pixel layout: every child below is placed by absolute geometry inside this 353 × 204
    // area.
    setFixedSize(353, 204);
    setModal(true);

    fieldCaptions[0] = new QLabel(QStringLiteral("プリンタ名"), this);
    fieldCaptions[0]->setGeometry(24, 32, 120, 16);

    printerCombo = new QComboBox(this);
    printerCombo->setObjectName(QStringLiteral("printerCombo"));
    printerCombo->setEditable(false);
    printerCombo->setFont(pGothic(14.25));
    printerCombo->setGeometry(24, 48, 313, 28);

    noteLabel = new QLabel(
        QStringLiteral("フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"), this);
    noteLabel->setWordWrap(true);
    noteLabel->setGeometry(24, 80, 230, 28);
    noteLabel->setAttribute(Qt::WA_TranslucentBackground);
    QPalette red = noteLabel->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    noteLabel->setPalette(red);
    QFont small = noteLabel->font();
    small.setPointSizeF(7.5);
    noteLabel->setFont(small);

    propertiesButton = new QPushButton(QStringLiteral("プロパティ"), this);
    propertiesButton->setObjectName(QStringLiteral("propertiesButton"));
    propertiesButton->setGeometry(256, 80, 81, 28);
    // Not auto-default, so Enter keeps pressing 印刷開始 even while this button has focus.
    propertiesButton->setAutoDefault(false);

    fieldCaptions[1] = new QLabel(QStringLiteral("印刷部数"), this);
    fieldCaptions[1]->setGeometry(64, 132, 56, 16);

    copiesEdit = new QLineEdit(QStringLiteral("1"), this);
    copiesEdit->setObjectName(QStringLiteral("copiesEdit"));
    // Three characters cap typed copies at 999, the same upper bound the arrows clamp to.
    copiesEdit->setMaxLength(3);
    copiesEdit->setFont(pGothic(14.25));
    copiesEdit->setGeometry(120, 128, 40, 28);

    const QStringList arrows = {QStringLiteral("▲"), QStringLiteral("▼")};
    for (int i = 0; i < 2; ++i) {
        copiesArrows[i] = new QPushButton(arrows[i], this);
        QFont font = copiesArrows[i]->font();
        font.setPointSize(6);
        copiesArrows[i]->setFont(font);
        copiesArrows[i]->setGeometry(160, 128 + 14 * i, 17, 14);
        copiesArrows[i]->setAutoDefault(false);
        // The copies box is disabled at every call, so the arrows never count; they only step the box
        // when a caller leaves it enabled.
        connect(copiesArrows[i], &QPushButton::clicked, this, [this, i] {
            // Example: text "3" with ▼ gives 2, and "1" with ▼ stays 1. Text that is empty or not
            // a number reads as 0, so ▲ then gives 1.
            const int copies = std::clamp(copiesEdit->text().toInt() + (i == 0 ? 1 : -1), 1, 999);
            copiesEdit->setText(QString::number(copies));
        });
    }

    const QStringList captions = {QStringLiteral("印刷開始"), QStringLiteral("キャンセル")};
    for (int i = 0; i < 2; ++i) {
        startCancelButtons[i] = new QPushButton(captions[i], this);
        startCancelButtons[i]->setGeometry(176 + 88 * i, 168, 81, 28);
        // Index 0 is start and 1 is cancel, the result codes FinishPrintDialog expects.
        connect(startCancelButtons[i], &QPushButton::clicked, this, [this, i] { FinishPrintDialog(i); });
    }
    startCancelButtons[0]->setObjectName(QStringLiteral("startButton"));
    startCancelButtons[1]->setObjectName(QStringLiteral("cancelButton"));
    startCancelButtons[0]->setDefault(true);
    startCancelButtons[1]->setAutoDefault(false);

    // activated fires only when the user picks an item, not when the index is set in code, so
    // filling the list does not write the saved choice.
    connect(printerCombo, &QComboBox::activated, this, &PrinterDialog::choosePrinter);
    connect(propertiesButton, &QPushButton::clicked, this, [this] {
        const QString name = printerCombo->currentText();
        // The name sent is the one shown in the list, which need not be the current printer yet.
        emit propertiesShown(name);
        Printers::ShowProperties(name, this);
    });
}

bool PrinterDialog::Run()
{
    // Disabled before showing, so followCopiesBox (run again in showEvent) leaves both arrows
    // disabled too.
    copiesEdit->setEnabled(false);
    followCopiesBox();
    exec();
    // Read after exec returns. FinishPrintDialog has set it on every ending through the buttons,
    // Escape or the close box.
    return m_outcome != Outcome::Cancelled;
}

void PrinterDialog::FinishPrintDialog(int result)
{
    // Any result other than 1 counts as start.
    m_outcome = result == 1 ? Outcome::Cancelled : Outcome::Started;
    const QString chosen = printerCombo->currentText();
    // The printer shown in the list becomes current on cancel as well as on start.
    if (chosen != Printers::CurrentName()) {
        // The first installed printer of that exact name becomes current; none matching changes nothing.
        if (Printers::InstalledNames().contains(chosen))
            Printers::SetCurrentName(chosen);
    }
    done(result == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void PrinterDialog::showEvent(QShowEvent *event)
{
    // The first showing centres the dialog on its screen and fills the list. Later showings keep
    // both the position and the list.
    if (!m_loaded) {
        m_loaded = true;
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        loadPrinterList();
    }
    // Synced again on every showing and resize, because Run may have changed the copies box's
    // enabled state.
    followCopiesBox();
    QDialog::showEvent(event);
}

void PrinterDialog::resizeEvent(QResizeEvent *event)
{
    followCopiesBox();
    QDialog::resizeEvent(event);
}

void PrinterDialog::closeEvent(QCloseEvent *event)
{
    // The close box never unloads the dialog: it cancels, exactly as "キャンセル" does.
    event->ignore();
    // Only while visible, so a close that arrives after hiding does not record a second outcome.
    if (isVisible())
        FinishPrintDialog(1);
}

void PrinterDialog::reject()
{
    // Escape takes the same path as キャンセル and is recorded as Cancelled.
    FinishPrintDialog(1);
}

void PrinterDialog::loadPrinterList()
{
    // The saved choice wins when its file exists. Below it falls back to the current printer when
    // that name is not installed.
    QString candidate = Printers::CurrentName();
    if (QFileInfo::exists(Printers::SavedChoicePath(m_appDataDir)))
        candidate = Printers::ReadSavedChoice(m_appDataDir);

    const QStringList names = Printers::InstalledNames();
    // Keeps the list's signals quiet while items are added and the index is set.
    const QSignalBlocker blocker(printerCombo);
    printerCombo->addItems(names);
    if (!names.contains(candidate))
        candidate = Printers::CurrentName();

    // With no printers installed, the message is shown and the list stays empty; the dialog still
    // opens.
    if (names.isEmpty()) {
        prompts().ask(QStringLiteral("印刷"),
                      QStringLiteral("プリンタが接続されていないか、プリンタドライバがインストールされていません"),
                      PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    // If even the current printer is missing from the list, indexOf gives -1 and no item is
    // selected.
    printerCombo->setCurrentIndex(names.indexOf(candidate));
}

void PrinterDialog::followCopiesBox()
{
    for (QPushButton *button : copiesArrows)
        button->setEnabled(copiesEdit->isEnabled());
}

void PrinterDialog::choosePrinter(int index)
{
    // -1 means no item, so nothing is saved.
    if (index < 0)
        return;
    // A failed write is ignored: the choice still holds until the program ends.
    Printers::WriteSavedChoice(m_appDataDir, printerCombo->itemText(index));
}
