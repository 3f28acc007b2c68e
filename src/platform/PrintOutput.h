#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class PageSurface;
class QPagedPaintDevice;

// One printed document on a chosen printer: the paint device the page surface draws on, and what
// happens when the document ends. For the PDF printer the file is written safely to the desktop under
// the document's name + ".pdf" (asking before an existing file is overwritten) and then opened.
class PrintOutput
{
public:
    enum class Status { Ready, Declined, Failed };

    // Prepares the document. documentName names the PDF file (without ".pdf"); CUPS shows it as the
    // job's title. A declined overwrite question gives Declined, a folder that cannot be written Failed.
    // Defined with the printers (it needs Qt PrintSupport); headless code uses the two PDF openers below.
    static std::unique_ptr<PrintOutput> open(const QString &deviceName, const QString &documentName,
                                             Status *status = nullptr);

    // The PDF printer's document: documentName + ".pdf" on the desktop, asking before an existing file is
    // overwritten; opened when finished, or its path is told when nothing can open it.
    static std::unique_ptr<PrintOutput> openDesktopPdf(const QString &documentName, Status *status = nullptr);

    // Writes a PDF to the given path, asking nothing and opening nothing (headless output). The document's
    // title is the given one, or the file's name without ".pdf".
    static std::unique_ptr<PrintOutput> openPdfFile(const QString &path, const QString &title = {});

    virtual ~PrintOutput();
    // The surface a printout draws on: the PDF written directly for the PDF printer and files, a Qt
    // painter on the printer for a CUPS queue. End its document (or destroy it) before finish().
    virtual std::unique_ptr<PageSurface> openSurface() = 0;
    // The paint device of the output, for drawing with a QPainter of one's own.
    virtual QPagedPaintDevice *device() = 0;
    // Call after the surface has ended the document. Returns false when the output could not be
    // completed (the PDF file then keeps its old contents). A PDF printed on the desktop is opened
    // through the shell.
    virtual bool finish() = 0;
    // The PDF file written or to be written; empty for a CUPS printer.
    virtual QString pdfPath() const { return {}; }
    // After a successful finish(): the bytes of the PDF as they were written (taken from the file being
    // written, before it got its name, so another program writing the same path meanwhile cannot swap
    // them). Empty for a CUPS printer or when nothing was drawn.
    virtual QByteArray writtenPdf() const { return {}; }
    QString errorText() const { return m_error; }

protected:
    QString m_error;
};
