#include "platform/PrintOutput.h"

#include "outputs/OutputGuard.h"

#include "core/Prompt.h"
#include "platform/FileOpening.h"
#include "print/pdf/PdfPageSurface.h"
#include "storage/FileErrors.h"
#include "storage/SafeWrite.h"
#include "storage/SlipFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStandardPaths>

namespace {

class PdfOutput : public PrintOutput
{
public:
    // The PDF is written through a safe write: a full disk, a kill or a crash leaves the old file, and the
    // file being written is unnamed or hidden (never "x.pdf.XXXXXX" beside the real one).
    PdfOutput(const QString &path, const QString &title, bool openWhenDone)
        : m_file(path), m_title(title), m_openWhenDone(openWhenDone)
    {
        QString error;
        if (!m_file.open(&error)) {
            m_error = FileErrorReason(error);
            return;
        }
        m_ready = true;
    }
    bool ready() const { return m_ready; }
    std::unique_ptr<PageSurface> openSurface() override
    {
        return std::make_unique<PdfPageSurface>(m_file.device(), m_title, QStringLiteral("Pelmo"));
    }
    // A Qt PDF writer on the same file, made only for a caller that paints with its own painter.
    QPagedPaintDevice *device() override
    {
        if (!m_writer && m_ready) {
            m_writer = std::make_unique<QPdfWriter>(m_file.device());
            m_writer->setTitle(m_title);
            m_writer->setCreator(QStringLiteral("Pelmo"));
            m_writer->setPageSize(QPageSize(QPageSize::A4));
        }
        return m_writer.get();
    }
    QString pdfPath() const override { return m_file.fileName(); }
    QByteArray writtenPdf() const override { return m_written; }
    bool finish() override
    {
        if (!m_ready)
            return false;
        m_writer.reset();
        // A write that failed (a full disk) leaves the file empty too: tell it apart from a document on
        // which nothing was drawn before looking at the size.
        QFile *file = m_file.device();
        if (!file->flush() || file->error() != QFileDevice::NoError) {
            m_error = FileErrorReason(file->errorString());
            m_file.cancel();
            return false;
        }
        if (file->size() == 0) { // nothing was drawn: no file and nothing to open
            m_file.cancel();
            return true;
        }
        if (!m_file.writtenContent(m_written)) {
            m_error = FileErrorReason(file->errorString());
            m_file.cancel();
            return false;
        }
        QString error;
        if (m_file.commit(&error) != SafeWriteOutcome::Written) {
            m_written.clear();
            m_error = FileErrorReason(error);
            return false;
        }
        if (m_openWhenDone)
            OpenFileOrTellPath(m_file.fileName());
        return true;
    }

private:
    SafeFileWriter m_file;
    QString m_title;
    std::unique_ptr<QPdfWriter> m_writer;
    QByteArray m_written;
    bool m_ready = false;
    bool m_openWhenDone;
};

// A document name made usable as one file name on the desktop.
QString pdfFileName(const QString &documentName)
{
    QString name = documentName;
    name.replace(QLatin1Char('/'), QChar(0xFF0F)); // full-width solidus
    for (qsizetype i = name.size() - 1; i >= 0; --i) // control characters (a NUL typed in a name) never
        if (name.at(i).unicode() < 0x20 || name.at(i).unicode() == 0x7F) name.remove(i, 1); // stand in it
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("印刷");
    if (name.toUtf8().size() > 251) name = FileCustomerPart(name, 251); // the file system's limit with ".pdf"
    return name + QStringLiteral(".pdf");
}

} // namespace

PrintOutput::~PrintOutput() = default;

std::unique_ptr<PrintOutput> PrintOutput::openDesktopPdf(const QString &documentName, Status *status)
{
    auto report = [status](Status value) {
        if (status)
            *status = value;
    };
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QString fileName = pdfFileName(documentName);
    const QString path = QDir(desktop).filePath(fileName);
    if (const OutputVerdict verdict = CheckOutput(path); !verdict.allowed()) {
        prompts().notify(OutputRefusalNotice(path, verdict), PromptIcon::Exclamation);
        report(Status::Failed);
        return nullptr;
    }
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
        prompts().notify(path + QStringLiteral("\nに書き込めません\n") + output->errorText(), PromptIcon::Exclamation);
        report(Status::Failed);
        return nullptr;
    }
    report(Status::Ready);
    return output;
}

std::unique_ptr<PrintOutput> PrintOutput::openPdfFile(const QString &path, const QString &title)
{
    auto output =
        std::make_unique<PdfOutput>(path, title.isEmpty() ? QFileInfo(path).completeBaseName() : title, false);
    if (!output->ready())
        return nullptr;
    return output;
}
