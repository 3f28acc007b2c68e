#pragma once

#include <QString>
#include <QStringList>

// Starting the companion programs and waiting for their windows. A companion is installed when its
// executable is in the program folder; it is started from there with an argument list (never through a
// shell), and its window exists once it listens for key messages under its title. Every wait for a window has a
// time limit, after which the user is told that the companion did not answer.

struct CompanionProgram
{
    QString name;       // "Corvid", "Ledra", "Zipfin", "Transa"
    QString executable; // file name in the program folder
    QString title;      // its main window's title (empty when nothing waits for it)
};

// The companions, by what they do. Their names, executables and window titles are data: the companions
// are found and addressed by them.
namespace Companions {
CompanionProgram addressBook();      // "Corvid"
CompanionProgram accounting();       // "Ledra"
CompanionProgram postalCodeSearch(); // "Zipfin"
CompanionProgram moneyTransfer();    // "Transa"
} // namespace Companions

// The maker's home page, offered when a companion is missing.
QString MakerHomePage();

// The full path of the companion's executable in the program folder.
QString CompanionPath(const CompanionProgram &companion);
bool CompanionInstalled(const CompanionProgram &companion);
// Starts the companion from the program folder. False when it could not be started.
bool StartCompanion(const CompanionProgram &companion, const QStringList &arguments, bool minimised = false);

// True when the companion's window exists (it listens for key messages under its title).
bool CompanionWindowExists(const CompanionProgram &companion);
// Waits until the companion's window exists, at most CompanionWaitLimit() milliseconds, keeping the window
// painted meanwhile (no user input is taken). False when it did not appear.
bool WaitForCompanionWindow(const CompanionProgram &companion);
// Sends a key message once to the companion's window: the window must take it within the time limit; its
// handling may take longer (the window stays painted meanwhile). False only when no window took it.
bool SendKeyMessageToCompanion(const CompanionProgram &companion, const QString &text);

// The time limit of every wait for a companion (5 seconds; tests shorten it).
int CompanionWaitLimit();
void SetCompanionWaitLimit(int milliseconds);

// The notice after a wait ran out: "<name>から応答がありませんでした。…".
void TellCompanionDidNotAnswer(const CompanionProgram &companion);

// The box of a missing companion, offering the home page (opened on Yes). The money-transfer and the
// accounting companions have one form of it, the address book and the postal-code search another.
void OfferMissingCompanion(const CompanionProgram &companion, int majorVersion);
