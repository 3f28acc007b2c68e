// The address book: the customers' addresses for the slips, handed to the slip program on request, and the
// groups it prints one slip each for.

#include "addressbook/CompanionFiles.h"
#include "app/common/MessageBoxPrompt.h"
#include "companions/CompanionSupport.h"
#include "companions/addressbook/AddressBookWindow.h"
#include "core/Prompt.h"
#include "platform/KeyMessage.h"
#include "storage/DataPaths.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmo 住所録"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pelmo")));
    // A second start (the slip program starting the book again) leaves the open one to take the message.
    if (KeyMessageWindowExists(AddressBookTitle())) return 0;
    MessageBoxPrompt prompt;
    setPrompt(&prompt);
    WriteAddressVersionMarker();
    AddressBookWindow window(ResolveDataRoot(DefaultProgramDriveRoot()));
    prompt.setParent(&window);
    window.listen();
    window.show();
    return app.exec();
}
