// Sends a key message to the main window with the given title, as a companion does:
//     pelmo-sendkey "Pelmo[Qavo Worksアプリ]" 123_1
// Exits with 0 when the window handled the message, 1 when no such window answered, 2 on a wrong call.

#include "platform/KeyMessage.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: pelmo-sendkey TITLE KEYMESSAGE\n", stderr);
        return 2;
    }
    return SendKeyMessage(arguments.at(1), arguments.at(2)) ? 0 : 1;
}
