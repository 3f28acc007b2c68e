#pragma once

#include <QDate>

// "Today" for the whole program: the default slip date, receipt and invoice dates, export names. Tests pin it.
QDate Today();
// Pins today's date; an invalid date returns to the system clock.
void SetToday(const QDate &date);
