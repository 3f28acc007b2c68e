// Every window and panel on a 1366 x 768 laptop screen (and, run with PELMO_FIT_SCREEN=2732x1536 and
// QT_SCALE_FACTOR=2, on a screen of twice the pixels at scale 2): nothing lies beyond the screen, the
// invoice window scrolls to its message and slip list, and its seal lies over the issuer lines as printed.
#include "TestHome.h"

#include "app/shell/MainWindow.h"
#include "app/billing/InvoiceWindow.h"
#include "app/receipt/ReceiptWindow.h"
#include "app/printing/RuleColourDialog.h"
#include "app/printing/PrinterDialog.h"
#include "app/history/OpenPanel.h"
#include "app/parties/PartyPanel.h"
#include "app/settings/SettingsPanel.h"
#include "app/billing/TotalsPanel.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "storage/DataPaths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

QString screenshotFolder()
{
    return qEnvironmentVariable("PELMO_SCREENSHOT_DIR");
}

// The part of a widget that the scroll area's viewport shows, in viewport coordinates.
QRect shownPart(const QScrollArea *scroll, const QWidget *widget)
{
    const QRect at(widget->mapTo(scroll->widget(), QPoint(0, 0)), widget->size());
    return at.translated(scroll->widget()->pos()).intersected(scroll->viewport()->rect());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        SetToday(QDate(2026, 12, 13));
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        m_prompt.defaultAnswer = PromptAnswer::No;
        m_form = std::make_unique<MainWindow>();
        QVERIFY(m_form->startUp());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_room = m_form->screen()->availableGeometry();
        QCOMPARE(m_room.size(), QSize(1366, 768)); // in the program's own pixels, whatever the scale
    }

    void cleanupTestCase()
    {
        m_form->close();
        m_form.reset();
        m_guard.reset();
    }

    // The main window over the whole screen (as maximised, also where no window manager maximises) holds
    // every panel whole.
    void panelsFitTheMaximisedWindow()
    {
        m_form->setGeometry(m_room);
        QTRY_COMPARE(m_form->size(), m_room.size());
        m_form->runCommand(Command::OpenSettings);
        QVERIFY(m_form->settingsPanel()->isVisible());
        const QRect inside = m_form->rect();
        QVERIFY(inside.contains(m_form->settingsPanel()->geometry()));
        QVERIFY(inside.contains(QRect(m_form->settingsPanel()->body()->mapTo(m_form.get(), QPoint(0, 0)),
                                      m_form->settingsPanel()->body()->size())));
        m_form->runCommand(Command::CloseSettings);
        for (QWidget *panel :
             {static_cast<QWidget *>(m_form->openPanel()), static_cast<QWidget *>(m_form->totalsPanel()),
              static_cast<QWidget *>(m_form->partyPanel())}) {
            QVERIFY2(panel->width() <= inside.width() && panel->height() <= inside.height(),
                     qPrintable(panel->objectName()));
        }
    }

    // The dialogs of the program fit the screen as they open.
    void dialogsFitTheScreen()
    {
        PrinterDialog printer(AppDataDir(), m_form.get());
        RuleColourDialog colour(RuleColours{}, m_form.get());
        for (QWidget *dialog : {static_cast<QWidget *>(m_form->receiptWindow()), static_cast<QWidget *>(&printer),
                                static_cast<QWidget *>(&colour)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QVERIFY2(dialog->frameGeometry().width() <= m_room.width() &&
                         dialog->frameGeometry().height() <= m_room.height(),
                     qPrintable(dialog->objectName()));
            dialog->hide();
        }
    }

    // The invoice form is taller than the screen: the window stays on the screen and scrolls, so the
    // message and the slip list can be reached, by the scroll bar or by moving into them.
    void invoiceWindowScrolls()
    {
        InvoiceWindow &invoice = *m_form->invoiceWindow();
        QVERIFY(invoice.fullSize().height() > m_room.height());
        invoice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&invoice));
        QVERIFY(m_room.contains(invoice.frameGeometry()));
        QScrollArea *scroll = invoice.pageScroll();
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible()); // the full width fits beside the bar
        QVERIFY(shownPart(scroll, invoice.messageEdit).size() != invoice.messageEdit->size()); // cut off at first

        bar->setValue(bar->maximum());
        for (QWidget *field :
             {static_cast<QWidget *>(invoice.messageEdit), static_cast<QWidget *>(invoice.slipNumberListEdit)})
            QCOMPARE(shownPart(scroll, field).size(), field->size());
        bar->setValue(0);
        invoice.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&invoice));
        invoice.messageEdit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(shownPart(scroll, invoice.messageEdit).size(), invoice.messageEdit->size());
        invoice.titleEdit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(shownPart(scroll, invoice.titleEdit).size(), invoice.titleEdit->size());

        // Made as large as the screen, it grows no wider than the form and its scroll bar.
        invoice.resize(m_room.size());
        QTRY_VERIFY(invoice.height() > 600);
        QVERIFY(invoice.width() <= invoice.fullSize().width() + bar->width());
        if (!screenshotFolder().isEmpty())
            QVERIFY(invoice.grab().save(screenshotFolder() + QStringLiteral("/invoice-1366x768.png")));
        invoice.hide();
    }

    // The seal lies over the issuer lines as it prints, and every issuer line shows its start.
    void invoiceSealOverTheIssuerLines()
    {
        InvoiceWindow &invoice = *m_form->invoiceWindow();
        CombinedInvoice shown = invoice.invoice();
        shown.Party[5] = QStringLiteral("〒420-0031");
        shown.Party[6] = QStringLiteral("静岡県静岡市葵区呉服町2-1-5 呉服町ビルディング4階");
        shown.Party[8] = QStringLiteral("有限会社　見本茶舗");
        shown.Party[9] = QStringLiteral("TEL 054-000-0000 FAX 054-000-0001");
        invoice.showInvoice(shown);
        QImage seal(76, 76, QImage::Format_RGB32);
        seal.fill(QColor(0xD0, 0x10, 0x10));
        invoice.setSeal(seal);
        invoice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&invoice));

        for (int i = 5; i <= 9; ++i)
            QCOMPARE(invoice.partyLineEdits[static_cast<std::size_t>(i)]->cursorPosition(), 0);
        QWidget *page = invoice.sealLabel->parentWidget();
        const QObjectList order = page->children(); // later children lie on top
        const QRect sealAt = invoice.sealLabel->geometry();
        bool coversALine = false;
        for (int i = 5; i <= 9; ++i) {
            QLineEdit *line = invoice.partyLineEdits[static_cast<std::size_t>(i)];
            if (!line->geometry().intersects(sealAt)) continue;
            coversALine = true;
            QVERIFY(order.indexOf(invoice.sealLabel) > order.indexOf(line));
        }
        QVERIFY(coversALine);
        // What the page shows at the seal's centre is the seal.
        const QImage look = page->grab().toImage();
        const qreal scale = look.devicePixelRatio(); // 2 at scale 2: the picture has twice the pixels
        QCOMPARE(look.pixelColor((QPointF(sealAt.center()) * scale).toPoint()), QColor(0xD0, 0x10, 0x10));
        // A click there still reaches the line below.
        QVERIFY(invoice.sealLabel->testAttribute(Qt::WA_TransparentForMouseEvents));
        if (!screenshotFolder().isEmpty()) {
            QVERIFY(look.save(screenshotFolder() + QStringLiteral("/invoice-page.png")));
            const QRect issuer =
                invoice.partyLineEdits[5]->geometry().united(invoice.partyLineEdits[9]->geometry()).united(sealAt);
            const QRectF around = QRectF(issuer.adjusted(-20, -20, 20, 20));
            QVERIFY(look.copy(QRectF(around.topLeft() * scale, around.size() * scale).toRect())
                        .save(screenshotFolder() + QStringLiteral("/invoice-seal.png")));
        }
        invoice.setSeal(QImage());
        invoice.hide();
    }

private:
    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
    std::unique_ptr<MainWindow> m_form;
    QRect m_room;
};

// The offscreen platform gets a screen of the laptop's size (or PELMO_FIT_SCREEN, e.g. "2732x1536"); under
// another platform (Xvfb) the screen is what the display has.
int main(int argc, char *argv[])
{
    TestHome home;
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen"))) {
        const QString wanted = qEnvironmentVariable("PELMO_FIT_SCREEN", QStringLiteral("1366x768"));
        const QStringList size = wanted.split(QLatin1Char('x'));
        const QString config = home.path() + QStringLiteral("/screen.json");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return 2;
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(size.value(0), size.value(1))
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", QString(QStringLiteral("offscreen:configfile=") + config).toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestScreenFit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_screenfit.moc"
