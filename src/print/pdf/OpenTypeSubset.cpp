/*
 * Reduces a face to the requested glyphs with HarfBuzz's subsetter and returns the font program as
 * bytes. The character map is emptied, the listed layout, vertical, signature and kerning tables
 * are dropped, and glyph ids are kept. Every failure returns an empty array.
 */
#include "print/pdf/OpenTypeSubset.h"

#include <hb-subset.h>
#include <hb.h>

QByteArray OpenTypeSubset(const PrintFace &face, const std::vector<quint32> &glyphs)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input) return {};
    hb_set_t *keep = hb_subset_input_glyph_set(input);
    // Glyph 0 (.notdef) is always kept, since a PDF falls back to it.
    hb_set_add(keep, 0);
    for (quint32 g : glyphs)
        hb_set_add(keep, g);
    // No character map or layout rules: the PDF addresses glyphs by id and has its own text map.
    hb_set_clear(hb_subset_input_unicode_set(input));
    hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char *tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "vhea", "vmtx", "VORG", "DSIG", "kern"})
        hb_set_add(drop, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t *subset = hb_subset_or_fail(face.hbFace(), input);
    hb_subset_input_destroy(input);
    if (!subset) return {};
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    // The bytes are copied out before the blob and the subset face are destroyed.
    QByteArray out(data, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return out;
}
