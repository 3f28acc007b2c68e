#pragma once

#include <QWidget>

#include <array>

class CommandButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The party records panel partyPanel: the issuer records in recordList, the record name recordNameEdit, the buttons
// actionButtons[0] (save or recall, by its caption) and actionButtons[1] "削除", and a button to close it.
// Clicking a record puts its name into recordNameEdit; Enter in recordNameEdit presses actionButtons[0].
class PartyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PartyPanel(QWidget *parent);

    static constexpr double WidthMm = 80.0;
    static constexpr double HeightMm = 70.0;

    QLabel *captionLabel = nullptr; // the panel's caption
    QListWidget *recordList = nullptr;
    QLabel *folderLabel = nullptr;
    QLineEdit *recordNameEdit = nullptr;
    std::array<QPushButton *, 2> actionButtons{};
    CommandButton *closeButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
