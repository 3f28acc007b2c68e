#include "print/fonts/ShapedLine.h"

#include "print/fonts/PrintFaceFiles.h"
#include "print/fonts/PrintFonts.h"

#include <QHash>

#include <algorithm>

namespace {

// Runs of the text by face: each cluster the family's face could not draw is given the fallback face that
// has its characters, neighbours with the same face are joined.
struct Piece
{
    std::shared_ptr<const PrintFace> face;
    qsizetype from;
    qsizetype length;
};

std::vector<Piece> piecesByFace(const QString &text, const PrintFace::Shaped &shaped,
                                const std::shared_ptr<const PrintFace> &own, const QString &family, bool bold)
{
    // Cluster starts in the order of the text, and whether the face drew each cluster.
    std::vector<qsizetype> starts = shaped.clusters;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    QHash<qsizetype, bool> missing;
    for (size_t i = 0; i < shaped.glyphs.size(); ++i)
        if (shaped.glyphs[i] == 0) missing.insert(shaped.clusters[i], true);

    std::vector<Piece> pieces;
    for (size_t k = 0; k < starts.size(); ++k) {
        const qsizetype from = k == 0 ? 0 : starts[k];
        const qsizetype to = k + 1 < starts.size() ? starts[k + 1] : text.size();
        std::shared_ptr<const PrintFace> face = own;
        if (missing.value(starts[k])) {
            if (auto other = FallbackFaceFor(family, bold, text.mid(from, to - from))) face = other;
        }
        if (!pieces.empty() && pieces.back().face == face)
            pieces.back().length = to - pieces.back().from;
        else
            pieces.push_back({face, from, to - from});
    }
    return pieces;
}

constexpr QChar Backslash(0x5C);
constexpr QChar YenSign(0xA5);

} // namespace

bool ShowsYenAtBackslash(const PrintFace &face)
{
    if (!IsPrintFontFamily(face.familyName())) return false;
    const quint32 atBackslash = face.glyphOf(Backslash.unicode());
    if (atBackslash == 0) return false;
    const quint32 yen = face.glyphOf(YenSign.unicode());
    return yen == 0 || face.advanceUnits(atBackslash) < face.advanceUnits(yen);
}

QString TextAsDrawn(const QString &text, const PrintFace &face)
{
    if (!text.contains(YenSign) || !ShowsYenAtBackslash(face)) return text;
    QString drawn = text;
    drawn.replace(YenSign, Backslash);
    return drawn;
}

ShapedLine ShapeLine(const QString &text, const QString &family, bool bold, int pixelSize)
{
    ShapedLine line;
    const auto own = PrintFaceFor(family, bold);
    if (!own || text.isEmpty()) return line;
    // The own face shapes the text as it draws it (the same length, so clusters index the text given).
    const QString ownText = TextAsDrawn(text, *own);
    ShapedRun whole{own, 0, text.size(), {}};
    own->shape(ownText, 0, text.size(), pixelSize, whole.glyphs);
    if (std::find(whole.glyphs.glyphs.begin(), whole.glyphs.glyphs.end(), 0u) == whole.glyphs.glyphs.end()) {
        line.advance64 = whole.glyphs.advance64;
        line.runs.push_back(std::move(whole));
        return line;
    }
    const std::vector<Piece> pieces = piecesByFace(text, whole.glyphs, own, family, bold);
    if (pieces.size() == 1 && pieces.front().face == own) { // no other face has them either
        line.advance64 = whole.glyphs.advance64;
        line.runs.push_back(std::move(whole));
        return line;
    }
    for (const Piece &piece : pieces) {
        ShapedRun run{piece.face, piece.from, piece.length, {}};
        piece.face->shape(piece.face == own ? ownText : text, piece.from, piece.length, pixelSize, run.glyphs);
        for (qint64 &x : run.glyphs.x64)
            x += line.advance64;
        line.advance64 += run.glyphs.advance64;
        line.runs.push_back(std::move(run));
    }
    return line;
}
