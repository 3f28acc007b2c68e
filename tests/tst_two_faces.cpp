// The window and pelmo-batch print the same slip, receipt and invoice byte for byte (the creation date
// aside) for every value a settings switch can hold (0, 1 and 2 greyed), every spelling of the registration
// number and the caption options of the label file: both read the one settings model, translate it into
// print options in one place and print through one document job.
#include "BatchRun.h"
#include "BillingFixture.h"
#include "PrintFixture.h"
#include "TestHome.h"

#include "app/billing/BillingCommands.h"
#include "app/history/SlipFileActions.h"
#include "app/printing/PrinterDialog.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/common/CommandButton.h"
#include "app/shell/MainWindow.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "settings/SettingsModel.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/LabelFile.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFile.h"
#include "storage/SlipHistory.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a PDF with its creation date blanked: the only part that depends on the moment of writing.
QByteArray masked(QByteArray pdf)
{
    static const QRegularExpression date(u"/CreationDate \\(D:[^)]*\\)"_s);
    return QString::fromLatin1(pdf).replace(date, u"/CreationDate ()"_s).toLatin1();
}

const QString Customer = u"山田商店"_s;

// A slip of the day with rows at both rates, one of them a 1,005 yen row whose 10 % tax rounds either way.
SlipDocument fixtureSlip()
{
    SlipDocument d = SampleSlip(RowLayout::HalfSheet7, QDate::currentDate().toString(u"yyyy/MM/dd"_s));
    d.SlipNumber = u"000007"_s;
    d.Party[PartyBlock::CustomerName] = Customer;
    d.row(0).UnitPrice = u"1005"_s;
    d.row(0).Quantity = u"1"_s;
    d.row(0).Amount = u"1005"_s;
    return d;
}

} // namespace

class TestTwoFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + u"/program"_s;
        QVERIFY(QDir().mkpath(dataPaths().ProgramFolder));
        QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
        QVERIFY(QDir().mkpath(SlipFolder(DataRoot())));
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()}, Printers::PdfPrinterName());
        m_batchFolder = QDir::homePath() + u"/batch"_s;
        QVERIFY(QDir().mkpath(m_batchFolder));
    }

    void init() { m_guard = std::make_unique<PromptGuard>(&m_prompt); }
    void cleanup() { m_guard.reset(); }

    void samePdfFromBothFaces_data()
    {
        QTest::addColumn<int>("flag");            // every switch of the settings file holds this
        QTest::addColumn<QString>("registration"); // as typed into the settings
        QTest::addColumn<bool>("labels");          // a label file replaces captions and the currency mark
        for (int flag : {0, 1, 2}) {
            QTest::addRow("switches %d", flag) << flag << u"T7000012050002"_s << false;
            QTest::addRow("switches %d, captions of the label file", flag) << flag << u"T7000012050002"_s << true;
        }
        QTest::newRow("registration number with blanks and a small t") << 1 << u"t 7000-0120-50002"_s << false;
        QTest::newRow("registration number in full width") << 2 << u"Ｔ７０００－０１２０－５０００２"_s << false;
        QTest::newRow("no registration number") << 0 << QString() << false;
    }

    void samePdfFromBothFaces()
    {
        QFETCH(int, flag);
        QFETCH(QString, registration);
        QFETCH(bool, labels);
        writeSettings(flag, registration);
        const QString labelFile = ProgramDriveRoot() + LabelFileName();
        QFile::remove(labelFile);
        if (labels)
            QVERIFY(WriteTextLines(labelFile, {u"品　名"_s, u"数量"_s, u"単価"_s, u"金額"_s, u"摘要"_s, u"x"_s,
                                               QString(), QString(), QString(), QString(), QString(), u"No."_s,
                                               QString(), u"税別"_s, QString(), u"＄"_s}));
        const QString name = SlipFileName(fixtureSlip().SlipDate, fixtureSlip().SlipNumber, Customer);
        const QString slipPath = SlipFilePath(SlipFolder(DataRoot()), name);
        QVERIFY(WriteSlipTo(SlipFolder(DataRoot()), name, fixtureSlip()));

        RecordingShell shell;
        ShellGuard shellGuard(&shell);
        m_prompt.answers.clear();
        auto form = std::make_unique<MainWindow>();
        QVERIFY(form->startUp());
        form->show();
        // The slip as the window opens it, printed through the print command on the PDF printer.
        form->slipFiles()->history()->selectName(name);
        QVERIFY(form->slipFiles()->openSelectedSlip(u"開く"_s));
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form->runCommand(Command::Print);
        compare(desktop(name + u".pdf"_s), {u"pdf"_s, slipPath});

        // The receipt the slip's receipt image fills, printed from the receipt window.
        const QString receiptName = u"領収証_"_s + Customer + u".pdf"_s;
        whenModal([](QWidget *w) {
            auto *receipt = static_cast<ReceiptWindow *>(w);
            whenModal([](QWidget *dialog) { static_cast<PrinterDialog *>(dialog)->startCancelButtons[0]->click(); });
            QTest::mouseClick(receipt->printButton, Qt::LeftButton);
            receipt->close();
        });
        form->runCommand(Command::MakeReceipt);
        compare(desktop(receiptName), {u"receipt"_s, slipPath});

        // The combined invoice of the slip: the totals panel hands it over, the invoice window prints it.
        form->runCommand(Command::OpenTotals);
        auto *billing = form->findChild<BillingCommands *>();
        QVERIFY(billing);
        billing->HandOverToInvoice(false);
        QDir desktopFolder(desktop(QString()));
        const QStringList before = desktopFolder.entryList({u"*.pdf"_s});
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        billing->PrintInvoiceCommand();
        QStringList after = desktopFolder.entryList({u"*.pdf"_s});
        for (const QString &old : before)
            after.removeAll(old);
        QCOMPARE(after.size(), 1);
        compare(desktop(after.first()), {u"invoice"_s, slipPath});
        QFile::remove(desktop(after.first()));
        form->close();
    }

    // The rounding switches decide a recalculated tax the same way: 1,005 yen at 10 % is 101 when
    // rounding is on (ticked or greyed), 100 when it is off.
    void sameRecalculation_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("firstRateTax");
        QTest::newRow("off") << 0 << u"100"_s;
        QTest::newRow("ticked") << 1 << u"101"_s;
        QTest::newRow("greyed") << 2 << u"101"_s;
    }
    void sameRecalculation()
    {
        QFETCH(int, flag);
        QFETCH(QString, firstRateTax);
        writeSettings(0, QString(), flag);
        SlipDocument slip = fixtureSlip();
        for (int i = 1; i < SlipRowCount; ++i)
            slip.row(i) = SlipRow();
        const QString name = SlipFileName(slip.SlipDate, u"000008"_s, Customer);
        slip.SlipNumber = u"000008"_s;
        QVERIFY(WriteSlipTo(SlipFolder(DataRoot()), name, slip));
        const Run run = runTool({u"recalc"_s, SlipFilePath(SlipFolder(DataRoot()), name)});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.section(u'\n', 0, 0).section(u'\t', 1, 1), firstRateTax);

        auto form = std::make_unique<MainWindow>();
        QVERIFY(form->startUp());
        form->slipFiles()->history()->selectName(name);
        QVERIFY(form->slipFiles()->openSelectedSlip(u"開く"_s));
        form->editor().Recalculate();
        QCOMPARE(form->editor().document().Totals[0].Tax, firstRateTax);
        form->close();
    }

    // A setting changed in the open window reaches pelmo-batch at once: the settings file is written when
    // the setting changes, not only at close.
    void settingReachesTheBatchAtOnce()
    {
        writeSettings(0, u"T7000012050002"_s);
        const QString name = SlipFileName(fixtureSlip().SlipDate, u"000009"_s, Customer);
        SlipDocument slip = fixtureSlip();
        slip.SlipNumber = u"000009"_s;
        QVERIFY(WriteSlipTo(SlipFolder(DataRoot()), name, slip));
        auto form = std::make_unique<MainWindow>();
        QVERIFY(form->startUp());
        form->settings().setOn(SettingFlag::KeepIssuedPdfs, true);
        SettingsFile written;
        QTRY_VERIFY_WITH_TIMEOUT((ReadSettings(SettingsPath(), written), written.CheckArchive == 1), 5000);
        const qsizetype keptBefore = ReadArchiveIndex(DataRoot()).size();
        const Run run = runTool({u"pdf"_s, SlipFilePath(SlipFolder(DataRoot()), name), u"-o"_s,
                                 QDir(m_batchFolder).filePath(u"kept.pdf"_s)});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(ReadArchiveIndex(DataRoot()).size(), keptBefore + 1);
        form->close();
    }

