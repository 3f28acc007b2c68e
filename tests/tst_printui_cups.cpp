/*
 * Starts a private CUPS scheduler under a temporary root, adds a cups-pdf queue as the system
 * default, then drives the printer dialog and prints a slip through that queue, checking the PDF
 * that comes out. initTestCase writes the configuration, starts cupsd, waits for its socket,
 * points CUPS_SERVER at it and creates the queue; the single test depends on all of that state.
 * cleanupTestCase removes the PDFs the test found and stops the scheduler. Every step is skipped
 * when not running as root or when cupsd or the backend is absent.
 */
#include "TestHome.h"

#include "app/printing/PrinterDialog.h"
#include "platform/Printers.h"
#include "print/surfaces/QtPageSurface.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrinter.h"

#include <QComboBox>
#include <QDateTime>
#include <QPageSetupDialog>
#include <QPagedPaintDevice>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

// Prints through a real CUPS scheduler: a private cupsd with a cups-pdf queue, started for this test only
// and stopped afterwards. cups-pdf writes each job to PDF/ in the submitting user's home.
class TestPrintUiCups : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: both configuration files must exist before cupsd starts, and CUPS_SERVER
    // must be set before lpinfo and lpadmin run, or they would talk to the system scheduler
    // instead of this one.
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("cupsd with the cups-pdf backend needs root; not running as root");
        if (!QFileInfo(QStringLiteral("/usr/sbin/cupsd")).isExecutable()
            || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            QSKIP("cupsd or the cups-pdf backend is not installed (packages cups, printer-driver-cups-pdf)");
        QVERIFY(m_root.isValid());
        const QString root = m_root.path();
        // Opens the root to group and others (0755) so processes running as other users, such as
        // the lp user filters run as, can enter it.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                        | QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char *sub : {"spool", "cache", "state", "tmp", "ppd", "log"})
            QVERIFY(QDir(root).mkpath(QString::fromLatin1(sub)));
        // Filters run as the lp user and need a shared temporary folder.
        QVERIFY(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("1777"), root + QStringLiteral("/tmp")}) == 0);
        m_socket = root + QStringLiteral("/cups.sock");
        // The scheduler listens only on a Unix socket inside the root, with no browsing, no web
        // interface and no authentication, so any local client may submit jobs.
        writeFile(root + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(m_socket));
        // All writable state, spool, cache, logs and temporary files, stays under the root, while
        // backends and data come from the system installation.
        writeFile(root + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                 "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                 "SystemGroup root\nSandboxing Relaxed\nFileDevice No\n")
                      .arg(root));

        // The scheduler ends by itself after five minutes should this test die without stopping it.
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground as the child of this QProcess, so terminate and kill in
        // cleanupTestCase reach it directly.
        m_cupsd.start(QStringLiteral("timeout"),
                      {QStringLiteral("300"), QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("-f"),
                       QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                       root + QStringLiteral("/cups-files.conf")});
        if (!m_cupsd.waitForStarted(5000))
            QSKIP("cupsd could not be started");
        QDeadlineTimer deadline(10000);
        // Polls every 50 ms until the socket appears, 10 s pass or cupsd exits; the check after
        // the loop only asks whether the socket exists, whichever way the loop ended.
        while (!QFileInfo::exists(m_socket) && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running)
            QTest::qWait(50);
        if (!QFileInfo::exists(m_socket))
            QSKIP(qPrintable(QStringLiteral("cupsd did not start listening: ")
                             + QString::fromLocal8Bit(m_cupsd.readAll())));
        // Child processes started later inherit this, and so does printer code running in this
        // process.
        qputenv("CUPS_SERVER", m_socket.toLocal8Bit());

        // The cups-pdf model as this system's CUPS lists it.
        const QString models = run(QStringLiteral("lpinfo"), {QStringLiteral("-m")});
        QString model;
        // Each lpinfo -m line is the model name, a space, then its description; the first field of
        // the first line naming CUPS-PDF is taken.
        for (const QString &line : models.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("CUPS-PDF")) && line.contains(QStringLiteral("cups-pdf"))) {
                model = line.section(QLatin1Char(' '), 0, 0);
                break;
            }
        QVERIFY2(!model.isEmpty(), qPrintable(QStringLiteral("no cups-pdf model in: ") + models));
        // -E enables the queue and lets it accept jobs; the second lpadmin call makes it the
        // default that the test compares against.
        run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("PDFtest"), QStringLiteral("-v"),
                                        QStringLiteral("cups-pdf:/"), QStringLiteral("-m"), model,
                                        QStringLiteral("-E")});
        run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("PDFtest")});
        QVERIFY(run(QStringLiteral("lpstat"), {QStringLiteral("-p")}).contains(QStringLiteral("PDFtest")));

        // cups-pdf writes into the home folder of the submitting user, which here is the effective
        // user, root.
        const passwd *user = getpwuid(geteuid());
        QVERIFY(user);
        m_outDir = QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/PDF");
    }

    void cleanupTestCase()
    {
        // Only files the test actually found are removed; the PDF folder itself stays.
        for (const QString &file : std::as_const(m_created))
            QFile::remove(file);
        // Asks cupsd to stop and kills it if it has not exited within 5 s.
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    void dialogListsQueueAndPrintsToIt()
    {
        const QString appData = QDir::home().filePath(QStringLiteral("appdata"));
        QVERIFY(Printers::InstalledNames().contains(QStringLiteral("PDFtest")));
        QCOMPARE(Printers::SystemDefaultName(), QStringLiteral("PDFtest"));

        PrinterDialog form(appData);
        bool propertiesOpened = false;
        // Fires inside the dialog's modal loop started by form.Run, so the active modal widget is
        // the printer dialog.
        QTimer::singleShot(0, [&] {
            auto *f = qobject_cast<PrinterDialog *>(QApplication::activeModalWidget());
            QVERIFY(f);
            QCOMPARE(f->printerCombo->currentText(), QStringLiteral("PDFtest"));
            // The built-in PDF printer is expected as the last entry, after the system queues.
            QCOMPARE(f->printerCombo->itemText(f->printerCombo->count() - 1), Printers::PdfPrinterName());
            // Queued before the properties click, so it runs inside the page setup dialog's own
            // modal loop, records that the dialog appeared and accepts it; only then does the
            // start button close the printer dialog.
            QTimer::singleShot(0, [&] {
                auto *sheet = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
                propertiesOpened = sheet != nullptr;
                if (sheet)
                    sheet->accept();
            });
            f->propertiesButton->click();
            f->startCancelButtons[0]->click();
        });
        QVERIFY(form.Run());
        QVERIFY(propertiesOpened);
        QCOMPARE(Printers::CurrentName(), QStringLiteral("PDFtest"));

        // cups-pdf names its file after the job's title; a title of its own keeps this run's file apart from
        // those of other runs printing at the same time.
        const QString title = QStringLiteral("pelmocupstest%1x%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentMSecsSinceEpoch());
        PrintOutput::Status status;
        // Opens whatever queue the dialog left selected, which the line above checked is PDFtest.
        auto output = PrintOutput::open(Printers::CurrentName(), title, &status);
        QVERIFY(output);
        QCOMPARE(status, PrintOutput::Status::Ready);
        drawSlip(output->device());
        QVERIFY2(output->finish(), qPrintable(output->errorText()));

        QString created;
        QDeadlineTimer deadline(60000);
        // Polls every 200 ms for up to 60 s; the glob lets cups-pdf add any prefix or suffix
        // around the title.
        while (created.isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(200);
            const auto found = QDir(m_outDir).entryInfoList({QStringLiteral("*") + title + QStringLiteral("*.pdf")},
                                                            QDir::Files);
            if (!found.isEmpty()) {
                created = found.first().absoluteFilePath();
                m_created << created;
            }
        }
        QVERIFY2(!created.isEmpty(), "cups-pdf wrote no PDF within 60 s");
        // cups-pdf writes the file in place; wait until it is complete. Its fonts carry no text mapping, so
        // the check is one A4 page with text on it.
        deadline = QDeadlineTimer(30000);
        QString info;
        // pdfinfo prints a Pages line only once the file parses, so its output is retried until
        // that appears or 30 s pass.
        while (!deadline.hasExpired()) {
            info = run(QStringLiteral("pdfinfo"), {created});
            if (info.contains(QStringLiteral("Pages:")))
                break;
            QTest::qWait(200);
        }
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // 595 x 842 points is A4: 210 mm and 297 mm at 72 points per inch.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842"))),
                 qPrintable(info));
        // "-" sends the extracted text to standard output, which run returns.
        QVERIFY(!run(QStringLiteral("pdftotext"), {created, QStringLiteral("-")}).trimmed().isEmpty());
    }

private:
    // A failed QVERIFY returns only from this helper, not from initTestCase.
    static void writeFile(const QString &path, const QString &text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // Standard error is merged into the returned text, and a process still running after 30 s is
    // killed; the exit code is never looked at, so callers judge success by the output alone.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(2000);
        }
        return QString::fromLocal8Bit(process.readAll());
    }

    // A slip with its copy (控1), printed as the print command prints it.
    static void drawSlip(QPagedPaintDevice *device)
    {
        SlipDocument slip;
        slip.SlipKind = QStringLiteral("納品書");
        slip.SlipNumber = QStringLiteral("000001");
        slip.SlipDate = QStringLiteral("2024/05/01");
        slip.Honorific = QStringLiteral("様");
        slip.Party[PartyBlock::CustomerName] = QStringLiteral("PELMO-CUPS-TEST");
        // Quantity 3 at a unit price of 150 gives the amount 450.
        slip.row(0) = {QStringLiteral("りんご"), QStringLiteral("3"), QStringLiteral("150"), QStringLiteral("450"), {}, 0};
        // 409 and 41 add up to the 450 of the row above.
        slip.totals(2) = {QStringLiteral("409"), QStringLiteral("41"), QStringLiteral("450")};
        QtPageSurface surface(device);
        // Default options, as the print command uses them when nothing is set.
        PrintSlip(surface, slip, SlipPrintOptions{});
        surface.EndDoc();
        QVERIFY(surface.ok());
        // One row fits on a single page, matching the one page pdfinfo must report.
        QCOMPARE(surface.pagesStarted(), 1);
    }

    // Removed together with everything under it when the test object is destroyed.
    QTemporaryDir m_root{QStringLiteral("/tmp/pelmo-cups-XXXXXX")};
    QProcess m_cupsd;
    QString m_socket;
    QString m_outDir;
    QStringList m_created;
};

PELMO_TEST_MAIN(TestPrintUiCups)
#include "tst_printui_cups.moc"
