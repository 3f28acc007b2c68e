#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopShell : public Shell
{
public:
    bool openFile(const QString &path) override
    {
        if (!QFileInfo::exists(path))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }

    bool openUrl(const QString &address) override
    {
        const QUrl url(address, QUrl::StrictMode);
        // Only web addresses: a handed-in text must not open a local program or file by its scheme.
        if (!url.isValid() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
            return false;
        return QDesktopServices::openUrl(url);
    }

    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      bool) override
    {
        // A window cannot be asked portably to start minimised; the program starts normally.
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

} // namespace

Shell *desktopShell()
{
    static DesktopShell shell;
    return &shell;
}
