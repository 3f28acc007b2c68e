#include "app/printing/RuleColourDialog.h"

#include "app/common/ScreenUnits.h"
#include "core/Numbers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr int Columns = 9;
constexpr int Rows = 7;
// Cell is the pitch in pixels. Each cell shows 31 × 31 colour pixels, with the black line of the
// image on its top and left.
constexpr int Cell = 32;

// Entries are 0xRRGGBB, not the BGR order of the settings values.
constexpr quint32 Palette[Rows][Columns] = {
    {0x000000, 0x202020, 0x404040, 0x606060, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xE0E0E0, 0xFFFFFF},
    {0x600000, 0x800000, 0xA00000, 0xC00000, 0xE00000, 0xFF0000, 0xFF4040, 0xFF8080, 0xFFC0C0},
    {0x606000, 0x808000, 0xA0A000, 0xC0C000, 0xE0E000, 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0},
    {0x006000, 0x008000, 0x00A000, 0x00C000, 0x00E000, 0x00FF00, 0x40FF40, 0x80FF80, 0xC0FFC0},
    {0x006060, 0x008080, 0x00A0A0, 0x00C0C0, 0x00E0E0, 0x00FFFF, 0x40FFFF, 0x80FFFF, 0xC0FFFF},
    {0x000060, 0x000080, 0x0000A0, 0x0000C0, 0x0000E0, 0x0000FF, 0x4040FF, 0x8080FF, 0xC0C0FF},
    {0x600060, 0x800080, 0xA000A0, 0xC000C0, 0xE000E0, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF},
};

// White and EcoGrey read the same in RGB and BGR order, so the comparisons with them below hold
// for values in either order.
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 EcoGrey = 0x00606060;

} // namespace

RuleColours ApplyChosenColour(RuleColours current, quint32 chosen, bool eco)
{
    if (!eco) {
        current.rule = chosen;
        return current;
    }
    current.rule = White;
    current.whiteRuleText = chosen == White ? EcoGrey : chosen;
    return current;
}

quint32 RuleColourDialog::PaletteRgb(int row, int column)
{
    return Palette[row][column];
}

