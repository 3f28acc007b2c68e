/*
 * Builds the combined invoice dialog: a fixed-size page laid out in millimetres after the printed
 * invoice form, inside a scroll area that fills the dialog. The constructor runs the build steps
 * in order: page, heading, parties, amounts, detail grid, message and buttons. It then passes the
 * text fields to GuardCp932, wires the behaviour, and only last puts the page into the scroll
 * area. Every form position is moved up by FormLift, so the window starts 10 mm below the form's
 * top. On each show the window sizes itself to the page or to the screen's free area, centres over
 * the main window, and scrolls any newly focused field into view.
 */
#include "app/billing/InvoiceWindow.h"
#include "app/slip/RegistrationLabel.h"

#include "app/slip/Cp932Guard.h"
#include "app/slip/FormFonts.h"
#include "app/common/HoverMask.h"
#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"
#include "print/forms/InvoiceForm.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// The window shows the form from 10 mm below its top; the detail grid and the message sit below the
// breakdown in a shorter window than the sheet.
constexpr double Lift = InvoiceWindow::FormLift;
constexpr double WindowWidth = 200.0;
constexpr double WindowHeight = 232.0;

void placeAt(QWidget *w, InvoiceForm::Point p, double width, double height)
{
    // Form points are measured from the sheet's top. For example, a point at y = 30 mm lands 20 mm
    // down the page.
    PlaceMm(w, p.x, p.y - Lift, width, height);
}

QLabel *caption(QWidget *parent, std::size_t i, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // The object name carries the slot index, for example caption7 for slot 7.
    label->setObjectName(QStringLiteral("caption%1").arg(i));
    label->setFont(FormFont(FormGothic(), 9));
    return label;
}

} // namespace

InvoiceWindow::InvoiceWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InvoiceWindow"));
    setModal(true);
    PaintBackground(this, BgrColor(0x00F0FFF0));
    buildScrollingPage();
    buildHeading();
    buildParties();
    buildAmounts();
    buildDetailTable();
    buildMessage();
    buildImages();
    guardTextFields();
    wireBehaviour();
    // Set last: the scroll area takes the page's size as it is then.
    m_scroll->setWidget(m_page);
    followFocus();
}

void InvoiceWindow::buildScrollingPage()
{
    // The form keeps its designed size on a page that scrolls when the screen is smaller than the form
    // (a 768-pixel laptop screen shows about three quarters of it).
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("invoicePageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area is not resizable, so the page keeps its fixed size and the area scrolls instead of
    // squeezing it.
    m_scroll->setWidgetResizable(false);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("invoicePage"));
    m_page->setFixedSize(Mm(WindowWidth), Mm(WindowHeight));
    PaintBackground(m_page, BgrColor(0x00F0FFF0));
    // The dialog's layout holds only the scroll area, with no margins, so the page starts at the
    // window's corner.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // The starting size is the whole page; fitToScreen trims it on every show.
    resize(m_page->size());
}

void InvoiceWindow::buildHeading()
{
    // buildImages finds this box by its object name to add it as a hover background, so the name
    // panelBackdrop must stay.
    auto *frame = new QLabel(m_page); // the frame of the form
    frame->setObjectName(QStringLiteral("panelBackdrop"));
    frame->setFrameShape(QFrame::Box);
    // Starting at 22 mm leaves the strip from 3 to 20 mm free for the buttons. The frame runs from
    // 2 to 230 mm down, 2 mm short of the page at the top and bottom.
    PlaceMm(frame, 22.0, 2.0, 172.0, WindowHeight - 4.0);

    titleEdit = new QLineEdit(QStringLiteral("ご請求書"), m_page);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setFont(FormFont(FormGothic(), 14.25));
    placeAt(titleEdit, InvoiceForm::Title, 60.0, 8.0);

    closingMonthCombo = new QComboBox(m_page);
    closingMonthCombo->setObjectName(QStringLiteral("closingMonthCombo"));
    placeAt(closingMonthCombo, InvoiceForm::Month, 21.0, 5.5);
}

void InvoiceWindow::buildDetailTable()
{
    detailTable = new QTableWidget(0, InvoiceGridColumns, m_page);
    detailTable->setObjectName(QStringLiteral("detailTable"));
    detailTable->setFont(FormFont(FormMincho(), 9));
    detailTable->verticalHeader()->hide();
    detailTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detailTable->verticalHeader()->setDefaultSectionSize(Mm(4.5));
    // The grid starts 2.5 mm above the form frame's top, is lifted like every other field, and is
    // 98 mm tall.
    PlaceMm(detailTable, InvoiceForm::FrameLeft, InvoiceForm::FrameTop - 2.5 - Lift, 161.8, 98.0);
    // Filling it once with no rows creates the header row and the column widths before any invoice
    // is shown.
    FillInvoiceDetails({});
}

