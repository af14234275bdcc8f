/*
 * Turns a JSON file into a list of games and builds the objects that show one of them, as a banner
 * or as a full-screen card. Loading goes entry by entry: readHouseGame fills a game or returns a
 * fault, and a faulty entry costs only itself. The builders lay out panels, icons and labels and
 * keep no state. buildHouseCard returns the parts that change later, and its caller runs the
 * countdown, the progress bar and the hold through them.
 */
#include "platform/ads/house_ad_view.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>

#include "platform/core/asset_reader.h"
#include "platform/core/engine.h"
#include "platform/core/json_limits.h"
#include "platform/core/log.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_build.h"

namespace engine {

namespace {

// Opaque: a full-screen ad covers the game and its banner, as on a phone.
const Color kBackdrop{0.03f, 0.05f, 0.10f, 1};
const Color kBadge = Color::hex("#F4C430");
const Color kBadgeText = Color::hex("#14213D");
const Color kTrack{1, 1, 1, 0.18f};

// The small yellow "Ad" mark every ad carries, wide enough for the word in every language.
void badge(GameObject& parent, const UiPlace& p, float textSize) {
    GameObject* go = uiNode(parent, "AdBadge", p);
    uiPanel(*go, kBadge, p.size.y * 0.3f);
    uiLabel(*go, "Text", UiPlace::stretch(), "Ad", textSize, true, kBadgeText);
}

UiPlace bannerPlace(const BannerView& banner) {
    AdSize size = banner.size();
    Vec2 extent(static_cast<float>(size.width), static_cast<float>(size.height));
    UiPlace p;
    p.size = extent;
    // Anchor and pivot share one point, so the banner lies flush inside that edge or corner: for
    // Top, the middle of its upper edge meets the middle of the parent's. Center relies on
    // UiPlace's defaults.
    switch (banner.position()) {
        case AdPosition::Top:
            p.anchorMin = p.anchorMax = p.pivot = {0.5f, 1};
            break;
        case AdPosition::Bottom:
            p.anchorMin = p.anchorMax = p.pivot = {0.5f, 0};
            break;
        case AdPosition::TopLeft:
            p.anchorMin = p.anchorMax = p.pivot = {0, 1};
            break;
        case AdPosition::TopRight:
            p.anchorMin = p.anchorMax = p.pivot = {1, 1};
            break;
        case AdPosition::BottomLeft:
            p.anchorMin = p.anchorMax = p.pivot = {0, 0};
            break;
        case AdPosition::BottomRight:
            p.anchorMin = p.anchorMax = p.pivot = {1, 0};
            break;
        case AdPosition::Center:
            break;
        case AdPosition::Custom:
            p.anchorMin = p.anchorMax = p.pivot = {0, 1};
            // Custom counts y downwards from the top left while UI positions grow upwards, hence
            // the minus: x 10, y 20 becomes (10, -20).
            p.position = {static_cast<float>(banner.x()), -static_cast<float>(banner.y())};
            break;
    }
    if (size.kind == AdSize::Kind::Smart) {
        // Full width at the anchor's edge.
        p.anchorMin.x = 0;
        p.anchorMax.x = 1;
        // Between spread anchors the size is added to their span, so 0 means exactly the parent's
        // width.
        p.size.x = 0;
        p.position.x = 0;
    }
    return p;
}

}  // namespace

namespace {
// A text field of a house-ad entry: the fallback when it is absent, nullopt when it is not a string.
std::optional<std::string> textField(const Json& entry, const char* key, const char* fallback) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// What is wrong with entry `g`, or empty when `game` was filled from it.
std::string readHouseGame(const Json& g, HouseGame& game) {
    // Faults are phrased to follow the entry's number in the caller's log line, as in "game 3 has
    // no name; skipped".
    if (!g.is_object()) return "is not an object";
    struct Field {
        const char* key;
        const char* fallback;
        std::string* out;
    };
    std::string color, accent;
    // Fields are stored one by one, so a fault in a later one leaves game partly filled, and the
    // caller has to drop it.
    for (const Field& f : {Field{"name", "", &game.name}, Field{"tagline", "", &game.tagline},
                           Field{"action", "PLAY FREE", &game.action}, Field{"icon", "star", &game.icon},
                           Field{"color", "", &color}, Field{"accent", "", &accent}}) {
        std::optional<std::string> value = textField(g, f.key, f.fallback);
        if (!value) return fmt::format("has a \"{}\" that is not a string", f.key);
        *f.out = std::move(*value);
    }
    if (game.name.empty()) return "has no name";
    if (!Color::parseHex(color, game.color) || !Color::parseHex(accent, game.accent))
        return "has a colour that is not #RRGGBB or #RRGGBBAA";
    return {};
}
}  // namespace

std::vector<HouseGame> loadHouseGames(const std::string& file) {
    std::vector<HouseGame> games;
    if (file.empty()) return games;
    std::optional<std::string> text = readAsset(assetPath(file));
    // Nesting is checked first, so a file nested deeper than 16 never reaches the parser. The
    // false makes a parse error yield a discarded value instead of an exception; an unreadable
    // file gets the same value, and one test below catches them all.
    Json doc = text && !jsonNestsDeeperThan(*text, 16) ? Json::parse(*text, nullptr, false)
                                                       : Json(Json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("games") || !doc["games"].is_array()) {
        Log::warning(fmt::format("house ads: cannot read '{}'; every ad request will go unfilled", file));
        return games;
    }
    const Json& entries = doc["games"];
    for (size_t i = 0; i < entries.size(); ++i) {
        HouseGame game;
        if (std::string fault = readHouseGame(entries[i], game); !fault.empty()) {
            // The name is taken from the JSON again because game may not have been filled, and
            // here too the entry may be no object or its name no string.
            const Json& e = entries[i];
            std::string named = e.is_object() && e.contains("name") && e["name"].is_string()
                                    ? fmt::format(" (\"{}\")", e["name"].get<std::string>())
                                    : "";
            Log::warning(fmt::format("house ads: '{}': game {}{} {}; skipped", file, i + 1, named, fault));
            continue;
        }
        games.push_back(std::move(game));
    }
    return games;
}

GameObject* buildHouseBanner(GameObject& parent, const HouseGame& game, const BannerView& banner) {
    UiPlace p = bannerPlace(banner);
    GameObject* root = uiNode(parent, "Banner", p);
    // A banner takes presses where it is drawn, as a real one does.
    uiPanel(*root, game.color, 6, true);
    float h = static_cast<float>(banner.size().height);
    // The badge and the icon share a column at the left, the icon under the badge, so the badge may
    // widen for its word in any language without covering the icon.
    const Vec2 badgeSize(50, 14);
    const float margin = 2;
    // For a banner 50 high the icon is 50 - 14 - 8 = 28 and the column takes the badge's 50. The
    // icon stands 4 to 32 above the bottom, the badge 34 to 48. Below a height of 22 the icon
    // shrinks to 0 instead of going negative.
    float iconSide = std::max(h - badgeSize.y - 4 * margin, 0.0f);
    float column = std::max(badgeSize.x, iconSide);
    uiIcon(*root, game.icon,
           {{0, 0}, {0, 0}, {0.5f, 0}, {margin + column / 2, 2 * margin}, {iconSide, iconSide}},
           ui_style::kText);
    float textLeft = margin + column + 8;
    float actionWidth = std::min(120.0f, h * 2.2f);
    // The negative width leaves room on both sides. At 320 by 50, textLeft is 60 and actionWidth
    // 110, so the text is 320 - 60 - 110 - 16 = 134 wide and ends at 194, 8 before the action at
    // 202.
    UiPlace title{{0, 0.5f}, {1, 1}, {0, 1}, {textLeft, -4}, {-textLeft - actionWidth - 16, -4}};
    // A game's name reads the same in every language; its tagline and action are translated.
    uiLabel(*root, "Title", title, game.name, h * 0.34f, true, ui_style::kText, TextAlign::Left)
        ->setMessage(Message::name(game.name));
    UiPlace tagline{{0, 0}, {1, 0.5f}, {0, 0}, {textLeft, 4}, {-textLeft - actionWidth - 16, -4}};
    uiLabel(*root, "Tagline", tagline, game.tagline, h * 0.24f, false, ui_style::kText, TextAlign::Left);
    // Looks like a button but is a plain panel with a label, wired to no handler.
    GameObject* action =
        uiNode(*root, "Action", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {actionWidth, h * 0.6f}});
    uiPanel(*action, game.accent, h * 0.3f);
    uiLabel(*action, "Text", UiPlace::stretch(), game.action, h * 0.22f, true);
    badge(*root, {{0, 1}, {0, 1}, {0, 1}, {margin, -margin}, badgeSize}, 10);
    return root;
}

