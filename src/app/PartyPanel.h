#pragma once

#include <QWidget>

#include <array>

class CommandButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The party records panel PictureS: the issuer records in FileS, the record name TextS, the buttons
// CommandSC(0) (save or recall, by its caption) and CommandSC(1) "削除", and image 31 to close it.
// Clicking a record puts its name into TextS; Enter in TextS presses CommandSC(0).
class PartyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PartyPanel(QWidget *parent);

    static constexpr double WidthMm = 80.0;
    static constexpr double HeightMm = 70.0;

    QLabel *LabelVVer5 = nullptr; // the panel's caption
    QListWidget *FileS = nullptr;
    QLabel *LabelS = nullptr;
    QLineEdit *TextS = nullptr;
    std::array<QPushButton *, 2> CommandSC{};
    CommandButton *image31 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