void InvoiceWindow::buildMessage()
{
    auto *messageCaption = new QLabel(QStringLiteral("メッセージ"), m_page);
    PlaceMm(messageCaption, InvoiceForm::FrameLeft, 192.0, 30.0, 4.5);
    messageEdit = new QPlainTextEdit(m_page);
    messageEdit->setObjectName(QStringLiteral("messageEdit"));
    messageEdit->setFont(FormFont(FormPMincho(), 9));
    PlaceMm(messageEdit, InvoiceForm::FrameLeft, 197.0, 110.0, 28.0);
    slipNumberListEdit = new QPlainTextEdit(m_page);
    slipNumberListEdit->setObjectName(QStringLiteral("slipNumberListEdit"));
    slipNumberListEdit->setFont(FormFont(FormGothic(), 8));
    // The slip-number list sits right of the message box; both run from 197 to 225 mm down the
    // page.
    PlaceMm(slipNumberListEdit, 140.0, 197.0, 48.3, 28.0);

}

void InvoiceWindow::guardTextFields()
{
    // This must run after the build steps, because these pointers are null before them.
    GuardCp932(partyLineEdits);
    GuardCp932(amountEdits);
    GuardCp932(titleEdit);
    GuardCp932(honorificCombo);
    GuardCp932(messageEdit);
}

void InvoiceWindow::followFocus()
{
    // A field reached by Enter or Tab scrolls into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus leaving the application (now is null) and focus outside the page, for example in
        // another window, are ignored.
        if (!now || !m_page->isAncestorOf(now))
            return;
        // The whole field, not only its caret line (the message box is several lines tall).
        const QRect field(now->mapTo(m_page, QPoint(0, 0)), now->size());
        // ensureVisible takes a centre point and margins. Half the field's size plus 4 pixels
        // keeps the whole field and a small border in view.
        m_scroll->ensureVisible(field.center().x(), field.center().y(), field.width() / 2 + 4,
                                field.height() / 2 + 4);
    });
}

QSize InvoiceWindow::fullSize() const
{
    return m_page->size();
}

void InvoiceWindow::fitToScreen()
{
    // Without a screen there is nothing to fit the window to.
    const QScreen *on = screen();
    if (!on)
        return;
    // Room for the page on the screen, less the window's title bar and borders (known once the window
    // was shown; until then a common title bar is assumed).
    QSize room = on->availableGeometry().size();
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Frame margins are null before the window has been shown, so a 32-pixel title bar is assumed.
    if (frame.isNull())
        frame = QMargins(0, 32, 0, 0);
    room -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QSize size = fullSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // A page cut short gets a scroll bar, which takes width (or height) from the other direction.
    if (size.height() > room.height())
        size.rwidth() += bar;
    if (size.width() > room.width())
        size.rheight() += bar;
    // The window can grow to at most the page plus one scroll bar in each direction.
    setMaximumSize(fullSize() + QSize(bar, bar));
    resize(size.boundedTo(room));
    // Centred over the main window, as a dialog opens, but with its frame whole on the screen.
    const QRect free = on->availableGeometry();
    const QSize outer = size.boundedTo(room) + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The centre comes from the main window's frame when that window is visible, otherwise from
    // the screen's free area.
    const QPoint centre = parentWidget() && parentWidget()->isVisible()
                              ? parentWidget()->window()->frameGeometry().center()
                              : free.center();
    const QPoint at = centre - QPoint(outer.width() / 2, outer.height() / 2);
    // The clamp keeps the whole frame on the screen. The max keeps the range valid when the window
    // is larger than the free area, which pins it to the left or top edge. For example, with a
    // free area from 0 to 1365, an outer width of 700 and a centre x of 1300, at.x is 950, which
    // is clamped to 666.
    move(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())),
         std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height())));
}

void InvoiceWindow::showEvent(QShowEvent *event)
{
    // The window is fitted before the base class shows it, so it appears at its final size and
    // place.
    fitToScreen();
    QDialog::showEvent(event);
}