private:
    static QString desktop(const QString &name)
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).filePath(name);
    }

    static void writeSettings(int flag, const QString &registration, int rounding = 0)
    {
        SettingsFile s;
        s.PrintCopies = {flag == 0 ? 1 : flag, flag, flag};
        s.CopyNames = {QString(), u"お客様控"_s, QString()};
        s.PrintLineNumbers = flag;
        s.OmitTelephoneLine = flag;
        s.OmitProductNumber = flag;
        s.PlainPrinting = flag;
        s.TaxRounding = {rounding, 0};
        s.CheckQualified = 0; // the question of a missing item is not what is compared
        s.CheckArchive = 0;
        s.RegistrationNumber = registration;
        s.PrintPosition = {u"1.5"_s, u"-2"_s};
        s.RuleColour = flag == 2 ? 0xFFFFFF : 0x008000;
        QVERIFY(WriteSettings(SettingsPath(), s));
    }

    // The batch writes the same document under the same name into a folder of its own; both PDFs are the
    // same bytes but for the creation date.
    void compare(const QString &windowPdf, QStringList batchArgs)
    {
        QVERIFY2(QFileInfo::exists(windowPdf), qPrintable(windowPdf));
        const QString batchPdf = QDir(m_batchFolder).filePath(QFileInfo(windowPdf).fileName());
        QFile::remove(batchPdf);
        batchArgs << u"-o"_s << batchPdf;
        if (batchArgs.first() == u"invoice"_s)
            batchArgs << u"--carried"_s << u"0"_s;
        const Run run = runTool(batchArgs);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QByteArray window = masked(readAll(windowPdf));
        const QByteArray batch = masked(readAll(batchPdf));
        QVERIFY(!window.isEmpty());
        QVERIFY2(window == batch, qPrintable(batchArgs.first() + u": "_s + windowPdf + u" differs from "_s + batchPdf));
        QFile::remove(windowPdf);
    }

    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
    QString m_batchFolder;
};

PELMO_TEST_MAIN(TestTwoFaces)
#include "tst_two_faces.moc"
