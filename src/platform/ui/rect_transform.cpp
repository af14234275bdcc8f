/*
 * Converts edge offsets into anchoredPosition and sizeDelta, the pair that is stored.
 */
#include "platform/ui/rect_transform.h"

namespace engine {

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::setOffsetMin(const Vec2& v) {
    // Read the far corner before sizeDelta changes, as it is derived from it. From size 100,
    // position 0, pivot 0.5, a minimum of -30 gives size 80, position 10, maximum still 50.
    Vec2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::setOffsetMax(const Vec2& v) {
    Vec2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    anchoredPosition = Vec2(0);
    sizeDelta = Vec2(0);
}

}  // namespace engine
