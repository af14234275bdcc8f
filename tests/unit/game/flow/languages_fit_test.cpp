#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "game/flow/AccessibilityScreen.h"
#include "game/flow/BindingsScreen.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/Tutorial.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/application.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"
#include "platform/ui/localisation.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_system.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct EveryScreen : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }

    // The labels the game writes into, each with every English text it writes there.
    std::map<UiText*, std::vector<std::string>> writtenTexts() const {
        std::map<UiText*, std::vector<std::string>> out;
        auto add = [&](UiText* label, std::vector<std::string> texts) {
            if (label) out[label] = std::move(texts);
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
        add(ch()->missions().MissionEndStatus.get(), {"Mission Complete"});
        add(ch()->truck().WingNameText.get(), ch()->wingNames());
        add(of(ch()->garage().PriceTxt), {"Collect 1000coins to unlock or buy", "Watch 50 videos to unlock this truck",
                                 "Player selected.Hit play button", "hit select button"});
        add(of(ch()->scene()._tutorial->text),
            {"Press to speed up the truck.", "Press to speed down the truck.", "Press left, right to steer the truck.",
             "Push the stick left, right to steer the truck.", "Press to fly the truck.", "Press to change to robot.",
             "Press to reset the truck.", "Press to change the truck."});
        for (UiText* hint : {ch()->scene()._tutorial->Hint.get(), ch()->missions().InstructionHint.get()})
            add(hint, {"Tap here to go on", "Press ENTER or START to go on"});
        add(ch()->bindings()._bindings->Message.get(),
            {"Choose a key or a button to change it", "Escape is always the back key", "Nothing changed",
             "That is no gamepad button: press one, or Escape", "Press a keyboard key, or Escape",
             "Every key and button is back to the default"});
        add(ch()->feedback().SpeedText.get(), {"188 km/h"});
        add(ch()->feedback().AltitudeText.get(), {"ALT 120 m"});
        return out;
    }
};

// Every label of every screen and panel, shown or hidden, with every text the game writes into it,
// in every language, at every text size and at a phone's, a tablet's and a tall phone's shape, fits
// its box at the size the fit shrinks it to.
TEST_F(EveryScreen, EveryTextFitsItsBoxInEveryLanguageAndShape) {
    auto* host = game->services().get<ApplicationHost>();
    auto* ui = game->system<UiSystem>();
    auto* renderer = game->services().get<Renderer2D>();
    ASSERT_TRUE(host && ui && renderer);
    const auto written = writtenTexts();
    ASSERT_GT(written.size(), 15u);
    std::vector<std::string> failures;
    size_t checked = 0;
    struct Shape {
        int width, height;
        const char* shape;
    };
    const Shape shapes[] = {{1280, 720, "16:9"}, {960, 720, "4:3"}, {1600, 720, "20:9"}};
    std::vector<std::pair<int, const Shape*>> sizesAndShapes;
    for (int percent : Accessibility::values(StoredKeys::UiScale.name()))
        for (const auto& shape : shapes) sizesAndShapes.emplace_back(percent, &shape);
    ASSERT_GT(sizesAndShapes.size(), std::size(shapes));
    for (const auto& [percent, shape] : sizesAndShapes) {
        const auto& s = *shape;
        ui->setTextScale(static_cast<float>(percent) / 100.0f);
        host->screenWidth = s.width;
        host->screenHeight = s.height;
        for (size_t language = 0; language < languages().size(); ++language) {
            ASSERT_TRUE(ui->localisation().setLanguage(static_cast<int>(language)));
            for (const UiSystem::TextBox& box : ui->allTextBoxes()) {
                UiText& label = *box.text;
                const std::string english = label.text();
                std::vector<std::string> states{english};
                if (auto it = written.find(&label); it != written.end())
                    states.insert(states.end(), it->second.begin(), it->second.end());
                for (const std::string& state : states) {
                    label.setText(state);
                    const std::string& shown = ui->shownText(label);
                    float px = fitFontPx(*renderer, shown, box.px, label.bold, box.rect.w, box.rect.h);
                    ++checked;
                    if (!textFits(*renderer, shown, px, label.bold, box.rect.w, box.rect.h))
                        failures.push_back(fmt::format("{} at {}, text size {}%: \"{}\" (key \"{}\") does not fit {} ({:.0f}x{:.0f} px)",
                                                       languages()[language].code, s.shape, percent, shown, state,
                                                       label.gameObject().path(), box.rect.w, box.rect.h));
                }
                label.setText(english);
            }
        }
    }
    EXPECT_GT(checked, 1000u);
    std::string all;
    for (const std::string& f : failures) all += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not fit:\n" << all;
}

}  // namespace