QImage RuleColourDialog::PaletteImage()
{
    // 289 × 224 pixels. The black fill is left showing as the lines between cells and along the
    // top, left and right edges.
    QImage image(Columns * Cell + 1, Rows * Cell, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            for (int y = r * Cell + 1; y < (r + 1) * Cell; ++y)
                for (int x = c * Cell + 1; x < (c + 1) * Cell; ++x)
                    image.setPixel(x, y, 0xFF000000 | Palette[r][c]);
    return image;
}

RuleColourDialog::RuleColourDialog(const RuleColours &current, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_palette(PaletteImage()), m_preview(Qt::white), m_whiteRuleText(current.whiteRuleText)
{
    setWindowTitle(QStringLiteral("色の変更"));
    setObjectName(QStringLiteral("RuleColourDialog"));
    setFixedSize(457, 256);
    setModal(true);

    paletteLabel = new QLabel(this);
    paletteLabel->setObjectName(QStringLiteral("paletteLabel"));
    paletteLabel->setGeometry(16, 16, m_palette.width(), m_palette.height());
    paletteLabel->setPixmap(QPixmap::fromImage(m_palette));
    paletteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paletteLabel->setContentsMargins(0, 0, 0, 0);
    paletteLabel->setCursor(Qt::CrossCursor);
    // The filter turns presses on the label into PickAt.
    paletteLabel->installEventFilter(this);

    const QStringList names = {QStringLiteral("赤"), QStringLiteral("緑"), QStringLiteral("青")};
    for (int i = 0; i < 3; ++i) {
        rgbCaptions[i] = new QLabel(names[i], this);
        rgbCaptions[i]->setGeometry(328 + 40 * i, 60, 33, 18);
        rgbCaptions[i]->setAlignment(Qt::AlignCenter);
        rgbEdits[i] = new QLineEdit(QStringLiteral("255"), this);
        rgbEdits[i]->setObjectName(QStringLiteral("partyLine%1").arg(i));
        rgbEdits[i]->setGeometry(328 + 40 * i, 80, 33, 18);
        // Every setText made outside a QSignalBlocker also reaches this handler, including its own
        // clamping.
        connect(rgbEdits[i], &QLineEdit::textChanged, this, &RuleColourDialog::colourBoxChanged);
    }

    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewLabel->setGeometry(328, 112, 113, 57);
    previewLabel->setFrameShape(QFrame::Panel);
    previewLabel->setFrameShadow(QFrame::Sunken);
    previewLabel->setAutoFillBackground(true);
    setPreview(Qt::white);

    ecoBox = new QCheckBox(QStringLiteral("ECOプリント"), this);
    ecoBox->setObjectName(QStringLiteral("ecoBox"));
    ecoBox->setGeometry(328, 176, 113, 20);
    // A white rule means eco printing is on.
    if (current.rule == White)
        ecoBox->setChecked(true);
    // The dialog opens on the colour in use, so that OK without a choice changes nothing: the ruled-line
    // colour, or while printing eco its stand-in colour.
    setColourBoxes(BgrColor(current.rule == White ? current.whiteRuleText : current.rule));

    dialogButtons[0] = new QPushButton(QStringLiteral("OK"), this);
    dialogButtons[0]->setGeometry(328, 200, 113, 41);
    dialogButtons[1] = new QPushButton(QStringLiteral("キャンセル"), this);
    dialogButtons[1]->setGeometry(328, 16, 113, 33);
    dialogButtons[0]->setObjectName(QStringLiteral("okButton"));
    dialogButtons[1]->setObjectName(QStringLiteral("cancelButton"));
    dialogButtons[0]->setDefault(true);
    dialogButtons[1]->setAutoDefault(false);
    connect(dialogButtons[0], &QPushButton::clicked, this, [this] {
        // Example: a preview of red 0, green 0, blue 192 is stored as "12582912", which is
        // 0x00C00000.
        m_result = QString::number(ColorBgr(m_preview));
        done(QDialog::Accepted);
    });
    connect(dialogButtons[1], &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

bool RuleColourDialog::Eco() const
{
    return ecoBox->isChecked();
}

void RuleColourDialog::PickAt(const QPoint &point)
{
    // Only points inside the image are read.
    if (!m_palette.rect().contains(point))
        return;
    // The colour comes from the painted image, so a press on a black line between cells picks
    // black.
    const QColor picked = QColor::fromRgb(m_palette.pixel(point));
    {
        // The boxes show the picked values without running their own change handling.
        const int values[3] = {picked.red(), picked.green(), picked.blue()};
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker blocker(rgbEdits[i]);
            rgbEdits[i]->setText(QString::number(values[i]));
        }
    }
    if (ColorBgr(picked) == White) {
        ecoBox->setChecked(true);
        setPreview(BgrColor(m_whiteRuleText));
    } else {
        setPreview(picked);
    }
}

void RuleColourDialog::setColourBoxes(const QColor &colour)
{
    const int values[3] = {colour.red(), colour.green(), colour.blue()};
    for (std::size_t i = 0; i < 3; ++i) {
        // Blocked so that filling the boxes does not run colourBoxChanged with values that are
        // only partly updated.
        const QSignalBlocker blocker(rgbEdits[i]);
        rgbEdits[i]->setText(QString::number(values[i]));
    }
    setPreview(colour);
}

void RuleColourDialog::colourBoxChanged()
{
    int values[3];
    for (int i = 0; i < 3; ++i) {
        const double value = LeadingNumber(rgbEdits[i]->text());
        if (value < 0) {
            rgbEdits[i]->setText(QStringLiteral("0"));
            return; // the box's own change runs again with the clamped value
        }
        if (value > 255) {
            rgbEdits[i]->setText(QStringLiteral("255"));
            return;
        }
        // Fractions round to the nearest whole number: 12.6 gives 13.
        values[i] = std::clamp(int(std::lround(value)), 0, 255);
    }
    // Reached only when all three boxes are in range. A box that was clamped returns early, and
    // its own textChanged then redraws the preview.
    setPreview(QColor(values[0], values[1], values[2]));
}

void RuleColourDialog::setPreview(const QColor &colour)
{
    m_preview = colour;
    QPalette palette = previewLabel->palette();
    palette.setColor(QPalette::Window, colour);
    previewLabel->setPalette(palette);
}

bool RuleColourDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed, so the label gets no mouse event of its own.
    if (watched == paletteLabel && event->type() == QEvent::MouseButtonPress) {
        PickAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RuleColourDialog::closeEvent(QCloseEvent *event)
{
    // The close box hides the dialog as "キャンセル" does; the result stays cancelled.
    event->ignore();
    // Hidden only while visible. m_result stays "-1" because only OK sets it.
    if (isVisible())
        done(QDialog::Rejected);
}

void RuleColourDialog::reject()
{
    // Escape ends the dialog as cancelled and leaves m_result untouched.
    done(QDialog::Rejected);
}

std::optional<RuleColours> ChooseRuleColour(const RuleColours &current, QWidget *parent)
{
    // A new dialog on each call, so its result starts at "-1".
    RuleColourDialog dialog(current, parent);
    dialog.exec();
    // Every kind of cancel leaves "-1", which is reported as no change.
    if (dialog.Result() == QStringLiteral("-1"))
        return std::nullopt;
    // toUInt reads back the decimal BGR value that OK wrote.
    return ApplyChosenColour(current, dialog.Result().toUInt(), dialog.Eco());
}
