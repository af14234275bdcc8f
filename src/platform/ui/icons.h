#pragma once
// Simple-shape icons drawn in code (no picture files): a white shape on a clear ground, tinted
// when drawn. Names: "speaker", "speakerOff", "back", "left", "right", "up", "down", "gear", "camera",
// "pause", "play", "home", "lock", "coin", "star", "close", "check", "video", "refresh", "flame",
// "person", "flag", "warning", "bell", "siren", "fuel".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/image.h"
#include "platform/core/reflection.h"

namespace engine {

// The icon as a size x size picture; none for an unknown name.
ImagePtr drawIcon(std::string_view name, int size);
// The same icon as its coverage alone, a byte a pixel (an icon is white, its shape in the alpha), and
// the picture made from it: drawIcon's, with a quarter of the memory kept until it is shown.
std::vector<uint8_t> drawIconCoverage(std::string_view name, int size);
ImagePtr iconImage(const std::vector<uint8_t>& coverage, int size);
const std::vector<std::string>& iconNames();

// An icon fitted (square, centred) into its object's rectangle. Scene fields: "icon", "color",
// "raycastTarget" (off by default: an icon on a button leaves the press to the button anyway).
class UiIcon : public Component {
public:
    std::string icon;
    Color color;
    bool raycastTarget = false;

    static void describe(TypeInfo<UiIcon>& t);
    void start() override;
};

}  // namespace engine
