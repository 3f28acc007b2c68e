#pragma once

#include "addressbook/AddressRecord.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// Registering or changing one address. Typing a postal code fills the address from the postal-code list
// (when the address is still empty, or when the user asks with the "住所検索" button).
class AddressEditDialog : public QDialog
{
    Q_OBJECT

public:
    AddressEditDialog(const AddressRecord &record, const QString &title, QWidget *parent = nullptr);

    AddressRecord record() const;
    void accept() override;

    QLineEdit *postalCodeEdit() const { return m_postalCode; }
    QLineEdit *address1Edit() const { return m_address1; }
    QLineEdit *nameEdit() const { return m_name; }

private:
    void postalCodeEdited(const QString &text);
    void fillAddressFromCode(bool replace);

    AddressRecord m_record;
    QLineEdit *m_postalCode;
    QLineEdit *m_address1;
    QLineEdit *m_address2;
    QLineEdit *m_name;
    QComboBox *m_honorific;
    QLineEdit *m_phone;
    QLineEdit *m_reading;
    QLineEdit *m_memo;
    QLabel *m_postalHint;
};

// The honorific choices; "（なし）" stands for none.
QString NoHonorificText();
