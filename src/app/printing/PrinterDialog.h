#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The print dialog "印刷": pick one of the installed printers, open its properties, then start or cancel.
// It prints nothing itself: it makes the chosen printer the current printer and reports the decision
// (outcome()). It is loaded once and only hidden afterwards, so the list and
// the selection persist between showings.
class PrinterDialog : public QDialog
{
    Q_OBJECT

public:
    // appDataDir is the folder of the saved printer choice.
    explicit PrinterDialog(const QString &appDataDir, QWidget *parent = nullptr);

    // The four steps every printout takes: disable the copies box, show the dialog modally, and read
    // the result. True when the user started the printout.
    bool Run();

    // Ends the dialog with 0 (start) or 1 (cancel): records the result, makes the printer of the list
    // current and hides the dialog.
    void FinishPrintDialog(int result);
    // What the user decided last; nothing before the first decision.
    enum class Outcome { None, Started, Cancelled };
    Outcome outcome() const { return m_outcome; }

    QComboBox *printerCombo = nullptr;
    QLineEdit *copiesEdit = nullptr;
    std::array<QPushButton *, 2> copiesArrows{};
    std::array<QPushButton *, 2> startCancelButtons{};
    QPushButton *propertiesButton = nullptr;
    std::array<QLabel *, 2> fieldCaptions{};
    QLabel *noteLabel = nullptr;

signals:
    // Emitted when the properties of a printer are asked for; tests watch it.
    void propertiesShown(const QString &deviceName);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void loadPrinterList();
    void followCopiesBox();
    void choosePrinter(int index);

    QString m_appDataDir;
    bool m_loaded = false;
    Outcome m_outcome = Outcome::None;
};