void InvoiceWindow::buildParties()
{
    captions[InvoiceSlot::ClosingMonth] = caption(m_page, InvoiceSlot::ClosingMonth, QStringLiteral("締分"));
    placeAt(captions[InvoiceSlot::ClosingMonth], InvoiceForm::Caption[InvoiceSlot::ClosingMonth], 12.0, 5.0);
    captions[InvoiceSlot::PostalMark] = caption(m_page, InvoiceSlot::PostalMark, QStringLiteral("〒"));
    placeAt(captions[InvoiceSlot::PostalMark], InvoiceForm::Caption[InvoiceSlot::PostalMark], 4.0, 4.5);
    const QFont pMincho = FormFont(FormPMincho(), 9);
    const QFont pGothic = FormFont(FormPGothic(), 9);
    for (std::size_t i = 0; i < partyLineEdits.size(); ++i) {
        partyLineEdits[i] = new QLineEdit(m_page);
        partyLineEdits[i]->setObjectName(QStringLiteral("partyLine%1").arg(i));
        const bool customer = i < 5;
        partyLineEdits[i]->setFont(customer ? (i == 3 ? FormFont(FormPMincho(), 11.25) : pMincho)
                                   : (i == 8 ? FormFont(FormPGothic(), 11.25) : pGothic));
        const double width = i == 0 ? 25.0 : (customer ? (i == 3 ? 62.0 : 80.0) : 51.065);
        placeAt(partyLineEdits[i], InvoiceForm::Party[i], width, i == 3 || i == 8 ? 5.5 : 4.5);
    }
    honorificCombo = new QComboBox(m_page);
    honorificCombo->setObjectName(QStringLiteral("honorificCombo"));
    honorificCombo->setEditable(true);
    honorificCombo->addItems(Honorifics());
    PlaceMm(honorificCombo, 90.0, InvoiceForm::Party[3].y - Lift, 16.0, 5.5);
    sealLabel = new QLabel(m_page);
    sealLabel->setObjectName(QStringLiteral("sealLabel"));
    // Mouse events pass through the seal to the fields under it. The seal stays hidden until
    // setSeal gives it a picture.
    sealLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    sealLabel->hide();
    const InvoiceForm::Point last = InvoiceForm::Party[PartyLineCount - 1];
    // The label stands 1 mm right of the last issuer line's width, with its top 2.767 mm (7.0 -
    // 4.233) above that line's top before the lift.
    registrationLabel = RegistrationLabel::create(m_page, last.x + SlipFormGeometry::IssuerLineWidth + 1.0,
                                             last.y + 4.233 - 7.0 - Lift, 27.0, true);
}

