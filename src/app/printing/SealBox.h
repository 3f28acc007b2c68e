#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

class SealMenu;
class SlipSheet;

// The seal box sealLabel of the slip sheet: the issuer's seal beside the issuer lines. It sizes itself to
// its picture; its tag is the path the picture was loaded from. A click (any button) opens the seal menu.
class SealBox : public QLabel
{
    Q_OBJECT

public:
    explicit SealBox(SlipSheet *sheet);

    // Picks the seal of the issuer named in the issuer's name line: the issuer's own bitmap, else the first default seal
    // in the data folder, else none; then places it. A bitmap that cannot be loaded leaves the picture as
    // it was, and false is returned.
    bool SelectIssuerSeal();
    // Before the seal is printed or handed on: a seal file replaced (or added for the issuer) while the
    // program runs is taken at once. Nothing changes while no seal is shown (none, or dropped for now).
    // True when the picture changed.
    bool refreshFromFile();
    // Puts the seal box beside the issuer lines and narrows the lines it would cover; without a picture
    // the lines get their full width and the box is hidden.
    void PlaceSeal();
    // Empties the box, clears its tag, hides it and places it (the menu's first entry).
    void DropSeal();

    QImage picture() const { return m_picture; }
    QString tag() const { return m_tag; }
    bool sealShown() const { return !isHidden() && !m_picture.isNull(); }

    SealMenu *sealMenu = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SlipSheet *m_sheet;
    QImage m_picture;
    QString m_tag;
};
