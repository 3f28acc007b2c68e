#include "storage/Cp932.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

constexpr const char *CodecName = "windows-31j";

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Splits bytes into character units (one byte, or a lead byte with a trail byte in range); a lead byte
// without a proper trail byte is a unit of its own and always bad.
struct Unit
{
    qsizetype start;
    qsizetype length;
    bool bad;
};

QList<Unit> splitUnits(const QByteArray &bytes)
{
    QList<Unit> units;
    units.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (isLeadByte(b)) {
            if (i + 1 < n) {
                const auto t = static_cast<unsigned char>(bytes[i + 1]);
                if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
                    units.append({i, 2, false});
                    i += 2;
                    continue;
                }
            }
            units.append({i, 1, true});
        } else {
            units.append({i, 1, false});
        }
        ++i;
    }
    return units;
}

// Decodes the units [first, last): the whole range at once, and halves of it where the codec finds a byte
// sequence it does not map, down to single units that become U+FFFD.
void decodeUnits(const QByteArray &bytes, const QList<Unit> &units, qsizetype first, qsizetype last, QString &out)
{
    if (first >= last)
        return;
    const qsizetype from = units[first].start;
    const qsizetype to = units[last - 1].start + units[last - 1].length;
    QStringDecoder decoder(CodecName, QStringConverter::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes.constData() + from, to - from));
    if (!decoder.hasError() && !text.isEmpty()) {
        out.append(text);
        return;
    }
    if (last - first == 1) {
        out.append(QChar::ReplacementCharacter);
        return;
    }
    const qsizetype middle = first + (last - first) / 2;
    decodeUnits(bytes, units, first, middle, out);
    decodeUnits(bytes, units, middle, last, out);
}

// Decodes with one replacement character per bad unit, never swallowing the bytes after it.
QString decodeByUnits(const QByteArray &bytes)
{
    const QList<Unit> units = splitUnits(bytes);
    QString out;
    out.reserve(bytes.size());
    qsizetype runStart = 0;
    for (qsizetype u = 0; u < units.size(); ++u) {
        if (units[u].bad) {
            decodeUnits(bytes, units, runStart, u, out);
            out.append(QChar::ReplacementCharacter);
            runStart = u + 1;
        }
    }
    decodeUnits(bytes, units, runStart, units.size(), out);
    return out;
}

QChar lookalikeTwin(char16_t c)
{
    switch (c) {
    case 0x301C: return QChar(0xFF5E); // 〜 → ～
    case 0x2212: return QChar(0xFF0D); // − → －
    case 0x2016: return QChar(0x2225); // ‖ → ∥
    case 0x00A2: return QChar(0xFFE0); // ¢ → ￠
    case 0x00A3: return QChar(0xFFE1); // £ → ￡
    case 0x00AC: return QChar(0xFFE2); // ¬ → ￢
    default: return QChar(c);
    }
}

// The UTF-16 length of the character at i: 2 for a surrogate pair, else 1 (a broken half stands alone).
qsizetype characterLength(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// One character in CP932, or nothing when CP932 cannot hold it.
std::optional<QByteArray> encodeCharacter(QStringView character)
{
    QStringEncoder encoder(CodecName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(character);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

DecodedText DecodeCp932(const QByteArray &bytes)
{
    QStringDecoder decoder(CodecName, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return {std::move(text), true};
    return {decodeByUnits(bytes), false};
}

QString MapLookalikes(QString text)
{
    for (QChar &c : text)
        c = lookalikeTwin(c.unicode());
    return text;
}

QByteArray EncodeCp932(const QString &text, bool *ok)
{
    const QString mapped = MapLookalikes(text);
    QStringEncoder encoder(CodecName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(mapped);
    if (!encoder.hasError()) {
        if (ok)
            *ok = true;
        return bytes;
    }
    // Encode character by character so that each one CP932 cannot hold becomes a single "?".
    if (ok)
        *ok = false;
    bytes.clear();
    for (qsizetype i = 0; i < mapped.size();) {
        const qsizetype len = characterLength(mapped, i);
        const std::optional<QByteArray> unit = encodeCharacter(QStringView(mapped).mid(i, len));
        bytes.append(unit ? *unit : QByteArray("?"));
        i += len;
    }
    return bytes;
}

QString FirstUnencodable(const QString &text)
{
    const QString mapped = MapLookalikes(text);
    QStringEncoder encoder(CodecName, QStringConverter::Flag::Stateless);
    const QByteArray whole = encoder(mapped); // the encoder runs only when its result is taken
    if (!encoder.hasError())
        return {};
    for (qsizetype i = 0; i < mapped.size();) {
        const qsizetype len = characterLength(mapped, i);
        if (!encodeCharacter(QStringView(mapped).mid(i, len)))
            return mapped.mid(i, len);
        i += len;
    }
    return {};
}

bool IsNonAsciiUtf8(const QByteArray &bytes)
{
    bool nonAscii = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (!nonAscii)
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes); // the decoder runs only when its result is taken
    return !decoder.hasError();
}

bool IsUserDefinedCharacter(QChar c)
{
    return c.unicode() >= 0xE000 && c.unicode() <= 0xE757;
}

bool HasUserDefinedCharacter(const QString &text)
{
    for (const QChar c : text)
        if (IsUserDefinedCharacter(c)) return true;
    return false;
}

QString WithUserDefinedMarked(QString text)
{
    for (QChar &c : text)
        if (IsUserDefinedCharacter(c)) c = QChar(0x3013); // 〓
    return text;
}
