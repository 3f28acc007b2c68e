#pragma once

#include <QString>

class QLabel;
class QWidget;

// The registration number (登録番号) as the forms show it on screen, where the printout puts it: a label
// hidden while no number is set.
namespace RegistrationLabel {

// A label at (left, top) mm, width mm; twoLines puts "登録番号" over the number as the slip and invoice
// print it, otherwise one line as the receipt prints it.
QLabel *create(QWidget *parent, double left, double top, double width, bool twoLines);

// Shows the number (hides the label for an empty one).
void show(QLabel *label, const QString &number);

} // namespace RegistrationLabel
