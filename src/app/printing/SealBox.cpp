/*
 * Keeps the issuer's seal picture on the slip sheet in step with the issuer name and the seal
 * files. SelectIssuerSeal and refreshFromFile load a picture and record its path as the tag, and
 * DropSeal empties both. Each change of picture ends in PlaceSeal, which lays out the issuer lines
 * around the seal's printed size. A mouse-button release hands the tag to the seal menu and pops
 * the menu up, and the menu's dropSeal signal comes back to DropSeal.
 */
#include "app/printing/SealBox.h"

#include "app/common/ScreenUnits.h"
#include "app/printing/SealMenu.h"
#include "app/slip/SlipSheet.h"
#include "parties/SealPlacement.h"
#include "parties/SealSelection.h"
#include "print/forms/SealGeometry.h"
#include "print/forms/SlipFormGeometry.h"
#include "storage/DataPaths.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

SealBox::SealBox(SlipSheet *sheet) : QLabel(sheet), m_sheet(sheet)
{
    setObjectName(QStringLiteral("sealLabel"));
    setAttribute(Qt::WA_TranslucentBackground);
    setScaledContents(true); // the picture fills the box, which has the seal's printed size
    hide();
    // The menu is a child of the box and is created only once.
    sealMenu = new SealMenu(this);
    connect(sealMenu, &SealMenu::dropSeal, this, &SealBox::DropSeal);
}

bool SealBox::SelectIssuerSeal()
{
    bool loaded = true;
    // The leading :: calls the free function of that name, not this member.
    const QString path = ::SelectIssuerSeal(DataRoot(), m_sheet->partyField(PartyBlock::IssuerName)->text());
    // No seal found: picture and tag are emptied and the box is hidden. PlaceSeal still runs
    // below, so the issuer lines get their full width back.
    if (path.isEmpty()) {
        m_picture = QImage();
        m_tag.clear();
        clear();
        hide();
    } else {
        const QImage picture(path);
        if (!picture.isNull()) {
            m_picture = picture;
            m_tag = path;
            setPixmap(QPixmap::fromImage(picture));
        } else {
            loaded = false; // a damaged or non-BMP file: the box keeps the picture it had
        }
    }
    PlaceSeal();
    return loaded;
}

bool SealBox::refreshFromFile()
{
    // A dropped seal stays dropped; a seal file that went away or cannot be read leaves the picture shown.
    if (!sealShown())
        return false;
    const QString path = ::SelectIssuerSeal(DataRoot(), m_sheet->partyField(PartyBlock::IssuerName)->text());
    if (path.isEmpty())
        return false;
    const QImage picture(path);
    // A path that gives the same image as before is not reloaded and reports false.
    if (picture.isNull() || (path == m_tag && picture == m_picture))
        return false;
    m_picture = picture;
    m_tag = path;
    setPixmap(QPixmap::fromImage(picture));
    PlaceSeal();
    return true;
}

void SealBox::PlaceSeal()
{
    // The lines are laid out on every call, so they widen again when the seal goes away.
    const IssuerLines lines = IssuerLinesOf(SlipFormGeometry::Party);
    const QSizeF size = SealSizeMm(m_picture);
    const SealPlacement place = ::PlaceSeal(lines, size.width(), size.height());
    for (int i = 0; i < IssuerLineCount; ++i) {
        QLineEdit *line = m_sheet->partyField(PartyBlock::IssuerFirst + i);
        const FieldBox box = SlipFormGeometry::Party(PartyBlock::IssuerFirst + i);
        // Each issuer line keeps its form position and height; only its width comes from the
        // placement.
        PlaceMm(line, box.left, box.top, place.lineWidth[static_cast<std::size_t>(i)], box.height);
    }
    // The lines are already sized at this point; the box itself hides when the placement says not
    // shown or there is no picture.
    if (!place.shown || m_picture.isNull()) {
        hide();
        return;
    }
    // Position comes from the placement and size from the seal's printed size, both in
    // millimetres.
    setGeometry(Mm(place.left), Mm(place.top), Mm(size.width()), Mm(size.height()));
    show();
    // Raised so the seal is drawn above its sibling widgets on the sheet.
    raise();
}

void SealBox::DropSeal()
{
    m_picture = QImage();
    m_tag.clear();
    clear();
    hide();
    PlaceSeal();
}

void SealBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The tag is handed over at every click, so the delete question names the seal shown now.
    sealMenu->setSealPath(m_tag);
    sealMenu->popup(event->globalPosition().toPoint());
    event->accept();
}
