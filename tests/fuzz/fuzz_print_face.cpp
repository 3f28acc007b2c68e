// A face file as the printouts load, shape and embed it: whatever the bytes, opening, shaping a slip's
// texts and making the embedded subset end without fault and in bounded time.
#include "FuzzInput.h"

#include "print/pdf/OpenTypeSubset.h"
#include "print/fonts/PrintFace.h"
#include "print/pdf/TrueTypeSubset.h"

#include <QString>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    // The first byte picks the face of a collection; the rest is the file.
    if (size < 1) return 0;
    const auto face = PrintFace::fromData(fuzz::bytes(data + 1, size - 1), data[0] & 3);
    if (!face) return 0;
    static const QString texts[] = {
        QStringLiteral("納品書 ¥1,234- ＡＢＣ"), QStringLiteral("か\u3099き\u309a ﾃｽﾄ 𠮷"),
        QStringLiteral("fi ffl ῼ ǅ \u0301a\u200d\u0627\u0644")};
    std::vector<quint32> glyphs{0};
    for (const QString &text : texts) {
        for (int pixelSize : {9, 150, 4096}) {
            PrintFace::Shaped shaped;
            face->shape(text, 0, text.size(), pixelSize, shaped);
            face->ascent64(pixelSize);
            face->lineThickness64(pixelSize);
            for (quint32 g : shaped.glyphs)
                glyphs.push_back(g);
        }
    }
    if (face->hasTrueTypeOutlines()) {
        TrueTypeFace tables(face);
        if (tables.hasOutlines()) tables.subset(glyphs);
    } else {
        OpenTypeSubset(*face, glyphs);
    }
    return 0;
}
