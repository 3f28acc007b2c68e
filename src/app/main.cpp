#include "app/Form1.h"
#include "app/SignalCloser.h"
#include "core/Prompt.h"
#include "platform/MessageBoxPrompt.h"
#include "platform/Shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MessageBoxPrompt prompt;
    PromptGuard promptGuard(&prompt);
    ShellGuard shellGuard(desktopShell());

    Form1 window(QApplication::arguments().mid(1));
    // A second copy ends here, silently and successfully.
    if (!window.Load())
        return 0;
    SignalCloser closer(&window);
    window.show();
    window.LayOutWindow();
    window.activateWindow();
    return app.exec();
}
