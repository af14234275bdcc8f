/*
 * Turns keys into messages and chains messages into one.
 */
#include "platform/ui/key_names.h"

#include "platform/input/bindings.h"

namespace engine {

Message keyMessage(Key key) {
    // Both ranges include their ends and rely on the order of the Key enum.
    const bool word = (key >= Key::Space && key <= Key::Right) || (key >= Key::PadUp && key <= Key::PadRight);
    return word ? Message::text(keyLabel(key)) : Message::name(keyLabel(key));
}

Message joined(std::vector<Message> pieces, const char* pattern) {
    if (pieces.empty()) return Message::name("");
    Message out = pieces.back();
    // Built from the end: R, LB, X first makes "LB or X", then puts R before it. A single piece
    // skips the pattern.
    for (size_t i = pieces.size() - 1; i-- > 0;) out = Message::of(pattern, {pieces[i], out});
    return out;
}

}  // namespace engine
