/*
 * Registers two help commands: one opens the manual found in the program folder, the other opens
 * the maker's home page through the platform shell. Both ignore how they were triggered.
 */
#include "app/shell/HelpCommands.h"

#include "app/common/CommandTable.h"
#include "app/exchange/CompanionLauncher.h"
#include "platform/FileOpening.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"

void RegisterHelpCommands(CommandTable &commands)
{
    commands.add({Command::OpenManual, QStringLiteral("説明書"), QStringLiteral("説明書"), CommandPictures::manualBook},
                 [](const CommandTrigger &) { OpenManual(ProgramFolder()); });
    commands.add({Command::OpenHomePage, QStringLiteral("HP"), QStringLiteral("Qavo Worksホームページへアクセスします"),
                  CommandPictures::globe},
                 [](const CommandTrigger &) { shell().openUrl(MakerHomePage()); });
}
