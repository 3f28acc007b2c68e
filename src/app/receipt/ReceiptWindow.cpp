/*
 * Builds the receipt dialog's widgets at fixed millimetre places taken from the receipt form
 * geometry. It makes a shadow panel, then a white ReceiptSheet that paints the form's rules in the
 * receipt colour, then a dark title band holding the print button and the reduced-print box. After
 * those come the captions, party lines, combos, date, amount, proviso and seal label, and finally
 * three columns of totals. The constructor runs the build steps in order because later steps use
 * widgets made by earlier ones. The sheet reads the window's colour through a pointer, so each
 * repaint uses the colour last set by setReceiptColour.
 */
#include "app/receipt/ReceiptWindow.h"

#include "app/slip/FormFonts.h"
#include "app/common/HoverMask.h"
#include "app/common/CommandButton.h"
#include "app/slip/RegistrationLabel.h"
#include "app/common/ScreenUnits.h"
#include "print/forms/ReceiptFormGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace R = ReceiptForm;

namespace {

// The white panel the receipt is drawn on, with its eleven rules in the receipt colour.
// The rules are given in window millimetres; the panel draws them moved by its own place.
class ReceiptSheet : public QWidget
{
public:
    // colour points at the owning window's colour member. It is read at every paint, never copied,
    // so the window must outlive the sheet.
    ReceiptSheet(QWidget *parent, const quint32 *colour) : QWidget(parent), m_colour(colour)
    {
        setObjectName(QStringLiteral("panelBackdrop"));
        PaintBackground(this, Qt::white);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        // The grey frame is pulled in by one pixel on the right and bottom so that its edge stays
        // inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(QPen(BgrColor(*m_colour), 1));
        // The rule ends are positions in the window, so the sheet's own position is subtracted.
        // For example, a rule end at window pixel (100, 60) on a sheet placed at (30, 20) is drawn
        // at (70, 40).
        const QPoint offset = pos();
        for (int i = 0; i < R::RuleCount; ++i) {
            const R::Rule r = R::FormRule(i);
            painter.drawLine(QPoint(Mm(r.x1), Mm(r.y1)) - offset, QPoint(Mm(r.x2), Mm(r.y2)) - offset);
        }
    }

private:
    const quint32 *m_colour;
};

// Makes a frameless line edit with no text margins, so its text sits where the form's box and font
// put it. Only right-aligned boxes change the alignment; all others keep the line edit's default.
QLineEdit *makeField(QWidget *parent, const QString &name, const FieldBox &box, const FieldFont &font)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFrame(false);
    edit->setFont(FormFont(font));
    edit->setTextMargins(0, 0, 0, 0);
    if (box.align == FieldAlign::Right) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceBox(edit, box);
    return edit;
}

// Makes an editable combo whose typed text is never added as a new item. The font is set on the
// inner line edit as well as on the combo, so typed text and listed items look the same.
QComboBox *makeCombo(QWidget *parent, const QString &name, const FieldBox &box, const FieldFont &font,
                     const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(FormFont(font));
    combo->lineEdit()->setFont(FormFont(font));
    combo->addItems(items);
    PlaceBox(combo, box);
    return combo;
}

} // namespace

ReceiptWindow::ReceiptWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReceiptWindow"));
    setModal(true);
    // The window has only a title and a close box and a fixed size, so the millimetre layout below
    // never has to stretch.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Mm(R::WindowWidth), Mm(R::WindowHeight));
    PaintBackground(this, BgrColor(0x00C0FFC0));
    setFont(FormFont(FormPGothic(), 9));
    setStyleSheet(QStringLiteral(
        "QLineEdit { border: none; background: transparent; padding: 0px; }"
        "QLineEdit:focus { background: #fff6cc; }"
        "QComboBox { border: none; border-bottom: 1px dotted #b8c4b8; background: transparent; }"));

    // The shadow is made first so that the white sheet, made after it, is stacked above it. Both
    // have the panel's size, and the shadow is shifted right and down by ShadowOffset.
    panelBackdrops[1] = new QWidget(this);
    panelBackdrops[1]->setObjectName(QStringLiteral("panelShadow"));
    PaintBackground(panelBackdrops[1], BgrColor(0x00808000));
    PlaceMm(panelBackdrops[1], R::PanelLeft + R::ShadowOffset, R::PanelTop + R::ShadowOffset, R::PanelWidth,
            R::PanelHeight);
    // The sheet gets the address of m_colour rather than a copy of its value.
    panelBackdrops[0] = new ReceiptSheet(this, &m_colour);
    PlaceMm(panelBackdrops[0], R::PanelLeft, R::PanelTop, R::PanelWidth, R::PanelHeight);

    // The order matters. buildBand needs both panel backdrops for the hover backgrounds.
    // setReceiptColour needs the captions and party lines from buildFields. wireFields needs the
    // combos and the check box. ReadReceiptSettings comes last, after the wiring, and relies on
    // m_reading and on the hidden window so that it writes nothing back.
    buildBand();
    buildFields();
    buildTotals();
    wireFields();
    // Applies the starting colour to the captions, the issuer lines and the sheet.
    setReceiptColour(m_colour);
    ReadReceiptSettings();
    // The window is centred over the screen when it is shown (a dialog centres over its parent).
}

