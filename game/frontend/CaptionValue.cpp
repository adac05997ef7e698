/*
 * Chains the reads with && so that the first failure ends them; the font goes through a local,
 * which keeps an overlong name out of the result.
 */
#include "game/frontend/CaptionValue.h"

#include "game/story/FieldReader.h"

CaptionValue ParseCaptionValue(std::string_view value) {
    CaptionValue caption;
    FieldReader fields(value);
    std::string font;
    if (fields.ReadInt(caption.x) && fields.ReadInt(caption.y) && fields.ReadHex(caption.colour) &&
        fields.ReadWord(font) && font.size() <= CaptionValue::kMaxFontNameBytes)
        caption.font = std::move(font);
    caption.fields = fields.Count();
    return caption;
}
