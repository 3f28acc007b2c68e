#include "app/shell/WindowProgram.h"

#include "app/shell/AppDesktop.h"
#include "app/shell/CommandLine.h"
#include "app/shell/MainWindow.h"
#include "app/common/MessageBoxPrompt.h"
#include "app/shell/SignalCloser.h"
#include "core/Prompt.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QSessionManager>

#include <csignal>
#include <optional>

int RunWindowProgram(int argc, char *argv[], const std::function<void(MainWindow &)> &whenShown)
{
    // A write over the file-size limit fails with an error (and is reported) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help and --version answer on the terminal, before any window or display is needed.
    if (const std::optional<int> status = AnswerOnTerminal(argc, argv))
        return *status;
    QApplication app(argc, argv);
    SetUpDesktop(app);
    MessageBoxPrompt prompt;
    PromptGuard promptGuard(&prompt);
    ShellGuard shellGuard(desktopShell());

    MainWindow window(QApplication::arguments().mid(1));
    // A signal ends the program whatever box is open, already during the start-up questions.
    SignalCloser closer(&window, [&window] { window.CloseWithoutAsking(); });
    // A second copy ends here, silently and successfully.
    if (!window.startUp() || closer.ending())
        return 0;
    // The end of the desktop session cannot wait for a question: an unsaved slip is kept for the next start.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.KeepUnsavedSlip(); });
    window.show();
    window.LayOutWindow();
    window.activateWindow();
    if (whenShown)
        whenShown(window);
    return app.exec();
}
