#pragma once

#include <QString>

#include <functional>

class QObject;

class PostalCodeTable;

// What both companion windows share: the folders, the postal-code list and the hand-over to the slip
// program.

// The exchange folder of the slip program (created when missing).
QString CompanionExchangeFolder();
// The program folder (the slip program "pelmo" lies beside the companions).
QString CompanionProgramFolder();

// The postal-code list, read once on first use. *error (when given) says why it is empty.
const PostalCodeTable &SharedPostalCodes(QString *error = nullptr);

// Writes the version marker ("add" + major version + "L.ini") that the slip program checks before it takes
// an address hand-over.
bool WriteAddressVersionMarker(QString *error = nullptr);

// Tells the slip program to take the hand-over just written: the key message "123_1" when it runs,
// otherwise starts it from the program folder with "qapp5". False with *error when neither could be done.
// The message is sent from a thread of its own, so the window stays responsive while the slip program
// asks its own questions before it takes the hand-over.
bool HandOverToSlipProgram(QString *error);

// Sends a key message from a thread of its own; done(answered) runs on context's thread afterwards.
void SendKeyMessageInBackground(const QString &title, const QString &text, QObject *context,
                                std::function<void(bool)> done = {});
