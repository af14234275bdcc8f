#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/flow/Accessibility.h"
#include "game/flow/AccessibilityScreen.h"
#include "game/flow/BindingsScreen.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/garage_rules.h"
#include "platform/core/asset_reader.h"
#include "platform/input/bindings.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"
#include "platform/ui/key_names.h"
#include "platform/ui/localisation.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_system.h"
#include "screen_walker.h"

using namespace engine;

namespace {

// Walks every screen and state at every shape and looks at each label shown there in every
// language: the text the walk left in it, and the other texts the game writes into it.
struct EveryScreen : game_test::ScreenWalker {
    std::vector<Catalogue> catalogues;  // by language; English has none

    void SetUp() override {
        ScreenWalker::SetUp();
        catalogues.resize(languages().size());
        for (size_t i = 1; i < languages().size(); ++i) {
            auto po = readAsset(assetPath(fmt::format("lang/{}.po", languages()[i].code)));
            ASSERT_TRUE(po);
            catalogues[i] = *Catalogue::parsePo(*po, nullptr);
        }
    }

    // Texts the game writes into a label beside the one the walk meets there: each option's other
    // values, every garage offer, every key and button a bindings row can show.
    std::map<const UiText*, std::vector<Message>> otherTexts() const {
        std::map<const UiText*, std::vector<Message>> out;
        auto add = [&](const UiText* label, const std::vector<std::string>& texts) {
            if (label)
                for (const std::string& t : texts) out[label].push_back(Message::text(t));
        };
        auto of = [](const Ref<AnimatedLabel>& l) { return l ? l->gameObject().getComponent<UiText>() : nullptr; };
        OptionsScreen* o = ch()->options()._options.get();
        for (const Ref<UiText>* onOff : {&o->SoundValue, &o->InvertPitchValue, &o->AutoAccelerateValue, &o->FrameRateValue})
            add(onOff->get(), {"ON", "OFF"});
        for (const Ref<UiText>* percent : {&o->MusicValue, &o->EffectsValue, &o->SteeringValue, &o->ControlsSizeValue,
                                           &o->ControlsOpacityValue})
            add(percent->get(), {"100%", "60%"});
        add(o->QualityValue.get(), {"LOW", "MEDIUM", "HIGH"});
        add(o->ControlStyleValue.get(), {"BUTTONS", "STICK"});
        std::vector<std::string> names;
        for (const LanguageInfo& l : languages()) names.push_back(l.name);
        add(o->LanguageValue.get(), names);
        const AccessibilityScreen* a = ch()->accessibility()._accessibility.get();
        for (size_t i = 0; i < a->Keys.size() && i < a->Values.size(); ++i)
            add(a->Values[i].get(), Accessibility::valueTexts(a->Keys[i]));
        add(of(ch()->missions().Mission_des_text), ch()->missions().Mission_description_string);
        add(ch()->truck().WingNameText.get(), ch()->wingNames());
        add(of(ch()->garage().PriceTxt), {garage::priceText(5), garage::videosText(5), "Player selected.Hit play button",
                                          "hit select button"});
        BindingsScreen* b = ch()->bindings()._bindings.get();
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            const Key key = static_cast<Key>(k);
            for (const Ref<UiText>& cell : isPadKey(key) ? b->Pads : b->Keys)
                if (isPadKey(key) || isBindableKey(key)) out[cell.get()].push_back(keyMessage(key));
        }
        for (UiText* hint : {ch()->scene()._tutorial->Hint.get(), ch()->missions().InstructionHint.get()})
            add(hint, {"Tap here to go on", "Press ENTER or START to go on"});
        return out;
    }

    void useLanguage(size_t language) {
        game->system<UiSystem>()->localisation().useCatalogue(static_cast<int>(language), catalogues[language]);
    }

    // Calls `check` with each label on the screen in each of its texts, in every language: the
    // labels shown there, and with `hidden` also those hidden (in their place as they would show).
    void eachText(bool hidden, const std::function<void(size_t language, const UiSystem::TextBox&)>& check) {
        auto* ui = game->system<UiSystem>();
        const auto others = otherTexts();
        const auto boxes = ui->allTextBoxes();
        for (size_t language = 0; language < languages().size(); ++language) {
            useLanguage(language);
            for (const UiSystem::TextBox& box : boxes) {
                UiText& label = *box.text;
                if (!hidden && !label.gameObject().activeInHierarchy()) continue;
                const Message walked = label.message();
                std::vector<Message> states{walked};
                if (auto it = others.find(&label); it != others.end())
                    states.insert(states.end(), it->second.begin(), it->second.end());
                for (const Message& state : states) {
                    label.setMessage(state);
                    check(language, box);
                }
                label.setMessage(walked);
            }
        }
        useLanguage(0);
    }

    static std::string report(const std::vector<std::string>& failures) {
        std::string all;
        for (const std::string& f : failures) all += f + "\n";
        return all;
    }
};

// Every label of every screen and state (shown there or hidden), with every text the game writes into
// it, in every language,
// at the smallest and the largest text size and at a phone's, a tablet's and a tall phone's shape,
// fits its box at the size the fit shrinks it to.
TEST_F(EveryScreen, EveryTextFitsItsBoxInEveryLanguageAndShape) {
    std::vector<std::string> failures;
    std::set<std::string> checked;  // each text in each box once, whichever screen shows it again
    walk([&](const game_test::ScreenView& v) {
        auto* ui = game->system<UiSystem>();  // the walk starts the game afresh at each shape
        auto* renderer = game->services().get<Renderer2D>();
        ASSERT_TRUE(renderer);
        eachText(true, [&](size_t language, const UiSystem::TextBox& box) {
            UiText& label = *box.text;
            const std::string& shown = ui->shownText(label);
            const std::string path = pathOf(label.gameObject());
            if (!checked.insert(fmt::format("{}|{}|{}|{}x{}", language, path, shown, box.rect.w, box.rect.h)).second)
                return;
            const float px = fitFontPx(*renderer, shown, box.px, label.bold, box.rect.w, box.rect.h);
            if (!textFits(*renderer, shown, px, label.bold, box.rect.w, box.rect.h))
                failures.push_back(fmt::format("{} {} {}: \"{}\" (key \"{}\") does not fit {} ({:.0f}x{:.0f} px)",
                                               languages()[language].code,
                                               label.gameObject().activeInHierarchy() ? "on" : "hidden on", v.screen,
                                               shown, label.text(), path, box.rect.w, box.rect.h));
        });
    });
    EXPECT_GT(checked.size(), 5000u);
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not fit:\n" << report(failures);
}

// No label anywhere shows English in another language: every text the game shows or puts together
// has its entry in every catalogue (a text built by joining strings in code would have none).
TEST_F(EveryScreen, EveryShownTextIsInEveryCatalogue) {
    std::map<std::string, std::string> failures;  // each text in each label once, on the first screen showing it
    walk([&](const game_test::ScreenView& v) {
        auto* ui = game->system<UiSystem>();
        eachText(false, [&](size_t language, const UiSystem::TextBox& box) {
            const std::string path = pathOf(box.text->gameObject());
            for (const std::string& english : ui->localisation().missing(box.text->message()))
                failures.try_emplace(fmt::format("{}: \"{}\" in {}", languages()[language].code, english, path),
                                     v.screen);
        });
    });
    std::vector<std::string> lines;
    for (const auto& [what, screen] : failures) lines.push_back(what + " on " + screen);
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts show in English:\n" << report(lines);
}

}  // namespace
