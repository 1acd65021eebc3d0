/*
 * Fills a draw item from a label, returning false for empty or sizeless text.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiDrawItem.h"

namespace engine {

bool Text::describe(UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Text;
    item.text = text_;
    // NaN fails this comparison too and becomes 0.
    item.fontSize = fontSize > 0.0f ? fontSize : 0.0f;
    item.alignment = alignment;
    item.bold = bold;
    return !text_.empty() && item.fontSize > 0.0f;
}

}  // namespace engine
