#pragma once

#include <QWidget>

#include <array>
#include <map>

class ImageButton;
class QLabel;
class QLineEdit;
class QListWidget;

// The totals panel PictureGD(0) (caption "　合計　計算"): the slips of one customer in ListGD, their
// stored totals summed by tax rate, the amount still owed, and the images 22 back, 23 next, 24 select
// all and 25 reset the owed amount.
class TotalsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TotalsPanel(QWidget *parent);

    static constexpr double WidthMm = 150.0;
    static constexpr double HeightMm = 112.0;

    const std::map<int, ImageButton *> &images() const { return m_images; }

    std::array<QLabel *, 16> LabelGD{};
    QListWidget *ListGD = nullptr;
    std::array<QLineEdit *, 3> LabelShoukeiGD{};
    std::array<QLineEdit *, 3> LabelZeikinGD{};
    std::array<QLineEdit *, 3> LabelGoukeiGD{};
    std::array<QLineEdit *, 4> TextGD{};

private:
    std::map<int, ImageButton *> m_images;
};
