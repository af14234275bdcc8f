#pragma once
// A check on JSON text before it is parsed: the parser and everything that walks its result recurse
// once per level, so a document of a hundred thousand nested brackets would overflow the stack.
#include <cstddef>
#include <string_view>

namespace engine {

// True when arrays and objects nest deeper than maxDepth anywhere in the text (brackets inside
// strings do not count).
inline bool jsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace engine
