/*
 * Turns a failed file operation into a Japanese sentence for the user. The table pairs common
 * errno values with their texts. FileErrorReasonOf looks a number up directly, and FileErrorReason
 * matches a system error text against the local strerror text of each listed number.
 */
#include "storage/FileErrors.h"

#include <cerrno>
#include <cstring>

namespace {

struct Reason
{
    int errorNumber;
    const char16_t *text;
};

constexpr Reason Reasons[] = {
    {ENOSPC, u"ディスクの空き容量が足りません。"},
    {EDQUOT, u"ディスクの使用量の上限に達しています。"},
    {EFBIG, u"ファイルが大きすぎます。"},
    {EROFS, u"書き込みが禁止されている場所です（読み取り専用）。"},
    {EACCES, u"書き込む権限がありません。"},
    {EPERM, u"書き込む権限がありません。"},
    {ENOENT, u"保存先のフォルダが見つかりません。"},
    {ENOTDIR, u"保存先のフォルダが見つかりません。"},
    {EIO, u"ディスクの読み書きでエラーが起きました。"},
    {ENAMETOOLONG, u"ファイル名が長すぎます。"},
    {EMFILE, u"開いているファイルが多すぎます。"},
};

} // namespace

QString FileErrorReasonOf(int errorNumber)
{
    for (const Reason &reason : Reasons)
        if (reason.errorNumber == errorNumber)
            return QString::fromUtf16(reason.text);
    // An unlisted number still gets the Japanese lead-in, with strerror's text in parentheses.
    return QStringLiteral("ファイルを書き込めませんでした（") + QString::fromLocal8Bit(std::strerror(errorNumber))
           + QStringLiteral("）。");
}

QString FileErrorReason(const QString &systemErrorText)
{
    // This is a case-insensitive substring test, and the first table row that matches wins.
    for (const Reason &reason : Reasons)
        if (systemErrorText.contains(QString::fromLocal8Bit(std::strerror(reason.errorNumber)), Qt::CaseInsensitive))
            return QString::fromUtf16(reason.text);
    if (systemErrorText.isEmpty())
        return QStringLiteral("ファイルを書き込めませんでした。");
    return QStringLiteral("ファイルを書き込めませんでした（") + systemErrorText + QStringLiteral("）。");
}
