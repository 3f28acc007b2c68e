#include "app/AppDesktop.h"
#include "app/CommandLine.h"
#include "app/Form1.h"
#include "app/SignalCloser.h"
#include "core/Prompt.h"
#include "app/MessageBoxPrompt.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    // --help and --version answer on the terminal, before any window or display is needed.
    if (const std::optional<int> status = AnswerOnTerminal(argc, argv))
        return *status;
    QApplication app(argc, argv);
    SetUpDesktop(app);
    MessageBoxPrompt prompt;
    PromptGuard promptGuard(&prompt);
    ShellGuard shellGuard(desktopShell());

    Form1 window(QApplication::arguments().mid(1));
    // A second copy ends here, silently and successfully.
    if (!window.Load())
        return 0;
    SignalCloser closer(&window, [&window] { window.CloseWithoutAsking(); });
    // The end of the desktop session cannot wait for a question: an unsaved slip is kept for the next start.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.KeepUnsavedSlip(); });
    window.show();
    window.LayOutWindow();
    window.activateWindow();
    return app.exec();
}
