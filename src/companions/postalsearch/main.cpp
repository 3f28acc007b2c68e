// The postal-code search that the slip program starts with its caption (and, optionally, ">>>" and a
// postal code), answering with the chosen code and address.

#include "app/common/MessageBoxPrompt.h"
#include "companions/postalsearch/PostalSearchWindow.h"
#include "core/Prompt.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmo 郵便番号検索"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pelmo")));
    MessageBoxPrompt prompt;
    setPrompt(&prompt);
    // The slip program passes one argument; a caption with blanks may also arrive split by a shell.
    const QString argument = QApplication::arguments().mid(1).join(u' ');
    PostalSearchWindow window(argument);
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