HouseCardView buildHouseCard(GameObject& parent, const HouseGame& game, AdFormat format) {
    HouseCardView view;
    view.root = uiNode(parent, "Card", UiPlace::stretch());
    // The backdrop takes presses as a banner does, so a touch beside the buttons does not reach
    // the UI underneath.
    uiPanel(*view.root, kBackdrop, 0, true);
    // Has to sit on the card's root: both buttons name that object, this type and an op, and the
    // names must match those the type registers.
    view.card = view.root->addComponent<HouseAdCard>();
    view.root->addComponent<FocusGroup>();  // its buttons are walked from the keyboard or a gamepad

    GameObject* hero =
        uiNode(*view.root, "Hero", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {860, 500}});
    uiPanel(*hero, game.color, 32);
    GameObject* disc = uiNode(*hero, "IconDisc", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {170, 170}});
    uiPanel(*disc, Color{1, 1, 1, 0.22f}, 85);
    uiIcon(*disc, game.icon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}}, ui_style::kText);
    uiLabel(*hero, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -225}, {-60, 76}}, game.name,
            ui_style::kTitleSize, true)
        ->setMessage(Message::name(game.name));
    uiLabel(*hero, "Tagline", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -305}, {-100, 70}}, game.tagline, 30, false);
    GameObject* action = uiNode(*hero, "Action", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {320, 76}});
    uiPanel(*action, game.accent, 38);
    uiLabel(*action, "Text", UiPlace::stretch(), game.action, ui_style::kButtonTextSize, true);

    badge(*view.root, {{0, 1}, {0, 1}, {0, 1}, {28, -24}, {140, 38}}, 24);

    bool rewarded = format != AdFormat::Interstitial;
    // Starts empty, and the caller sets the text as time runs. It ends 110 from the right edge,
    // leaving room for the close button, 68 wide and 24 in.
    view.countdown = uiLabel(*view.root, "Countdown", {{1, 1}, {1, 1}, {1, 1}, {-110, -24}, {300, 56}}, "",
                             26, true, ui_style::kText, TextAlign::Right);
    view.close = &uiButton(*view.root, "Close", UiPlace::at({1, 1}, {-24, -18}, {68, 68}), "",
                           Color{1, 1, 1, 0.16f}, *view.root, "HouseAdCard", "CloseAd")
                      ->gameObject();
    uiIcon(*view.close, "close", UiPlace::at({0.5f, 0.5f}, {0, 0}, {36, 36}), ui_style::kText);
    if (rewarded) {
        GameObject* track =
            uiNode(*view.root, "Progress", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 34}, {860, 14}});
        uiPanel(*track, kTrack, 7);
        GameObject* fill = uiNode(*track, "Fill", UiPlace::stretch());
        // Stays null for an interstitial, so callers may touch it only for the rewarded formats.
        view.progress = uiPanel(*fill, kBadge, 7);
        view.progress->fillMethod = FillMethod::Horizontal;
        view.progress->setFillAmount(0);
    } else {
        // An interstitial starts without its close button, and the caller activates it when the
        // countdown ends.
        view.close->setActive(false);
    }
    // A child of the card, so it goes when the card does. Its panel takes presses, which leaves
    // Continue as the button to press while the card is held.
    view.held = uiNode(*view.root, "Held", UiPlace::stretch());
    uiPanel(*view.held, Color{0.03f, 0.05f, 0.10f, 0.85f}, 0, true);
    uiLabel(*view.held, "Title", UiPlace::at({0.5f, 0.5f}, {0, 70}, {600, 80}), "PAUSED",
            ui_style::kTitleSize, true);
    uiButton(*view.held, "Continue", UiPlace::at({0.5f, 0.5f}, {0, -40}, {320, 88}), "CONTINUE",
             ui_style::kPrimary, *view.root, "HouseAdCard", "ResumeAd");
    view.held->setActive(false);
    return view;
}

}  // namespace engine
