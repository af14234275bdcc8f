#pragma once
// The accessibility card, opened from the options screen: the options that make the game easier to
// read, hear and play. Each row is a stored key; its minus and plus buttons (or its one switch) step it,
// and the change takes effect at once. A row is added with a line in the row table (Accessibility.cpp)
// and one in the card's generator; whoever reads the key reads it when it needs it.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/reflection.h"

class AccessibilityScreen;
struct GameplayScene;
class PlayerOptions;

class Accessibility {
public:
    Accessibility(GameplayScene& scene, PlayerOptions& options) : scene_(scene), options_(options) {}
    static void describe(engine::TypeInfo<Accessibility>& t);

    engine::Ref<AccessibilityScreen> _accessibility;  // the card

    void start();
    // Closes the card back to the options screen; false when the back key is someone else's.
    bool backKey();

    void OpenAccessibility();
    void CloseAccessibility();
    // The row's option one step down or up; a switch goes round from its last value to its first.
    void AccessibilityLess(int row);
    void AccessibilityMore(int row);

    // Every value the row with that stored key can take, and every text it reads, lowest first.
    static std::vector<int> values(const std::string& key);
    static std::vector<std::string> valueTexts(const std::string& key);

private:
    AccessibilityScreen* screen() const;
    void step(int row, int direction);
    void showValues();

    GameplayScene& scene_;
    PlayerOptions& options_;
};

// Draws every text at the stored text size; called as each scene starts, so even the first screen
// shows it.
void applyTextSize();
