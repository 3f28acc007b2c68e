// Sends a key message to the main window with the given title, as a companion does:
//     pelmo-sendkey "Pelmo[Qavo Worksアプリ]" 123_1
// The window has 5 seconds to take the message; the tool then waits while the window handles it (which may
// take as long as a question there stays open). Exits with 0 when the window took the message, 1 when no
// such window took it in time, 2 on a wrong call.

#include "platform/KeyMessage.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A write over the file-size limit fails with an error instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: pelmo-sendkey TITLE KEYMESSAGE\n", stderr);
        return 2;
    }
    return SendKeyMessage(arguments.at(1), arguments.at(2)) ? 0 : 1;
}
