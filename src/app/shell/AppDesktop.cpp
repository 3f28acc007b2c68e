#include "app/shell/AppDesktop.h"

#include "app/common/AppIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QFont ProgramFont()
{
    // IPAPGothic (proportional) reads best in captions; IPAGothic stands in when only the fixed face is
    // installed.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

bool InstallQtJapanese(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void SetUpDesktop(QApplication &app)
{
    QApplication::setFont(ProgramFont());
    InstallQtJapanese(app);
    // Lets the desktop match the window to its desktop entry (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.qavoworks.Pelmo"));
    QApplication::setWindowIcon(AppIcon());
}
