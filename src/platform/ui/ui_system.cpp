/*
 * Turns the scene's canvases into a flat list of laid-out nodes, then draws from that list and
 * finds controls under pointers with it. A relayout fills nodes_ in drawing order, with hits_,
 * groups_ and nodeOf_ built from the same walk, so searches for the topmost item run from the
 * back. Presses from touches, shortcut keys and the focus ring all end in captures_, which ties a
 * pointer id to one control until release or cancel. beginFrame must run before render: it routes
 * input on a fresh layout and publishes the axes, while render lays out again if game code changed
 * something in between.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_fit.h"

namespace engine {

namespace {

// Warm yellow: apart from every button colour, and from each other under the common colour blindnesses.
constexpr Rgba kFocusRing{1.0f, 0.82f, 0.24f, 1.0f};

Vec2 centreOf(const Rect2& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// An object counts as inside itself, so drawnOver also skips the object it was asked about.
bool inside(const GameObject& object, const GameObject& group) {
    for (const GameObject* g = &object; g; g = g->parent())
        if (g == &group) return true;
    return false;
}

Rgba toRgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// How a control shows its state on its own image: darker while held, faded when a button is off.
Rgba controlLook(const PointerTarget& control, const Button* button, Rgba c) {
    // A button that is off looks faded even while a pointer still holds it; the two looks never
    // combine.
    if (button && !button->interactable) {
        c.a *= 0.5f;
    } else if (control.held()) {
        c.r *= 0.75f;
        c.g *= 0.75f;
        c.b *= 0.75f;
    }
    return c;
}

// A canvas below another one is laid out as part of the outer canvas's tree. Taking it as a root
// too would put its objects in nodes_ twice.
bool isNestedCanvas(const Canvas& c) {
    for (GameObject* p = c.gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

// The sibling indices from the scene root down to the object: sorting by it is hierarchy order.
std::vector<size_t> hierarchyPlace(const Engine& engine, const GameObject& object) {
    // The second child of the third root gives {2, 1}. Vectors compare element by element and a
    // prefix sorts first, so a parent {2} comes before its child {2, 1}, and both come before root
    // {3}.
    std::vector<size_t> place;
    for (const GameObject* g = &object; g; g = g->parent()) {
        const auto& siblings = g->parent() ? g->parent()->children() : engine.roots();
        size_t i = 0;
        while (i < siblings.size() && siblings[i].get() != g) ++i;
        place.push_back(i);
    }
    // The walk goes from the object upwards, so the indices are collected deepest first and must
    // be turned round before they can be compared.
    std::reverse(place.begin(), place.end());
    return place;
}

// A component of exactly that type, compared by its type table; code-built objects of types nobody
// registered have none, and are found by their class.
template <class T>
T* partOf(const GameObject& object, const TypeDesc* type) {
    return type ? static_cast<T*>(object.getComponent(*type)) : object.getComponent<T>();
}

// Controls are a family of classes, so they are found by cast; that happens once per layout.
PointerTarget* liveControlOn(const GameObject& object) {
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

// Widens about the centre, each side on its own: a 40 by 80 rectangle with a minimum of 56 moves
// left by 8 and becomes 56 by 80. Sides already long enough stay as they are.
Rect2 grow(const Rect2& r, float minSide) {
    Rect2 g = r;
    if (g.w < minSide) {
        g.x -= (minSide - g.w) * 0.5f;
        g.w = minSide;
    }
    if (g.h < minSide) {
        g.y -= (minSide - g.h) * 0.5f;
        g.h = minSide;
    }
    return g;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine.services().set<Localisation>(&localisation_);
}

// The translation is kept on the label and redone only when the language data's generation or the
// label's own text changes. The returned reference points into the label, so it lasts only as long
// as the label and its next translation.
const std::string& UiSystem::shownText(UiText& text) {
    UiText::Shown& s = text.shown_;
    if (s.generation != localisation_.generation() || s.english != text.text()) {
        s.english = text.text();
        s.text = localisation_.translate(text.message());
        s.generation = localisation_.generation();
    }
    return s.text;
}

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<UiSystem>() : nullptr;
}

// With no host or no known density it assumes 160 dots per inch, which makes 9 mm about 57 pixels
// (9 / 25.4 * 160).
float UiSystem::minTouchPixels() const {
    auto* host = engine_.services().get<ApplicationHost>();
    float dpi = host && host->screenDpi > 0 ? host->screenDpi : 160.0f;
    return kMinTouchMillimetres / 25.4f * dpi;
}

// The renderer's size wins over the host's, and with neither the last size stays. The new values
// are stored as well as compared, so a second call straight after reports no change.
bool UiSystem::readScreenSize() {
    float w = screenWidth_, h = screenHeight_;
    auto* host = engine_.services().get<ApplicationHost>();
    if (auto* r = engine_.services().get<Renderer2D>()) {
        w = float(r->screenWidth());
        h = float(r->screenHeight());
    } else if (host) {
        w = float(host->screenWidth);
        h = float(host->screenHeight);
    }
    ScreenInsets insets = usableInsets(host ? host->safeInsets : ScreenInsets{}, w, h);
    bool changed = w != screenWidth_ || h != screenHeight_ || !(insets == safeInsets_);
    screenWidth_ = w;
    screenHeight_ = h;
    safeInsets_ = insets;
    return changed;
}

// Used both when a node is laid out and when it is checked later, so the two snapshots are
// comparable. A plain field that the layout starts to read has to be added here, or writing it
// will not cause a relayout.
UiSystem::Inputs UiSystem::inputsOf(const Node& n) const {
    Inputs in;
    if (RectTransform* rt = n.rectTransform) {
        in.anchorMin = rt->anchorMin;
        in.anchorMax = rt->anchorMax;
        in.pivot = rt->pivot;
        in.anchoredPosition = rt->anchoredPosition;
        in.sizeDelta = rt->sizeDelta;
    }
    in.scale = n.object->transform().localScale();
    in.imageBlocks = n.image && n.image->raycastTarget;
    in.rawBlocks = n.raw && n.raw->raycastTarget;
    in.iconBlocks = n.icon && n.icon->raycastTarget;
    return in;
}

// Rectangles and scales are plain fields that anyone may write, so they are compared; everything
// else the layout depends on moves the engine's hierarchy version.
bool UiSystem::layoutIsCurrent() {
    // Runs before the early return because it also stores the screen size and insets that relayout
    // reads; behind a short-circuited test they could be left old.
    bool resized = readScreenSize();
    // The version is tested before the loops below because those follow raw pointers kept from the
    // last layout, and these hold only while no object or component has come or gone.
    if (!laidOut_ || resized || laidOutVersion_ != engine_.hierarchyVersion()) return false;
    for (const CanvasRoot& r : canvasRoots_)
        if (r.canvas->sortOrder != r.sortOrder) return false;
    for (const Node& n : nodes_)
        if (!(inputsOf(n) == n.inputs)) return false;
    return true;
}

void UiSystem::refreshLayout() {
    if (!layoutIsCurrent()) relayout();
}

void UiSystem::layout() {
    refreshLayout();
    draw();
}

// Rebuilds every list from nothing. Node indices in hits_ and nodeOf_ point into nodes_, so the
// lists are cleared and filled together and an index must not be kept across a relayout.
void UiSystem::relayout() {
    ++layoutCount_;
    laidOut_ = true;
    laidOutVersion_ = engine_.hierarchyVersion();
    // Looked up afresh for each layout; a type without a description gives null here, and partOf
    // then searches by class.
    types_ = Types{findTypeDesc(typeid(RectTransform)), findTypeDesc(typeid(Canvas)),
                   findTypeDesc(typeid(UiImage)),       findTypeDesc(typeid(RawImage)),
                   findTypeDesc(typeid(UiIcon)),        findTypeDesc(typeid(UiText))};
    Rect2 screen{0, 0, screenWidth_, screenHeight_};
    Rect2 safe{safeInsets_.left, safeInsets_.top, screenWidth_ - safeInsets_.left - safeInsets_.right,
               screenHeight_ - safeInsets_.top - safeInsets_.bottom};
    // A safe area 1080 pixels high against a reference height of 720 gives 1.5 window pixels per
    // reference pixel. Only the height counts, so a wider window gains room instead of larger
    // controls.
    unit_ = safe.h / Canvas::kReferenceHeight;
    nodes_.clear();
    hits_.clear();
    groups_.clear();
    nodeOf_.clear();
    canvasRoots_.clear();

    struct Root {
        Canvas* canvas;
        std::vector<size_t> place;
    };
    std::vector<Root> roots;
    for (Canvas* c : Canvas::all())
        if (&c->gameObject().engine() == &engine_ && c->isActiveAndEnabled() && !isNestedCanvas(*c))
            roots.push_back(Root{c, hierarchyPlace(engine_, c->gameObject())});
    // Lower sort orders come first and are therefore drawn underneath. Equal orders fall back to
    // the place in the hierarchy, which keeps the result independent of the order in which
    // Canvas::all() lists them.
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.place < b.place;
    });
    for (const Root& r : roots) {
        canvasRoots_.push_back(CanvasRoot{r.canvas, r.canvas->sortOrder});
        // The canvas starts with the safe area as its rectangle and the whole screen as its bleed.
        // The pointer is to a local, which is enough because visit uses it only during the walk.
        visit(r.canvas->gameObject(), safe, Affine{}, true, &screen);
    }
}

// Anchors pick points in the parent as fractions, and offsets are scaled reference pixels from
// them. In a 1280 by 720 parent at unit 1, both anchors at (0.5, 0) with offsets (-100, 20) and
// (100, 80) give left 540, right 740, bottom 700 and top 640: a 200 by 60 box. Crossed offsets
// give a negative size, which visit turns round.
Rect2 UiSystem::placed(const Rect2& parent, const RectTransform& rt) const {
    // Reference y points up, window y down.
    Vec2 offMin = rt.offsetMin() * unit_, offMax = rt.offsetMax() * unit_;
    float left = parent.x + parent.w * rt.anchorMin.x + offMin.x;
    float right = parent.x + parent.w * rt.anchorMax.x + offMax.x;
    float bottom = parent.y + parent.h * (1 - rt.anchorMin.y) - offMin.y;
    float top = parent.y + parent.h * (1 - rt.anchorMax.y) - offMax.y;
    return Rect2{left, top, right - left, bottom - top};
}

// Walks the objects again instead of reading nodes_, because nodes_ leaves out inactive objects.
// The layout call comes first to bring unit_, the insets and canvasRoots_ up to date.
std::vector<UiSystem::TextBox> UiSystem::allTextBoxes() {
    layout();
    std::vector<TextBox> out;
    // The lambda receives itself as its first argument so that it can recurse. A canvas root keeps
    // the safe area and ignores its own RectTransform, as in visit.
    auto walk = [&](auto& self, GameObject& object, const Rect2& parent, bool root) -> void {
        Rect2 rect = parent;
        if (auto* rt = object.getComponent<RectTransform>(); rt && !root) rect = placed(parent, *rt);
        if (auto* text = object.getComponent<UiText>(); text && !text->text().empty())
            out.push_back(TextBox{text, rect, text->fontSize * unit_ * textScale_});
        for (auto& child : object.children()) self(self, *child, rect, false);
    };
    Rect2 safe{safeInsets_.left, safeInsets_.top, screenWidth_ - safeInsets_.left - safeInsets_.right,
               screenHeight_ - safeInsets_.top - safeInsets_.bottom};
    for (const CanvasRoot& r : canvasRoots_) walk(walk, r.canvas->gameObject(), safe, true);
    return out;
}

// Lays the object out in its parent's rectangle (both in the parent's unscaled window pixels), then
// its children in its own; xf carries the scales of the ancestors.
void UiSystem::visit(GameObject& object, const Rect2& parent, const Affine& xf, bool isCanvasRoot,
                     const Rect2* bleed) {
    // Returning here leaves the whole subtree without nodes, so rectOf finds nothing for it and no
    // pointer can hit it.
    if (!object.activeSelf()) return;
    if (!isCanvasRoot)
        if (auto* nested = partOf<Canvas>(object, types_.canvas); nested && !nested->enabled()) return;

    // An object without a RectTransform takes its parent's rectangle and passes the bleed on
    // unchanged. A canvas root does the same and also ignores its own scale.
    Rect2 local = parent;
    Vec2 pivot = centreOf(parent);
    Affine own = xf;
    auto* rt = partOf<RectTransform>(object, types_.rectTransform);
    if (rt && !isCanvasRoot) {
        local = placed(parent, *rt);
        // The pivot's y is measured up from the bottom edge, so 0 is the bottom of the box and 1
        // its top.
        pivot = Vec2(local.x + local.w * rt->pivot.x, local.y + local.h - local.h * rt->pivot.y);
        bool stretched = rt->anchorMin == Vec2(0) && rt->anchorMax == Vec2(1) && rt->sizeDelta == Vec2(0) &&
                         rt->anchoredPosition == Vec2(0);
        // Only exact stretching keeps the bleed; one inset or offset ends it for this object and
        // everything below.
        if (!stretched) bleed = nullptr;
    }
    if (!isCanvasRoot) {
        Vec2 k(object.transform().localScale());
        // Scales about the pivot by keeping that point fixed. With no outer scale, a pivot at 100
        // and a factor of 0.5 give an offset of 50, so 100 maps to 100 and 200 to 150.
        own.offset = xf.offset + xf.scale * (pivot - k * pivot);
        own.scale = xf.scale * k;
    }
    // The bleed enlarges only the rectangle this object draws and is hit in. Children are still
    // placed in local, which is how they stay within the safe area.
    Rect2 world = own.apply(bleed ? *bleed : local);
    // Offsets that cross over (or a negative scale) give the same rectangle the other way round.
    if (world.w < 0) {
        world.x += world.w;
        world.w = -world.w;
    }
    if (world.h < 0) {
        world.y += world.h;
        world.h = -world.h;
    }
    // Stored after the flip above, so the control's own rectangle never has a negative size.
    if (rt) rt->screenRect_ = world;

    auto enabledOnly = [](auto* c) { return c && c->enabled() ? c : nullptr; };
    // The innermost enabled group replaces the outer one for this subtree; their alphas are not
    // multiplied. The outer group is put back at the end so that siblings do not inherit this one.
    const CanvasGroup* outerGroup = group_;
    if (const CanvasGroup* g = enabledOnly(object.getComponent<CanvasGroup>())) group_ = g;
    Node n{&object,
           rt,
           {},
           world,
           unit_ * own.scale.y,
           enabledOnly(partOf<UiImage>(object, types_.image)),
           enabledOnly(partOf<RawImage>(object, types_.raw)),
           enabledOnly(partOf<UiIcon>(object, types_.icon)),
           enabledOnly(partOf<UiText>(object, types_.text)),
           liveControlOn(object),
           nullptr,
           group_};
    n.button = dynamic_cast<const Button*>(n.control);
    n.inputs = inputsOf(n);
    // A label is not in this test, so text alone neither blocks nor catches a pointer. Pictures
    // with raycastTarget block even when no control is on or above them.
    bool blocks = n.control || (n.image && n.image->raycastTarget) || (n.raw && n.raw->raycastTarget) ||
                  (n.icon && n.icon->raycastTarget);
    if (auto* g = object.getComponent<FocusGroup>(); g && g->enabled()) groups_.push_back(g);
    // The index is taken before the node is appended, here and for the hit below, so both must
    // come before the push_back.
    nodeOf_[&object] = nodes_.size();
    if (blocks) hits_.push_back(Hit{nodes_.size(), n.control});
    nodes_.push_back(n);

    // Children follow their parent in nodes_ and hits_, so they are drawn over it and found before
    // it when searching from the back.
    for (auto& child : object.children()) visit(*child, local, own, false, bleed);
    group_ = outerGroup;
}

// Colours, alphas, fill amounts and texts are read from the components at each draw, so changing
// them needs no relayout. Within one object the order is image, raw image, icon, text, with later
// ones on top.
void UiSystem::draw() {
    list_.clear();
    for (const Node& n : nodes_) {
        const Rect2& rect = n.rect;
        auto faded = [&n](Rgba c) {
            if (n.group) c.a *= std::clamp(n.group->alpha, 0.0f, 1.0f);
            return c;
        };
        if (UiImage* img = n.image) {
            Draw2D d;
            d.kind = Draw2D::Kind::Rect;
            d.rect = rect;
            d.color = toRgba(img->color);
            // Only the control's own UiImage shows the held or off state; its icon and label keep
            // their colours. The look is applied before the group's fading, so the two multiply.
            if (n.control) d.color = controlLook(*n.control, n.button, d.color);
            d.color = faded(d.color);
            d.cornerRadius = img->cornerRadius * n.unit;
            d.fill = img->fillMethod;
            d.fillAmount = img->fillAmount();
            list_.push_back(std::move(d));
        }
        if (RawImage* raw = n.raw; raw && raw->texture()) {
            Draw2D d;
            d.kind = Draw2D::Kind::Image;
            d.rect = rect;
            d.color = faded(toRgba(raw->color));
            d.texture = raw->texture();
            list_.push_back(std::move(d));
        }
        if (UiIcon* icon = n.icon)
            if (TextureId t = iconTexture(icon->icon)) {
                // Icons are drawn square and centred: in a 60 by 40 box the side is 40 and the
                // picture starts 10 pixels in from the left.
                float side = std::min(rect.w, rect.h);
                Draw2D d;
                d.kind = Draw2D::Kind::Image;
                d.rect = Rect2{rect.x + (rect.w - side) / 2, rect.y + (rect.h - side) / 2, side, side};
                d.color = faded(toRgba(icon->color));
                d.texture = t;
                list_.push_back(std::move(d));
            }
        if (UiText* text = n.text; text && !text->text().empty()) {
            Draw2D d;
            d.kind = Draw2D::Kind::Text;
            d.rect = rect;
            d.color = faded(toRgba(text->color));
            d.text = shownText(*text);
            d.fontPx = fittedFontPx(*text, text->fontSize * n.unit, rect);
            d.bold = text->bold;
            d.align = text->alignment;
            list_.push_back(std::move(d));
        }
    }
    // Added after all nodes, so the ring lies over every canvas. A focused control that was not
    // laid out has no rectangle and gets no ring.
    if (auto r = focus_ ? rectOf(focus_->gameObject()) : std::nullopt) {
        // Four bars a little outside the button: a shape, not a colour, tells it apart.
        const float gap = 5 * unit_, bar = 4 * unit_;
        // The outer edge of the ring. At unit 1 a button at (100, 100) of 200 by 50 gives (91, 91)
        // and 218 by 68: a 5 pixel gap and a 4 pixel bar on each side.
        const Rect2 o{r->x - gap - bar, r->y - gap - bar, r->w + 2 * (gap + bar), r->h + 2 * (gap + bar)};
        const Rect2 bars[] = {{o.x, o.y, o.w, bar}, {o.x, o.y + o.h - bar, o.w, bar},
                              {o.x, o.y, bar, o.h}, {o.x + o.w - bar, o.y, bar, o.h}};
        for (const Rect2& b : bars) {
            Draw2D d;
            d.kind = Draw2D::Kind::Rect;
            d.rect = b;
            d.color = kFocusRing;
            list_.push_back(std::move(d));
        }
    }
}

// px already carries the object's own scale but not the player's text size. Without a renderer
// nothing can be measured, so the size is only snapped and the box is not considered.
float UiSystem::fittedFontPx(UiText& text, float px, const Rect2& rect) {
    auto* r = engine_.services().get<Renderer2D>();
    if (!r) return snapFontPx(px);
    UiText::Fit& f = text.fit_;
    const std::string& shown = shownText(text);
    const float scaled = px * textScale_;
    // Fitting is repeated only when the text, size, box or weight differs from the last fit. The
    // values are compared exactly, so a label whose scale is being animated is fitted again on
    // each change.
    if (f.px != scaled || f.width != rect.w || f.height != rect.h || f.bold != text.bold || f.text != shown) {
        f = UiText::Fit{shown, scaled, rect.w, rect.h, text.bold, 0};
        f.fitted = fitFontPx(*r, shown, scaled, text.bold, rect.w, rect.h);
        // A larger text size never draws a label smaller than the design's size would.
        if (textScale_ > 1) f.fitted = std::max(f.fitted, fitFontPx(*r, shown, px, text.bold, rect.w, rect.h));
    }
    return f.fitted;
}

namespace {
constexpr int kIconPixels = 128;
}  // namespace

// The worker gets its own copy of the names and only computes coverage. Textures are made later,
// in iconTexture, by whoever draws. A second call does nothing.
void UiSystem::prepareIcons() {
    if (preparedIcons_) return;
    preparedIcons_ = BackgroundTask<std::vector<std::vector<uint8_t>>>::start([names = iconNames()] {
        std::vector<std::vector<uint8_t>> coverage;
        for (const std::string& name : names) coverage.push_back(drawIconCoverage(name, kIconPixels));
        return coverage;
    });
}

// Returns without caching when there is no renderer, so the icon is tried again once one exists.
TextureId UiSystem::iconTexture(const std::string& name) {
    if (auto it = iconTextures_.find(name); it != iconTextures_.end()) return it->second;
    auto* r = engine_.services().get<Renderer2D>();
    if (!r) return 0;
    ImagePtr img;
    if (preparedIcons_) {
        preparedIcons_->wait();
        const auto& names = iconNames();
        auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) {
            // Coverage is stored in the order of iconNames(), so the name's position there is also
            // its index in the result.
            std::vector<uint8_t>& coverage = preparedIcons_->result()[size_t(at - names.begin())];
            img = iconImage(coverage, kIconPixels);
            // The coverage has served its purpose: later requests for the same name are answered
            // from iconTextures_ at the top.
            coverage = {};
        }
    } else {
        img = drawIcon(name, kIconPixels);
    }
    // The result is stored even when it is 0, so a name without a picture is not drawn again on
    // each frame; draw skips an icon whose texture is 0.
    TextureId id = img ? r->createTexture(img->width, img->height, img->rgba.data()) : 0;
    iconTextures_[name] = id;  // unknown names stay 0, reported once by the icon itself
    return id;
}

// The control a pointer on this object reaches: its own, or the nearest ancestor's (a button's
// icon or label passes presses to the button).
PointerTarget* UiSystem::controlFor(GameObject& object) const {
    // Stops at the first object without a node, since parents are laid out before their children
    // and nothing further up can have one.
    for (GameObject* g = &object; g; g = g->parent()) {
        auto it = nodeOf_.find(g);
        if (it == nodeOf_.end()) break;  // above the canvas
        if (PointerTarget* t = nodes_[it->second].control) return t;
    }
    return nullptr;
}

// Two passes: exact rectangles decide first, and only if they reach no control do enlarged touch
// areas count. A small control therefore never takes a press that lies exactly on another control.
PointerTarget* UiSystem::targetAt(float x, float y) {
    refreshLayout();
    // Exact rectangles first, topmost first.
    size_t blocker = 0;
    for (size_t i = hits_.size(); i-- > 0;) {
        const Node& n = nodes_[hits_[i].node];
        if (!n.rect.contains(x, y)) continue;
        if (PointerTarget* t = controlFor(*n.object)) return t;
        // Remembers where the blocking picture was, plus one. With five hits and the block at
        // index 2, the second pass looks at 4 and 3 only, so a small control on a card still gets
        // its touch area while those under the card do not. Zero means nothing was hit and all are
        // tried.
        blocker = i + 1;
        break;
    }
    // Then small controls over their 9 mm area, among those drawn above whatever was hit.
    float minSide = minTouchPixels();
    for (size_t i = hits_.size(); i-- > blocker;)
        if (hits_[i].control && grow(nodes_[hits_[i].node].rect, minSide).contains(x, y))
            return hits_[i].control;
    return nullptr;
}

// Reads the live objects, not the last layout, so it notices a control hidden by a callback
// earlier in the same frame. One disabled canvas anywhere above is enough to refuse, and so is
// having no canvas at all.
bool UiSystem::receivesPointers(const Component& control) const {
    if (!control.isActiveAndEnabled()) return false;
    bool onCanvas = false;
    for (GameObject* g = &control.gameObject(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) {
            if (!c->enabled()) return false;
            onCanvas = true;
        }
    return onCanvas;
}

std::vector<const GameObject*> UiSystem::drawnOver(const GameObject& object, float x, float y) const {
    std::vector<const GameObject*> over;
    auto it = nodeOf_.find(&object);
    if (it == nodeOf_.end()) return over;
    // Runs from the end down to the node just after the object's own. The object's descendants lie
    // in that range too, which is why inside() filters them out.
    for (size_t i = nodes_.size(); i-- > it->second + 1;) {
        const Node& n = nodes_[i];
        const bool draws = (n.image && n.image->color.a > 0) || (n.raw && n.raw->color.a > 0);
        if (draws && n.rect.contains(x, y) && !inside(*n.object, object)) over.push_back(n.object);
    }
    return over;
}

std::optional<Rect2> UiSystem::rectOf(const GameObject& object) const {
    auto it = nodeOf_.find(&object);
    if (it == nodeOf_.end()) return std::nullopt;
    return nodes_[it->second].rect;
}

namespace {
// The rectangle comes from the last layout and is empty when the object has none.
PointerEvent eventFor(const UiSystem& ui, int id, float x, float y, const GameObject& object) {
    PointerEvent e;
    e.id = id;
    e.position = Vec2(x, y);
    e.rect = ui.rectOf(object).value_or(Rect2{});
    e.unit = ui.unit();
    return e;
}
}  // namespace

void UiSystem::pointerDown(float x, float y, int id) {
    // A second press with an id that is still down first releases the earlier one, so that
    // control's holders_ count is not left raised.
    if (captures_.count(id)) pointerUp(x, y, id);
    PointerTarget* t = targetAt(x, y);
    if (t && receivesPointers(*t)) press(*t, id, x, y);
}

// holders_ counts the pointers on this control, as two fingers or a finger and a key may hold it
// at once. Each increment is matched by one decrement in pointerUp or dropLostCaptures. Both are
// recorded before the callback, so the control sees itself as held.
void UiSystem::press(PointerTarget& t, int id, float x, float y) {
    captures_[id] = &t;
    ++t.holders_;
    t.pointerDown(eventFor(*this, id, x, y, t.gameObject()));
}

// Moves go to the control that took the press, even when the pointer has left it; a pointer that
// pressed nothing is ignored.
void UiSystem::pointerMove(float x, float y, int id) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    PointerTarget* t = it->second.get();
    if (!t || !receivesPointers(*t)) return;
    t->pointerDrag(eventFor(*this, id, x, y, t->gameObject()));
}

void UiSystem::pointerUp(float x, float y, int id) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    // The capture is copied and erased before the control is told, so a callback that presses
    // again with the same id starts from a clear entry. The reference may be empty by now if the
    // control was destroyed.
    Ref<PointerTarget> ref = it->second;
    captures_.erase(it);
    PointerTarget* t = ref.get();
    if (!t) return;
    --t->holders_;
    if (!receivesPointers(*t)) {
        t->pointerCancel();
        return;
    }
    // Key presses are released at (-1, -1), which lies over nothing, so their ids count as over
    // the control. Other pointers must still reach the same control for the release to be over it.
    bool over = id >= kFirstKeyPointer || targetAt(x, y) == t;
    t->pointerUp(eventFor(*this, id, x, y, t->gameObject()), over);
}

// Cancels holds on controls that can no longer receive pointers and forgets those whose control is
// gone. The latter have no count to lower.
void UiSystem::dropLostCaptures() {
    for (auto it = captures_.begin(); it != captures_.end();) {
        PointerTarget* t = it->second.get();
        if (t && receivesPointers(*t)) {
            ++it;
            continue;
        }
        if (t) {
            --t->holders_;
            t->pointerCancel();
        }
        it = captures_.erase(it);
    }
}

void UiSystem::routeTouches() {
    auto* input = engine_.system<InputSystem>();
    if (!input) return;
    for (const Touch& touch : input->touches()) {
        const Vec2& p = touch.position;
        switch (touch.phase) {
            case TouchPhase::Began:
                pointerDown(p.x, p.y, touch.fingerId);
                break;
            case TouchPhase::Moved:
                pointerMove(p.x, p.y, touch.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The last position is passed on as a move first, so a dragged control has it
                // before the release arrives.
                pointerMove(p.x, p.y, touch.fingerId);
                pointerUp(p.x, p.y, touch.fingerId);
                break;
        }
    }
}

// Releases are handled before new presses. Holds whose capture has vanished are dropped without a
// release, because the control was already cancelled.
void UiSystem::routeKeys() {
    auto* input = engine_.system<InputSystem>();
    if (!input) return;
    for (auto it = keyHolds_.begin(); it != keyHolds_.end();) {
        if (!captures_.count(it->pointer)) {
            it = keyHolds_.erase(it);  // cancelled meanwhile
            continue;
        }
        if (input->keyUp(it->key)) {
            int pointer = it->pointer;
            // The entry is removed and the iterator moved on before pointerUp runs the control's
            // callback.
            it = keyHolds_.erase(it);
            pointerUp(-1, -1, pointer);
            continue;
        }
        ++it;
    }
    // The presses may show or hide controls: work from a copy of the controls that have shortcuts.
    struct Shortcut {
        PointerTarget* control;
        Rect2 rect;
    };
    std::vector<Shortcut> shortcuts;
    for (const Hit& hit : hits_)
        if (hit.control && (!hit.control->keys.empty() || !hit.control->action.empty()))
            shortcuts.push_back(Shortcut{hit.control, nodes_[hit.node].rect});
    for (const Shortcut& hit : shortcuts) {
        PointerTarget* t = hit.control;
        std::vector<Key> keys;
        for (const std::string& name : t->keys)
            if (auto key = keyFromName(name)) keys.push_back(*key);
        // An action adds its bound keys and pad button to the control's own keys, so rebinding the
        // action takes effect on the next frame.
        if (const ActionBinding* b = t->action.empty() ? nullptr : input->binding(t->action)) {
            keys.insert(keys.end(), b->keys.begin(), b->keys.end());
            if (b->pad) keys.push_back(*b->pad);
        }
        for (Key key : keys) {
            // Reachability is tested for each key at the moment of pressing, since an earlier
            // shortcut in this loop may have put a card over this control.
            if (!input->keyDown(key) || !reachable(*t)) continue;
            pressWithKey(*t, key);
        }
    }
}

void UiSystem::pressWithKey(PointerTarget& t, Key key) {
    auto r = rectOf(t.gameObject());
    if (!r) return;
    // Each key press gets a new id from kFirstKeyPointer upwards, so several keys can hold the
    // same control without sharing a capture.
    int pointer = nextKeyPointer_++;
    keyHolds_.push_back(KeyHold{key, pointer});
    const Vec2 c = centreOf(*r);
    press(t, pointer, c.x, c.y);
}

// Only the centre is tested: a control whose edges show but whose centre is covered is not
// reachable.
bool UiSystem::reachable(PointerTarget& control) {
    if (!receivesPointers(control)) return false;
    refreshLayout();
    const auto r = rectOf(control.gameObject());
    if (!r) return false;
    const Vec2 c = centreOf(*r);
    return targetAt(c.x, c.y) == &control;
}

// The group's buttons a player can press: interactable and reachable.
std::vector<Button*> UiSystem::focusRing(const FocusGroup& group) {
    // Buttons come in drawing order, which is also the order Tab follows.
    std::vector<Button*> ring;
    for (const Hit& hit : hits_) {
        auto* b = dynamic_cast<Button*>(hit.control);
        if (b && b->interactable && inside(b->gameObject(), group.gameObject()) && reachable(*b)) ring.push_back(b);
    }
    return ring;
}

Button* UiSystem::focused() const {
    return focus_.get();
}

// Works on the last group in drawing order. With no group or input, or while touch is in use,
// focus is cleared and the frame ends here.
void UiSystem::routeFocus() {
    auto* input = engine_.system<InputSystem>();
    FocusGroup* group = groups_.empty() ? nullptr : groups_.back();
    if (!input || !group || input->touchInUse()) {
        focus_ = nullptr;
        return;
    }
    // The left stick pushed over (past half way, the way it leans most) is one step, as the D-pad is.
    const Vec2 stick(input->padValue(PadAxis::LeftX), input->padValue(PadAxis::LeftY));
    Vec2 pushed{0};
    if (std::max(std::fabs(stick.x), std::fabs(stick.y)) >= 0.5f)
        pushed = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2(std::copysign(1.0f, stick.x), 0)
                                                         : Vec2(0, std::copysign(1.0f, stick.y));
    // A step happens only when the push changes, so holding the stick over moves the focus once.
    // Returning to the middle is a change too, but its direction is zero. A stick at (0.6, -0.3)
    // counts as (1, 0); at (0.4, 0.3) it counts as nothing.
    const bool stickStep = pushed != stickWas_;
    stickWas_ = pushed;
    const std::vector<Button*> ring = focusRing(*group);
    auto at = std::find(ring.begin(), ring.end(), focus_.get());
    if (at == ring.end()) {
        // A group just shown, or the focused button gone: the group's first, without moving on from it.
        focus_ = nullptr;
        if (ring.empty()) return;
        // The group's preferred button is used only if it is in the ring now; otherwise the first
        // one drawn gets the focus.
        Button* first = group->first ? group->first->getComponent<Button>() : nullptr;
        focus_ = std::find(ring.begin(), ring.end(), first) != ring.end() ? first : ring.front();
        at = std::find(ring.begin(), ring.end(), focus_.get());
    } else {
        const bool modal = group->modal;
        // On a group that is not modal only the D-pad moves the focus, and the arrow keys are left
        // for other uses.
        auto down = [&](Key pad, Key arrow) { return input->keyDown(pad) || (modal && input->keyDown(arrow)); };
        Vec2 way{0};
        if (down(Key::PadUp, Key::Up)) way = {0, -1};
        if (down(Key::PadDown, Key::Down)) way = {0, 1};
        if (down(Key::PadLeft, Key::Left)) way = {-1, 0};
        if (down(Key::PadRight, Key::Right)) way = {1, 0};
        if (modal && stickStep) way = pushed;  // outside a card the stick drives
        if (input->keyDown(Key::Tab)) {
            const bool back = input->key(Key::LeftShift) || input->key(Key::RightShift);
            const size_t i = static_cast<size_t>(at - ring.begin());
            // Going back adds size - 1 instead of subtracting 1, which would wrap below zero in an
            // unsigned index. In a ring of four, back from 0 gives 3 and forward from 3 gives 0.
            focus_ = ring[(i + (back ? ring.size() - 1 : 1)) % ring.size()];
        } else if (way != Vec2(0)) {
            // The nearest button that way, a sideways step counting double, so a row is walked before
            // a diagonal jump.
            const Vec2 from = centreOf(*rectOf((*at)->gameObject()));
            float best = 1e30f;
            for (Button* b : ring) {
                const Vec2 d = centreOf(*rectOf(b->gameObject())) - from;
                const float along = d.x * way.x + d.y * way.y;
                const float across = std::fabs(d.x * way.y - d.y * way.x);
                // Skips the button itself and those level with it or behind. Moving right, one at
                // (200, 0) scores 200 and one at (120, 60) scores 120 + 2 * 60 = 240, so the one
                // in the row wins. If none qualifies the focus stays, as directions do not wrap
                // round.
                if (along <= 1 || along + 2 * across >= best) continue;
                best = along + 2 * across;
                focus_ = b;
            }
        }
    }
    // focus_ is set on both paths above, so it can be followed here. PadA submits only on a modal
    // group, and the break allows one press per frame even if two submit keys go down together.
    for (Key submit : {Key::Return, Key::PadStart, Key::PadA})
        if (input->keyDown(submit) && (submit != Key::PadA || group->modal)) {
            pressWithKey(*focus_, submit);
            break;
        }
}

// The axes are rebuilt from the controls held now and handed over even when empty, so a released
// control stops steering in the next frame.
void UiSystem::publishAxes() {
    axes_.clear();
    for (auto& [id, ref] : captures_)
        if (PointerTarget* t = ref.get()) t->feedAxes(axes_);
    if (auto* input = engine_.system<InputSystem>()) input->setVirtualAxes(axes_);
}

// The layout comes first because routeKeys and routeFocus read hits_ and groups_ directly. Lost
// captures are dropped after all routing and before the axes, so a control hidden by a press this
// frame adds nothing to them.
void UiSystem::beginFrame() {
    refreshLayout();
    routeTouches();
    routeKeys();
    routeFocus();
    dropLostCaptures();
    publishAxes();
}

// A new notice replaces the one showing and restarts its time; nothing is queued.
void UiSystem::showNotice(std::string text, double seconds) {
    notice_ = std::move(text);
    noticeUntil_ = Time::unscaledTime() + seconds;
}

const std::string& UiSystem::notice() const {
    static const std::string none;
    return Time::unscaledTime() < noticeUntil_ ? notice_ : none;
}

// Captures are dropped again because controls may have been hidden since beginFrame. The list is
// built even without a renderer, so drawList() stays current.
void UiSystem::render() {
    dropLostCaptures();
    layout();
    auto* r = engine_.services().get<Renderer2D>();
    if (!r) return;
    if (notice().empty()) {
        r->submit(list_);
        return;
    }
    // The notice goes into a copy, which keeps list_, and so drawList(), to the canvases and the
    // focus ring.
    DrawList2D withNotice = list_;
    const Rect2 band{screenWidth_ * 0.1f, 12 * unit_, screenWidth_ * 0.8f, 44 * unit_};
    Draw2D back;
    back.rect = band;
    back.color = {0.08f, 0.08f, 0.1f, 0.85f};
    back.cornerRadius = 10 * unit_;
    withNotice.push_back(back);
    Draw2D line;
    line.kind = Draw2D::Kind::Text;
    line.rect = band;
    line.text = notice_;
    // The band is 44 reference pixels high and 80 percent of the screen wide; long notices are
    // fitted to it from a starting size of 22, multiplied by the player's text size.
    line.fontPx = fitFontPx(*r, notice_, 22 * unit_ * textScale_, true, band.w, band.h);
    line.bold = true;
    line.color = {1.0f, 0.85f, 0.4f, 1};
    withNotice.push_back(std::move(line));
    r->submit(withNotice);
}

void UiSystem::onSceneUnloaded() {
    // The scene's controls are gone; persistent ones that were held let go.
    dropLostCaptures();
}

}  // namespace engine
