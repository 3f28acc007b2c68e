#pragma once

#include "print/fonts/PrintFace.h"

#include <QByteArray>

#include <vector>

// A CFF-based OpenType face reduced to the given glyphs by HarfBuzz's subsetter, glyph ids kept (so that
// the character codes of an Identity-H font, the glyph ids, stay valid: in a CID-keyed face whose CIDs are
// its glyph ids, as Noto CJK's, and in a face that is not CID-keyed alike). Empty when it fails.
QByteArray OpenTypeSubset(const PrintFace &face, const std::vector<quint32> &glyphs);