void InvoiceWindow::buildAmounts()
{
    // The ruled boxes of the amounts and of the breakdown, behind the fields.
    for (const QRectF &r :
         {QRectF(InvoiceForm::FrameLeft, 62.294, InvoiceForm::FrameRight - InvoiceForm::FrameLeft,
                 InvoiceForm::AmountsRule - 62.294),
          QRectF(64.617, 77.375, 149.431 - 64.617, 98.425 - 77.375)}) {
        auto *box = new QFrame(m_page);
        box->setFrameShape(QFrame::Box);
        PlaceMm(box, r.x(), r.y() - Lift, r.width(), r.height());
    }
    headerBand = new QWidget(m_page);
    headerBand->setObjectName(QStringLiteral("headerBand"));
    // Auto-fill makes the band paint its palette background, which is how it can show a colour.
    headerBand->setAutoFillBackground(true);
    PlaceMm(headerBand, InvoiceForm::FrameLeft, 62.294 - Lift, InvoiceForm::FrameRight - InvoiceForm::FrameLeft,
            7.056);
    const QString amountCaptions[4] = {QStringLiteral("繰越額"), QStringLiteral("今回お買上額(税込)"),
                                 QStringLiteral("(うち消費税)"), QStringLiteral("今回ご請求額")};
    const double widths[4] = {32.0, 35.0, 30.0, 55.0};
    for (std::size_t i = 0; i < 4; ++i) {
        captions[i] = caption(m_page, i, amountCaptions[i]);
        captions[i]->setFont(FormFont(FormGothic(), 11, true));
        placeAt(captions[i], InvoiceForm::Caption[i], widths[i], 5.0);
        amountEdits[i] = new QLineEdit(m_page);
        amountEdits[i]->setObjectName(QStringLiteral("amountEdit%1").arg(i));
        amountEdits[i]->setFont(FormFont(FormMincho(), 11));
        amountEdits[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Amount field 0 is moved 2 mm right. Each field is 1 mm narrower than its caption's
        // width, for example 54 mm for the 55 mm amount billed.
        PlaceMm(amountEdits[i], InvoiceForm::AmountLeft[i] + (i == 0 ? 2.0 : 0.0), InvoiceForm::AmountTop - Lift,
                widths[i] - 1.0, 5.8);
    }
    captions[InvoiceSlot::RightEdge] = caption(m_page, InvoiceSlot::RightEdge, QString());
    captions[InvoiceSlot::RightEdge]->hide();
    const std::pair<std::size_t, const char16_t *> columns[] = {
        {7, u"消費税額"}, {8, u"本　 体"}, {9, u"税　 込"}};
    for (const auto &[i, text] : columns) {
        captions[i] = caption(m_page, i, QString::fromUtf16(text));
        placeAt(captions[i], InvoiceForm::Caption[i], 22.0, 4.5);
    }
    captions[InvoiceSlot::ReducedRateNote] = caption(m_page, InvoiceSlot::ReducedRateNote, QString());
    captions[InvoiceSlot::ReducedRateNote]->setFont(FormFont(FormGothic(), 7));
    PlaceMm(captions[InvoiceSlot::ReducedRateNote], InvoiceForm::Caption[InvoiceSlot::ReducedRateNote].x,
            InvoiceForm::BreakdownTop[2] + InvoiceForm::GrossHeight - Lift, 60.0, 3.5);
    const char16_t *rates[3] = {u"10%対象", u"8%対象", u"合　 計"};
    for (std::size_t r = 0; r < 3; ++r) {
        // The rate captions take slots 14 to 16, one for each breakdown row.
        captions[14 + r] = caption(m_page, 14 + r, QString::fromUtf16(rates[r]));
        placeAt(captions[14 + r], InvoiceForm::Caption[14 + r], 12.0, 4.5);
        std::array<QLabel *, 3> *targets[3] = {&baseFields, &taxFields, &grossFields};
        const char *names[3] = {"LabelShoukei_%1", "LabelZeikin_%1", "LabelGoukei_%1"};
        for (std::size_t c = 0; c < 3; ++c) {
            auto *value = new QLabel(QStringLiteral("0"), m_page);
            // A name such as LabelZeikin_1 marks row 1 of the tax column.
            value->setObjectName(QString::fromLatin1(names[c]).arg(r));
            value->setFont(FormFont(FormMincho(), 9));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The gross column uses GrossWidth and the base and tax columns 23.4 mm. Every value
            // starts as 0.
            PlaceMm(value, InvoiceForm::BreakdownLeft[c], InvoiceForm::BreakdownTop[r] - Lift,
                    c == 2 ? InvoiceForm::GrossWidth : 23.4, InvoiceForm::GrossHeight);
            (*targets[c])[r] = value;
        }
    }
}

void InvoiceWindow::buildImages()
{
    // Where the buttons stand; what they show and do comes from their commands (the billing commands).
    struct Entry
    {
        Command command;
        double left, top, w, h;
    };
    const Entry entries[] = {{Command::PrintInvoice, 3.0, 4.0, 17.0, 14.0},
                             {Command::ExportInvoiceCsv, 3.0, 20.0, 17.0, 14.0},
                             {Command::MakeInvoiceReceipt, 3.0, InvoiceForm::AmountTop - Lift - 6.0, 17.0, 12.0}};
    m_hover = new HoverHighlighter(this);
    for (const Entry &e : entries) {
        auto *image = new CommandButton(e.command, m_page);
        PlaceMm(image, e.left, e.top, e.w, e.h);
        // Each button is filed under its command; images() hands this map to the command table.
        m_images[e.command] = image;
        m_hover->addButton(image);
    }
    // The dialog, the page and the form frame are added to the highlighter as background.
    m_hover->addBackground(this);
    m_hover->addBackground(m_page);
    m_hover->addBackground(m_page->findChild<QLabel *>(QStringLiteral("panelBackdrop")));
}

void InvoiceWindow::switchFaces(const SwitchedFaces &faces)
{
    // Only the family changes; each widget keeps the rest of its current font.
    auto face = [](QWidget *w, const QString &family) { w->setFont(WithFamily(w->font(), family)); };
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i)
        face(partyLineEdits[static_cast<std::size_t>(i)], faces.issuer);
    face(messageEdit, faces.issuer);
    for (QWidget *w : amountEdits)
        face(w, faces.kind);
    face(detailTable, faces.kind);
}
