#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The ruled-line colour and the colour that stands in for it while the ruled-line colour is white (eco
// printing). Colours are 32-bit values &H00BBGGRR, red in the low byte, as the settings file keeps them.
struct RuleColours
{
    quint32 rule = 0x00C00000;             // red 0, green 0, blue 192
    quint32 whiteRuleText = 0x00606060;
};

// What "OK" in the colour dialog makes of the settings: the chosen colour becomes the ruled-line colour;
// with "ECOプリント" ticked the ruled-line colour becomes white instead and the chosen colour (grey
// &H606060 when it is white) the stand-in colour.
RuleColours ApplyChosenColour(RuleColours current, quint32 chosen, bool eco);

// The colour dialog "色の変更": a palette of 9 × 7 colours, red/green/blue boxes, a preview and
// "ECOプリント". It opens on the colour in use. Its result is the preview colour in decimal text ("-1" while
// cancelled).
class RuleColourDialog : public QDialog
{
    Q_OBJECT

public:
    RuleColourDialog(const RuleColours &current, QWidget *parent = nullptr);

    // The palette as painted: every cell 32 × 32 pixels, outlined in black.
    static QImage PaletteImage();
    // The palette colour in row r (0 greys … 6 magenta), column c (0 … 8), as 0xRRGGBB.
    static quint32 PaletteRgb(int row, int column);

    // A press on the palette at this point of paletteLabel.
    void PickAt(const QPoint &point);

    // The result (the tag of previewLabel): "-1" cancelled, otherwise the colour &H00BBGGRR in decimal.
    QString Result() const { return m_result; }
    bool Eco() const;
    QColor PreviewColour() const { return m_preview; }

    QLabel *paletteLabel = nullptr;
    std::array<QLabel *, 3> rgbCaptions{};
    std::array<QLineEdit *, 3> rgbEdits{};
    QLabel *previewLabel = nullptr;
    QCheckBox *ecoBox = nullptr;
    std::array<QPushButton *, 2> dialogButtons{};

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void colourBoxChanged();
    // The three boxes and the preview show this colour.
    void setColourBoxes(const QColor &colour);
    void setPreview(const QColor &colour);

    QImage m_palette;
    QColor m_preview;
    QString m_result = QStringLiteral("-1");
    quint32 m_whiteRuleText;
};

// Shows the colour dialog for the current settings and returns the new settings, or nothing when the
// user cancelled. The caller recolours the slip (ApplyRuleColour) when it got new settings.
std::optional<RuleColours> ChooseRuleColour(const RuleColours &current, QWidget *parent);
