/*
 * Keeps the program's printer state in one function-local static: the installed list (from
 * QPrinterInfo, or a list set for tests), the current choice, and one QPrinter per device name
 * kept for the life of the program. PrintOutput::open sends the PDF printer's name to
 * openDesktopPdf and every other name to CupsOutput. CupsOutput draws on the same QPrinter that
 * SettingsOf hands out, so page setup changed in ShowProperties carries into later printouts on
 * that device.
 */
#include "platform/Printers.h"

#include "core/Prompt.h"
#include "print/surfaces/QtPageSurface.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <map>

namespace {

// testNames, when set, replaces the real list; current stays empty until the first CurrentName();
// settings owns each device's printer, keyed by device name.
struct PrinterState
{
    std::optional<QStringList> testNames;
    QString testDefault;
    std::optional<QString> current;
    std::map<QString, std::unique_ptr<QPrinter>> settings;
};

// The clean-up is registered on the first call made while a QCoreApplication exists. A call made
// earlier only returns the state, and registration waits for a later call.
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

// The fallback name is used when the executable's path gives no base name.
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
    // Removing before appending keeps the PDF printer exactly once and always last.
    names.removeAll(PdfPrinterName());
    names.append(PdfPrinterName());
    return names;
}

QString SystemDefaultName()
{
    PrinterState &s = state();
    // In test mode the given default is returned as it is, even when it is empty; there is no PDF
    // fallback.
    if (s.testNames)
        return s.testDefault;
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName() : name;
}

QString CurrentName()
{
    PrinterState &s = state();
    // The first call fixes the choice. A later change of the system default has no effect until
    // SetCurrentName or a test reset.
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
    // Cleared so that the next CurrentName() reads the default of the new list.
    s.current.reset();
}

QString SavedChoicePath(const QString &appDataDir, const QString &programBaseName)
{
    // There is no separator after "qvprt": appDataDir "/d" with base name "app" gives
    // "/d/qvprtapp".
    return appDataDir + QStringLiteral("/qvprt")
           + (programBaseName.isEmpty() ? ::programBaseName() : programBaseName);
}

QString ReadSavedChoice(const QString &appDataDir)
{
    const TextFileContent content = ReadTextLines(SavedChoicePath(appDataDir));
    // Only the first line is used.
    if (!content.opened || content.lines.isEmpty())
        return {};
    return content.lines.first();
}

bool WriteSavedChoice(const QString &appDataDir, const QString &deviceName)
{
    // The mkpath result is ignored; a folder that cannot be made shows up as WriteTextLines
    // failing.
    QDir().mkpath(appDataDir);
    return WriteTextLines(SavedChoicePath(appDataDir),
                          {deviceName, QString(), QString(), QString(), QString()});
}

QPrinter &SettingsOf(const QString &deviceName)
{
    // operator[] inserts an empty slot on first lookup. The returned reference stays valid because
    // std::map nodes do not move, and entries are cleared only by the shutdown routine.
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
    // The dialog edits the kept printer itself, so its settings last for later printouts on that
    // device.
    QPageSetupDialog dialog(&SettingsOf(deviceName), parent);
    dialog.setWindowTitle(deviceName);
    dialog.exec();
}

} // namespace Printers

namespace {

class CupsOutput : public PrintOutput
{
public:
    // The printer is shared, not owned. Each output sets its format, name, document name and
    // creator again, so this printout's document name replaces the previous one's.
    CupsOutput(const QString &deviceName, const QString &documentName)
        : m_printer(Printers::SettingsOf(deviceName))
    {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(deviceName);
        m_printer.setDocName(documentName);
        m_printer.setCreator(QStringLiteral("Pelmo"));
    }
    QPagedPaintDevice *device() override { return &m_printer; }
    std::unique_ptr<PageSurface> openSurface() override { return std::make_unique<QtPageSurface>(&m_printer); }
    bool finish() override
    {
        // Only the Error state counts as a failure.
        if (m_printer.printerState() == QPrinter::Error) {
            m_error = QStringLiteral("印刷できませんでした");
            return false;
        }
        return true;
    }

private:
    QPrinter &m_printer;
};

} // namespace

std::unique_ptr<PrintOutput> PrintOutput::open(const QString &deviceName, const QString &documentName,
                                               Status *status)
{
    if (deviceName == Printers::PdfPrinterName())
        return openDesktopPdf(documentName, status);
    // The PDF branch leaves status to openDesktopPdf. A CUPS queue is always Ready here, without
    // checking that the queue exists.
    if (status)
        *status = Status::Ready;
    return std::make_unique<CupsOutput>(deviceName, documentName);
}
