#pragma once

#include <QString>

// The keys a companion presses in the slip program (and the slip program in the address book), by their
// virtual-key codes: they travel as key messages "<code>_<shift>" ("123_1"), so the numbers are data.
enum class CompanionKey : int {
    PostalCodeResult = 120, // F9: the postal-code search has a result
    ParcelSlip = 122,       // F11: the parcel companion has a slip
    AddressHandOver = 123,  // F12: the address book hands addresses over
};
// The shift state of those messages: Shift alone.
constexpr int CompanionShiftState = 1;

// The key message of a companion key with its shift state: "123_1" for AddressHandOver.
inline QString CompanionKeyMessage(CompanionKey key)
{
    return QString::number(static_cast<int>(key)) + QLatin1Char('_') + QString::number(CompanionShiftState);
}