void ReceiptWindow::buildBand()
{
    titleBand = new QWidget(this);
    titleBand->setObjectName(QStringLiteral("titleBand"));
    PaintBackground(titleBand, BgrColor(0x00404040));
    PlaceMm(titleBand, 0, 0, R::WindowWidth, R::BandHeight);

    // The print button lives on the band and gets white text against the dark band.
    // ReceiptCommands later adds it to the command table.
    printButton = new CommandButton(Command::PrintReceipt, titleBand);
    QPalette palette = printButton->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    printButton->setPalette(palette);
    PlaceMm(printButton, 2.0, 0.6, 11.0, 11.5);

    reducedPrintBox = new QCheckBox(QStringLiteral("縮小して印刷する"), titleBand);
    reducedPrintBox->setObjectName(QStringLiteral("reducedPrintBox"));
    reducedPrintBox->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    PlaceMm(reducedPrintBox, 16.0, 3.8, 40.0, 5.0);

    // The hover highlighter gets the print button, plus four backgrounds: the window itself, the
    // band, the sheet and the shadow.
    hover = new HoverHighlighter(this);
    hover->addButton(printButton);
    for (QWidget *background : {static_cast<QWidget *>(this), titleBand, panelBackdrops[0], panelBackdrops[1]})
        hover->addBackground(background);
}

void ReceiptWindow::buildFields()
{
    // Each caption is sized to its text and stored at its form index. Slots that no label fills
    // stay null, and setReceiptColour skips them.
    for (const R::Label &label : R::Labels()) {
        auto *l = new QLabel(label.caption, this);
        l->setObjectName(QStringLiteral("caption%1").arg(label.index));
        l->setFont(FormFont(label.font));
        l->move(Mm(label.left), Mm(label.top));
        l->adjustSize();
        captions[static_cast<std::size_t>(label.index)] = l;
    }

    for (int i = 0; i < PartyLineCount; ++i)
        partyLineEdits[static_cast<std::size_t>(i)] =
            makeField(this, QStringLiteral("partyLine%1").arg(i), R::Party(i), R::PartyFont(i));
    // The registration label goes 0.3 mm below the bottom of the last party line and runs across
    // that line's width.
    const FieldBox last = R::Party(PartyLineCount - 1);
    registrationLabel = RegistrationLabel::create(this, last.left, last.top + last.height + 0.3, last.width, false);
    honorificCombo =
        makeCombo(this, QStringLiteral("honorificCombo"), R::Honorific(), R::PartyFont(3),
                  {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛")});
    dateEdit = makeField(this, QStringLiteral("dateEdit"), R::Date(), R::DateFont());
    amountPrefixCombo = makeCombo(this, QStringLiteral("amountPrefixCombo"), R::Prefix(), R::AmountFont(),
                          {QStringLiteral("\\"), QStringLiteral("金")});
    amountEdit = makeField(this, QStringLiteral("amountEdit"), R::Amount(), R::AmountFont());
    // The amount field starts with this text. A hand-over replaces it.
    amountEdit->setText(QStringLiteral("\\-"));
    amountSuffixCombo = makeCombo(this, QStringLiteral("amountSuffixCombo"), R::Suffix(), R::AmountFont(),
                          {QStringLiteral("-"), QStringLiteral("※"), QStringLiteral("也")});
    provisoEdit = makeField(this, QStringLiteral("provisoEdit"), R::Proviso(), R::ProvisoFont());

    // The seal label stays hidden until setSeal places a picture. Its translucent background lets
    // the form show around the seal.
    sealLabel = new QLabel(this);
    sealLabel->setObjectName(QStringLiteral("sealLabel"));
    sealLabel->setAttribute(Qt::WA_TranslucentBackground);
    sealLabel->hide();
}

void ReceiptWindow::buildTotals()
{
    // Every totals cell is a right-aligned label named after its column and row. For example, row
    // 2 of the tax column is named taxFields_2.
    auto cell = [this](const QString &name, int j, TotalsColumn column) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("%1_%2").arg(name).arg(j));
        label->setFont(FormFont(R::TotalsFont()));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceBox(label, R::TotalsField(column, j));
        return label;
    };
    for (int j = 0; j < TotalsRowCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        baseFields[k] = cell(QStringLiteral("baseFields"), j, TotalsColumn::Base);
        taxFields[k] = cell(QStringLiteral("taxFields"), j, TotalsColumn::Tax);
        grossFields[k] = cell(QStringLiteral("grossFields"), j, TotalsColumn::Gross);
    }
}

void ReceiptWindow::setReceiptColour(quint32 bgr)
{
    // Only the low 24 bits are kept, so a value such as 0xFF123456 is stored as 0x00123456.
    m_colour = bgr & 0xFFFFFF;
    // Captions take the colour as their text colour. Null slots are skipped.
    for (QLabel *label : captions) {
        if (!label) continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, BgrColor(m_colour));
        label->setPalette(palette);
    }
    // Only the issuer lines take the colour; the customer lines keep their palette.
    for (int i = PartyBlock::IssuerFirst; i <= PartyBlock::IssuerLastLine; ++i) {
        QLineEdit *line = partyLineEdits[static_cast<std::size_t>(i)];
        QPalette palette = line->palette();
        palette.setColor(QPalette::Text, BgrColor(m_colour));
        line->setPalette(palette);
    }
    // The sheet is repainted so that its rules pick up the new colour through the pointer it
    // holds.
    panelBackdrops[0]->update();
}
