#pragma once

#include <QImage>
#include <QMenu>
#include <QString>

#include <array>

class QAction;

// The seal's pop-up menu "はんこメニュー": drop the seal for now, or delete its file.
class SealMenu : public QMenu
{
    Q_OBJECT

public:
    explicit SealMenu(QWidget *parent = nullptr);

    // sealActions[0] "今回はこの判子を印刷しない", sealActions[1] "この判子を削除する".
    std::array<QAction *, 2> sealActions{};

    // Entry 1: asks whether the seal file at sealPath is to be deleted and deletes it (when it still
    // exists) on Yes. True when the seal is to be dropped (Yes), false on No.
    static bool DeleteSeal(const QString &sealPath);

    // The path of the shown seal (the seal box's tag); the question names it.
    void setSealPath(const QString &path) { m_sealPath = path; }

signals:
    // The seal box is to be emptied, its tag cleared and the seal placed again (both entries).
    void dropSeal();

private:
    QString m_sealPath;
};

// The default seal "Pelmo_Data/!.bmp" under dataRoot, which is written back from the seal box at close.
QString WriteBackSealPath(const QString &dataRoot);

// At close: when the seal box is shown and was loaded from exactly WriteBackSealPath(dataRoot), its
// current picture is saved there as a bitmap (safely: the old file stays whole if writing fails). Returns
// true when it was written.
bool WriteBackSeal(bool shown, const QString &tag, const QImage &picture, const QString &dataRoot);
