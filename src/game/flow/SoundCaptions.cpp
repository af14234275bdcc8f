/*
 * Shows captions for sounds a player may not hear. Each cue keeps the time it was last heard, and
 * update shows its caption until kHoldSeconds have passed. Other code reports cues through
 * heard(), while sirens are measured on every update by hearSirens, which also notes their side.
 * The captions due are stacked in rows below the panels at the top and clear of any shown card.
 */
#include "game/flow/SoundCaptions.h"

#include <algorithm>
#include <cmath>

#include "game/hub/StoredKeys.h"
#include "game/world/policeSirens.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

namespace {

// update asks on every call, so a state that already matches is left alone.
void setShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->setActive(shown);
}

}  // namespace

void SoundCaptions::describe(TypeInfo<SoundCaptions>& t) {
    t.field("Display", &SoundCaptions::Display)
        .field("Siren", &SoundCaptions::Siren)
        .field("FuelLow", &SoundCaptions::FuelLow)
        .field("MissionOffer", &SoundCaptions::MissionOffer)
        .field("SirenLeft", &SoundCaptions::SirenLeft)
        .field("SirenRight", &SoundCaptions::SirenRight)
        .field("Sirens", &SoundCaptions::Sirens)
        .field("Below", &SoundCaptions::Below)
        .field("Cards", &SoundCaptions::Cards);
}

// With no live instance the cue is dropped. Unscaled time lets a caption run out even while the
// game is paused.
void SoundCaptions::heard(Cue cue) {
    if (SoundCaptions* captions = instance.get())
        captions->lastHeard_[static_cast<size_t>(cue)] = Time::unscaledTime();
}

GameObject* SoundCaptions::caption(Cue cue) const {
    switch (cue) {
        case Cue::Siren:
            return Siren.get();
        case Cue::FuelLow:
            return FuelLow.get();
        case Cue::MissionOffer:
            return MissionOffer.get();
    }
    return nullptr;
}

bool SoundCaptions::showing(Cue cue) const {
    GameObject* go = caption(cue);
    return go && go->activeInHierarchy();
}

void SoundCaptions::hearSirens(double now) {
    // Starts as the threshold and rises with each match, so the loudest siren sets the side. With
    // a threshold of 0.1, sirens at 0.3, 0.2 and 0.5 leave the side of the third. If none is
    // audible, the old side and time remain.
    float loudest = kAudible;
    for (const Ref<policeSirens>& ref : Sirens) {
        policeSirens* siren = ref.get();
        if (!siren || siren->audibility() < loudest) continue;
        loudest = siren->audibility();
        sirenSide_ = siren->side();
        lastHeard_[static_cast<size_t>(Cue::Siren)] = now;
    }
}

// Cards lie in full-screen panels, anchored at a point: their top edge follows from their own rectangle,
// with no need of the last layout.
float SoundCaptions::cardsTop() const {
    // Infinity stands for no shown card, so nothing limits the rows.
    float top = std::numeric_limits<float>::infinity();
    for (const Ref<GameObject>& card : Cards) {
        GameObject* go = card.get();
        if (auto* rt = go && go->activeInHierarchy() ? go->getComponent<RectTransform>() : nullptr) {
            // Measured up from the bottom, then turned into a distance from the top. With a height
            // of 1000, anchor 0.5, position 0, size 200 and pivot 0.5, the edge is at 600 and the
            // card starts 400 down.
            const float edge = rt->anchorMax.y * Canvas::kReferenceHeight + rt->anchoredPosition.y +
                               rt->sizeDelta.y * (1 - rt->pivot.y);
            top = std::min(top, Canvas::kReferenceHeight - edge);
        }
    }
    return top;
}

void SoundCaptions::update() {
    const double now = Time::unscaledTime();
    hearSirens(now);
    const bool display = StoredKeys::ShowSoundCaptions.read() == 1 && Display && Display->activeInHierarchy();
    const float cards = cardsTop();
    float top = kTop;
    for (const Ref<GameObject>& panel : Below) {
        GameObject* go = panel.get();
        auto* rt = go && go->activeInHierarchy() ? go->getComponent<RectTransform>() : nullptr;
        // Anchored and pivoted at the top edge: the bottom is its height under its position. One that
        // starts under a shown card is hidden by it.
        if (rt && -rt->anchoredPosition.y < cards)
            top = std::max(top, -rt->anchoredPosition.y + rt->sizeDelta.y + kGap);
    }
    int row = 0;
    // The order is the priority: row advances only for a shown caption, so hidden ones leave no
    // gap and the later cues lose out when space is short.
    for (Cue cue : {Cue::MissionOffer, Cue::FuelLow, Cue::Siren}) {
        GameObject* go = caption(cue);
        // The whole row must fit above the cards. With top 100, pitch 50, height 40 and a card at
        // 180, row 0 ends at 140 and shows, while row 1 would end at 190 and stays hidden.
        const bool shown = display && now - lastHeard_[static_cast<size_t>(cue)] <= kHoldSeconds &&
                           top + row * kPitch + kHeight <= cards;
        setShown(go, shown);
        if (!go || !shown) continue;
        if (auto* rt = go->getComponent<RectTransform>()) {
            const float y = -(top + row * kPitch);
            // Written only when it changes: a changed rectangle lays the whole interface out again.
            if (rt->anchoredPosition.y != y) rt->anchoredPosition.y = y;
        }
        ++row;
    }
    // Between -kSideAt and kSideAt neither side is marked.
    setShown(SirenLeft.get(), sirenSide_ < -kSideAt);
    setShown(SirenRight.get(), sirenSide_ > kSideAt);
}
