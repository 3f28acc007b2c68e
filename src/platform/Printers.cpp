#include "platform/Printers.h"

#include "storage/FileErrors.h"

#include "core/Prompt.h"
#include "platform/Shell.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <map>

namespace {

struct PrinterState
{
    std::optional<QStringList> testNames;
    QString testDefault;
    std::optional<QString> current;
    std::map<QString, std::unique_ptr<QPrinter>> settings;
};

PrinterState &state()
{
    static PrinterState s;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered && QCoreApplication::instance()) {
        cleanupRegistered = true;
        // Printer objects talk to the print system; let them go while the application still exists.
        qAddPostRoutine([] { state().settings.clear(); });
    }
    return s;
}

QString programBaseName()
{
    const QString path = QCoreApplication::applicationFilePath();
    const QString base = QFileInfo(path).completeBaseName();
    return base.isEmpty() ? QStringLiteral("pelmo") : base;
}

} // namespace

namespace Printers {

QString PdfPrinterName()
{
    return QStringLiteral("PDFファイルに保存");
}

QStringList InstalledNames()
{
    PrinterState &s = state();
    if (s.testNames)
        return *s.testNames;
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(PdfPrinterName());
    names.append(PdfPrinterName());
    return names;
}

QString SystemDefaultName()
{
    PrinterState &s = state();
    if (s.testNames)
        return s.testDefault;
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName() : name;
}

QString CurrentName()
{
    PrinterState &s = state();
    if (!s.current)
        s.current = SystemDefaultName();
    return *s.current;
}

void SetCurrentName(const QString &deviceName)
{
    state().current = deviceName;
}

void SetInstalledNamesForTesting(std::optional<QStringList> names, QString defaultName)
{
    PrinterState &s = state();
    s.testNames = std::move(names);
    s.testDefault = std::move(defaultName);
    s.current.reset();
}

QString SavedChoicePath(const QString &appDataDir, const QString &programBaseName)
{
    return appDataDir + QStringLiteral("/qvprt")
           + (programBaseName.isEmpty() ? ::programBaseName() : programBaseName);
}

QString ReadSavedChoice(const QString &appDataDir)
{
    const TextFileContent content = ReadTextLines(SavedChoicePath(appDataDir));
    if (!content.opened || content.lines.isEmpty())
        return {};
    return content.lines.first();
}

bool WriteSavedChoice(const QString &appDataDir, const QString &deviceName)
{
    QDir().mkpath(appDataDir);
    return WriteTextLines(SavedChoicePath(appDataDir),
                          {deviceName, QString(), QString(), QString(), QString()});
}

QPrinter &SettingsOf(const QString &deviceName)
{
    auto &slot = state().settings[deviceName];
    if (!slot) {
        slot = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (deviceName == PdfPrinterName()) {
            slot->setOutputFormat(QPrinter::PdfFormat);
        } else {
            slot->setPrinterName(deviceName);
        }
        slot->setPageSize(QPageSize(QPageSize::A4));
        slot->setPageOrientation(QPageLayout::Portrait);
    }
    return *slot;
}

void ShowProperties(const QString &deviceName, QWidget *parent)
{
    if (deviceName.isEmpty())
        return;
    if (deviceName == PdfPrinterName()) {
        // The built-in printer has nothing to set: it always writes A4 pages to a file on the desktop.
        prompts().ask(deviceName,
                      QStringLiteral("「") + deviceName
                          + QStringLiteral("」は、印刷する内容をA4のPDFファイルにしてデスクトップに保存します。\n"
                                           "設定する項目はありません。"),
                      PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    QPageSetupDialog dialog(&SettingsOf(deviceName), parent);
    dialog.setWindowTitle(deviceName);
    dialog.exec();
}

} // namespace Printers

namespace {

class CupsOutput : public PrintOutput
{
public:
    CupsOutput(const QString &deviceName, const QString &documentName)
        : m_printer(Printers::SettingsOf(deviceName))
    {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(deviceName);
        m_printer.setDocName(documentName);
        m_printer.setCreator(QStringLiteral("Pelmo"));
    }
    QPagedPaintDevice *device() override { return &m_printer; }
    bool finish() override
    {
        if (m_printer.printerState() == QPrinter::Error) {
            m_error = QStringLiteral("印刷できませんでした");
            return false;
        }
        return true;
    }

private:
    QPrinter &m_printer;
};

class PdfOutput : public PrintOutput
{
public:
    PdfOutput(const QString &path, const QString &title, bool openWhenDone)
        : m_file(path), m_openWhenDone(openWhenDone)
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_error = FileErrorReason(m_file.errorString());
            return;
        }
        m_writer = std::make_unique<QPdfWriter>(&m_file);
        m_writer->setTitle(title);
        m_writer->setCreator(QStringLiteral("Pelmo"));
        m_writer->setPageSize(QPageSize(QPageSize::A4));
    }
    bool ready() const { return m_writer != nullptr; }
    QPagedPaintDevice *device() override { return m_writer.get(); }
    QString pdfPath() const override { return m_file.fileName(); }
    bool finish() override
    {
        if (!m_writer)
            return false;
        m_writer.reset();
        // A write that failed (a full disk) leaves the file empty too: tell it apart from a document on
        // which nothing was drawn before looking at the size.
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
            m_error = FileErrorReason(m_file.errorString());
            m_file.cancelWriting();
            return false;
        }
        if (m_file.size() == 0) { // nothing was drawn: no file and nothing to open
            m_file.cancelWriting();
            return true;
        }
        if (!m_file.commit()) {
            m_error = FileErrorReason(m_file.errorString());
            return false;
        }
        if (m_openWhenDone)
            shell().openFile(m_file.fileName());
        return true;
    }

private:
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    bool m_openWhenDone;
};

