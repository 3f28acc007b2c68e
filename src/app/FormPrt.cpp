/*
 * A fixed-size modal print dialog for choosing a printer, opening its properties, and starting or
 * cancelling. Run disables the copies box, matches the arrow buttons to it and blocks in exec
 * until FinishPrintDialog records the outcome; the two buttons, the close box and reject all end
 * there. The first show centres the dialog and fills the printer list, preferring the choice saved
 * under the app data folder; each printer picked from the list is written back to that file, and
 * on finishing, the shown printer becomes current when it is installed.
 */
#include "app/FormPrt.h"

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

QFont pGothic(qreal points)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

FormPrt::FormPrt(const QString &appDataDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_appDataDir(appDataDir)
{
    setWindowTitle(QStringLiteral("印刷"));
    setObjectName(QStringLiteral("FormPrt"));
    setFixedSize(353, 204);
    setModal(true);

    LabelPrt[0] = new QLabel(QStringLiteral("プリンタ名"), this);
    LabelPrt[0]->setGeometry(24, 32, 120, 16);

    ComboPrt = new QComboBox(this);
    ComboPrt->setObjectName(QStringLiteral("ComboPrt"));
    ComboPrt->setEditable(false);
    ComboPrt->setFont(pGothic(14.25));
    ComboPrt->setGeometry(24, 48, 313, 28);

    LabelF1 = new QLabel(
        QStringLiteral("フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"), this);
    LabelF1->setWordWrap(true);
    LabelF1->setGeometry(24, 80, 230, 28);
    LabelF1->setAttribute(Qt::WA_TranslucentBackground);
    QPalette red = LabelF1->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    LabelF1->setPalette(red);
    QFont small = LabelF1->font();
    small.setPointSizeF(7.5);
    LabelF1->setFont(small);

    Command2 = new QPushButton(QStringLiteral("プロパティ"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(256, 80, 81, 28);
    Command2->setAutoDefault(false);

    LabelPrt[1] = new QLabel(QStringLiteral("印刷部数"), this);
    LabelPrt[1]->setGeometry(64, 132, 56, 16);

    TextPrt = new QLineEdit(QStringLiteral("1"), this);
    TextPrt->setObjectName(QStringLiteral("TextPrt"));
    TextPrt->setMaxLength(3);
    TextPrt->setFont(pGothic(14.25));
    TextPrt->setGeometry(120, 128, 40, 28);

    const QStringList arrows = {QStringLiteral("▲"), QStringLiteral("▼")};
    for (int i = 0; i < 2; ++i) {
        CommandC[i] = new QPushButton(arrows[i], this);
        QFont font = CommandC[i]->font();
        font.setPointSize(6);
        CommandC[i]->setFont(font);
        CommandC[i]->setGeometry(160, 128 + 14 * i, 17, 14);
        CommandC[i]->setAutoDefault(false);
        // The copies box is disabled at every call, so the arrows never count; they only step the box
        // when a caller leaves it enabled.
        connect(CommandC[i], &QPushButton::clicked, this, [this, i] {
            // Kept within 1 to 999, the most three characters allow: "999" plus one stays 999, and
            // unreadable text reads as 0, so plus one gives 1.
            const int copies = std::clamp(TextPrt->text().toInt() + (i == 0 ? 1 : -1), 1, 999);
            TextPrt->setText(QString::number(copies));
        });
    }

    const QStringList captions = {QStringLiteral("印刷開始"), QStringLiteral("キャンセル")};
    for (int i = 0; i < 2; ++i) {
        CommandPrt[i] = new QPushButton(captions[i], this);
        CommandPrt[i]->setGeometry(176 + 88 * i, 168, 81, 28);
        // Button 0 starts printing and button 1 cancels; the index is passed as the result.
        connect(CommandPrt[i], &QPushButton::clicked, this, [this, i] { FinishPrintDialog(i); });
    }
    CommandPrt[0]->setObjectName(QStringLiteral("CommandPrt0"));
    CommandPrt[1]->setObjectName(QStringLiteral("CommandPrt1"));
    CommandPrt[0]->setDefault(true);
    CommandPrt[1]->setAutoDefault(false);

    // activated fires only on a user's pick, so filling the list never saves a choice.
    connect(ComboPrt, &QComboBox::activated, this, &FormPrt::choosePrinter);
    connect(Command2, &QPushButton::clicked, this, [this] {
        const QString name = ComboPrt->currentText();
        emit propertiesShown(name);
        Printers::ShowProperties(name, this);
    });
}

// Returns true unless the recorded outcome is Cancelled.
bool FormPrt::Run()
{
    TextPrt->setEnabled(false);
    followCopiesBox();
    exec();
    return m_outcome != Outcome::Cancelled;
}

void FormPrt::FinishPrintDialog(int result)
{
    // Result 1 means cancelled and Rejected, 0 means started and Accepted. The chosen printer is
    // made current in either case.
    m_outcome = result == 1 ? Outcome::Cancelled : Outcome::Started;
    const QString chosen = ComboPrt->currentText();
    if (chosen != Printers::CurrentName()) {
        // The first installed printer of that exact name becomes current; none matching changes nothing.
        if (Printers::InstalledNames().contains(chosen))
            Printers::SetCurrentName(chosen);
    }
    done(result == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void FormPrt::showEvent(QShowEvent *event)
{
    // Centring and the printer list happen on the first show only; later shows keep the list and
    // the last choice.
    if (!m_loaded) {
        m_loaded = true;
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        loadPrinterList();
    }
    followCopiesBox();
    QDialog::showEvent(event);
}

void FormPrt::resizeEvent(QResizeEvent *event)
{
    followCopiesBox();
    QDialog::resizeEvent(event);
}

void FormPrt::closeEvent(QCloseEvent *event)
{
    // The close box never unloads the dialog: it cancels, exactly as "キャンセル" does.
    event->ignore();
    // Finishes only while shown, so closing an already hidden dialog records nothing.
    if (isVisible())
        FinishPrintDialog(1);
}

void FormPrt::reject()
{
    // Escape comes here, so it records Cancelled through the same path as the cancel button.
    FinishPrintDialog(1);
}

void FormPrt::loadPrinterList()
{
    // The saved choice, when its file exists, outranks the current printer; if it names no
    // installed printer the current one is used instead.
    QString candidate = Printers::CurrentName();
    if (QFileInfo::exists(Printers::SavedChoicePath(m_appDataDir)))
        candidate = Printers::ReadSavedChoice(m_appDataDir);

    const QStringList names = Printers::InstalledNames();
    // Blocking the combo's signals keeps the filling and the selection below from reaching any
    // connected slot.
    const QSignalBlocker blocker(ComboPrt);
    ComboPrt->addItems(names);
    if (!names.contains(candidate))
        candidate = Printers::CurrentName();

    // With no printers a message is shown and the list stays empty.
    if (names.isEmpty()) {
        prompts().ask(QStringLiteral("印刷"),
                      QStringLiteral("プリンタが接続されていないか、プリンタドライバがインストールされていません"),
                      PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    // indexOf gives -1 when even the current printer is not installed, which leaves no entry
    // selected.
    ComboPrt->setCurrentIndex(names.indexOf(candidate));
}

void FormPrt::followCopiesBox()
{
    for (QPushButton *button : CommandC)
        button->setEnabled(TextPrt->isEnabled());
}

void FormPrt::choosePrinter(int index)
{
    // A negative index means nothing was chosen, so nothing is saved.
    if (index < 0)
        return;
    // A failed write is ignored: the choice still holds until the program ends.
    Printers::WriteSavedChoice(m_appDataDir, ComboPrt->itemText(index));
}