// A document name made usable as one file name on the desktop.
QString pdfFileName(const QString &documentName)
{
    QString name = documentName;
    name.replace(QLatin1Char('/'), QChar(0xFF0F)); // full-width solidus
    name.remove(QChar(0));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("印刷");
    return name + QStringLiteral(".pdf");
}

} // namespace

PrintOutput::~PrintOutput() = default;

std::unique_ptr<PrintOutput> PrintOutput::open(const QString &deviceName, const QString &documentName,
                                               Status *status)
{
    auto report = [status](Status value) {
        if (status)
            *status = value;
    };
    if (deviceName != Printers::PdfPrinterName()) {
        report(Status::Ready);
        return std::make_unique<CupsOutput>(deviceName, documentName);
    }

    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QString fileName = pdfFileName(documentName);
    const QString path = QDir(desktop).filePath(fileName);
    if (QFileInfo::exists(path)) {
        const QString question = QStringLiteral("デスクトップにファイル名を ") + fileName
                                 + QStringLiteral(" として出力します\nすでに ") + fileName
                                 + QStringLiteral(" は出力されています。上書きしますか？");
        if (prompts().ask(QStringLiteral("PDF出力"), question, PromptIcon::None, PromptButtons::YesNo)
            != PromptAnswer::Yes) {
            report(Status::Declined);
            return nullptr;
        }
    }
    auto output = std::make_unique<PdfOutput>(path, documentName, true);
    if (!output->ready()) {
        prompts().notify(path + QStringLiteral("\nに書き込めません\n") + output->errorText(),
                         PromptIcon::Exclamation);
        report(Status::Failed);
        return nullptr;
    }
    report(Status::Ready);
    return output;
}

std::unique_ptr<PrintOutput> PrintOutput::openPdfFile(const QString &path)
{
    auto output = std::make_unique<PdfOutput>(path, QFileInfo(path).completeBaseName(), false);
    if (!output->ready())
        return nullptr;
    return output;
}
