/*
 * Turns English texts into the chosen language, with the English text itself as the lookup key.
 * Choosing a language reads its PO file, parses it whole and only then swaps it in, raising a
 * generation number so that texts worked out earlier can be told from current ones. A translation
 * tries the exact text, then the text with its numbers taken out, and falls back to English.
 * Messages built from pieces are translated piece by piece and then filled into their translated
 * pattern.
 */
#include "platform/ui/localisation.h"

#include <fmt/format.h>

#include <cctype>

#include "platform/core/asset_reader.h"
#include "platform/core/log.h"

namespace engine {

// Positions in this list are the language indices used by pickLanguage and setLanguage. English
// must stay first, because index 0 means no catalogue.
const std::vector<LanguageInfo>& languages() {
    // Numbers group with a no-break space where the language writes a space, so they never wrap.
    static const std::vector<LanguageInfo> list = {
        {"en", "English", ","},          {"de", "Deutsch", "."},          {"fr", "Français", "\u00A0"},
        {"es", "Español", "."},          {"pt-BR", "Português (BR)", "."}, {"it", "Italiano", "."},
        {"pl", "Polski", "\u00A0"},      {"tr", "Türkçe", "."},           {"ru", "Русский", "\u00A0"},
    };
    return list;
}

namespace {

// A quoted PO string: its text without the quotes, escapes undone; nullopt if it is not one.
std::optional<std::string> unquote(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        // A bare quote inside the string means it closed too early, so the whole string is
        // refused.
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Refuses a backslash just before the closing quote, which would otherwise be taken as the
        // escaped character.
        if (++i + 1 >= s.size()) return std::nullopt;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c)) return true;
    return false;
}

std::string grouped(const std::string& digits, const char* separator) {
    // Four digits or fewer stay whole, as do numbers with a leading zero, which may be codes or
    // clock parts. With ".", 1234 stays 1234 while 12345 becomes 12.345.
    if (digits.size() < 5 || digits[0] == '0') return digits;
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Underscores become hyphens too, so "pt_BR" and "pt-BR" both compare as "pt-br".
std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : s)
        if (c == '_') c = '-';
    return s;
}

}  // namespace

std::optional<Catalogue> Catalogue::parsePo(std::string_view text, std::string* error) {
    Catalogue c;
    enum class Part { None, Context, Id, Str } part = Part::None;
    std::string id, str;
    bool haveEntry = false;
    auto finish = [&] {
        // Entries with an empty msgid, such as a PO header, or an empty msgstr are dropped, so an
        // untranslated text falls back to English. A repeated msgid keeps its last translation.
        if (haveEntry && !id.empty() && !str.empty()) c.entries_[id] = str;
        id.clear();
        str.clear();
        haveEntry = false;
        part = Part::None;
    };
    int lineNo = 0;
    size_t start = 0;
    // The test allows start to equal the size, so an empty last line is read too; after a last
    // line without a newline, start is one past the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        // One bad line rejects the whole file; entries read before it are not returned.
        auto bad = [&](const char* what) {
            if (error) *error = fmt::format("line {}: {}", lineNo, what);
            return std::nullopt;
        };
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest;
        Part next;
        if (line.starts_with("msgctxt ")) {
            next = Part::Context, rest = line.substr(8);
        } else if (line.starts_with("msgid ")) {
            next = Part::Id, rest = line.substr(6);
        } else if (line.starts_with("msgstr ")) {
            next = Part::Str, rest = line.substr(7);
        } else if (line.front() == '"') {
            auto more = unquote(line);
            if (!more) return bad("a string that is not closed");
            // Long strings may go on over several quoted lines. Those that continue a msgctxt are
            // accepted and dropped, as contexts play no part in the lookup.
            if (part == Part::Id) id += *more;
            else if (part == Part::Str) str += *more;
            else if (part == Part::None) return bad("a string outside an entry");
            continue;
        } else {
            // Plural entries end up here, since "msgid_plural" and "msgstr[0]" match none of the
            // keywords above.
            return bad("a line that is neither a comment, a keyword nor a string");
        }
        auto value = unquote(trimmed(rest));
        if (!value) return bad("a string that is not closed");
        // A msgctxt opens a new entry, and so does a msgid unless a msgctxt has just opened one.
        if (next == Part::Context || (next == Part::Id && part != Part::Context)) finish();
        if (next == Part::Str && part != Part::Id) return bad("msgstr without a msgid");
        part = next;
        if (next == Part::Id) id = *value, haveEntry = true;
        if (next == Part::Str) str = *value;
    }
    // No keyword follows the last entry, so it must be stored here.
    finish();
    return c;
}

// The pointer aims into this catalogue and must not be kept past a change of language.
const std::string* Catalogue::find(const std::string& english) const {
    auto it = entries_.find(english);
    return it == entries_.end() ? nullptr : &it->second;
}

// Each run of digits becomes a numbered placeholder: "Level 12 of 30" gives "Level {0} of {1}" and
// the numbers 12 and 30. The list should come in empty, as its size supplies the index; without a
// list every run becomes {0}. A text with no digits returns an empty string.
std::string numberPattern(std::string_view text, std::vector<std::string>* numbers) {
    std::string out;
    bool any = false;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        out += fmt::format("{{{}}}", numbers ? numbers->size() : 0);
        if (numbers) numbers->emplace_back(text.substr(i, j - i));
        any = true;
        i = j;
    }
    return any ? out : std::string();
}

// Each locale is tried in full and then by its base before the next is looked at, so an earlier
// wish wins even on a loose match: "pt-PT" finds "pt-BR" through "pt". English is the answer when
// nothing fits.
int pickLanguage(const std::vector<std::string>& preferredLocales) {
    const auto& list = languages();
    for (const std::string& raw : preferredLocales) {
        std::string locale = lowered(raw);
        std::string base = locale.substr(0, locale.find('-'));
        for (size_t i = 0; i < list.size(); ++i)
            if (lowered(list[i].code) == locale) return static_cast<int>(i);
        for (size_t i = 0; i < list.size(); ++i) {
            std::string code = lowered(list[i].code);
            if (code.substr(0, code.find('-')) == base) return static_cast<int>(i);
        }
    }
    return 0;
}

bool Localisation::setLanguage(int index) {
    // An index outside the list means English and counts as success.
    if (index < 0 || index >= static_cast<int>(languages().size())) index = 0;
    if (index == language_) return true;
    if (index == 0) {
        useCatalogue(0, Catalogue{});
        return true;
    }
    const char* code = languages()[index].code;
    std::string path = fmt::format("lang/{}.po", code);
    auto text = readAsset(assetPath(path));
    std::string error;
    std::optional<Catalogue> catalogue = text ? Catalogue::parsePo(*text, &error) : std::nullopt;
    if (!catalogue) {
        Log::warning(fmt::format("Localisation: the '{}' texts could not be read ({}); the game stays in English",
                                 code, text ? path + ", " + error : path + " is missing"));
        // Nothing has been changed at this point, so the language, catalogue and generation in use
        // stay as they were.
        return false;
    }
    useCatalogue(index, std::move(*catalogue));
    Log::info(fmt::format("Localisation: language set to '{}'", code));
    return true;
}

void Localisation::useCatalogue(int index, Catalogue catalogue) {
    language_ = index;
    catalogue_ = index == 0 ? std::nullopt : std::optional<Catalogue>(std::move(catalogue));
    ++generation_;
}

bool Localisation::needsNoLookup(const std::string& english) const {
    if (!catalogue_ || english.empty()) return true;
    for (const LanguageInfo& l : languages())  // each language's name reads in that language
        if (english == l.name) return true;
    return false;
}

// Reads catalogue_ without a test, so callers must first have had false from needsNoLookup.
std::optional<std::string> Localisation::lookup(const std::string& english) const {
    // The exact text goes first, so a translation written for one particular number beats the
    // general pattern.
    if (const std::string* found = catalogue_->find(english)) return *found;
    std::vector<std::string> numbers;
    std::string pattern = numberPattern(english, &numbers);
    const std::string* found = pattern.empty() ? nullptr : catalogue_->find(pattern);
    if (!found) return std::nullopt;
    // Numbers are grouped for the language before they go in: in German, 12500 fills {0} as
    // 12.500.
    for (std::string& n : numbers) n = grouped(n, languages()[language_].thousands);
    return fillPlaceholders(*found, numbers);
}

std::string Localisation::translate(const std::string& english) {
    if (needsNoLookup(english)) return english;
    if (auto found = lookup(english)) return *found;
    const char* code = languages()[language_].code;
    // Each text is logged once per language, because insert reports true only the first time.
    // Texts without letters are left out, as there is nothing in them to translate.
    if (hasLetters(english) && reportedMissing_.insert(std::string(code) + '\n' + english).second)
        Log::info(fmt::format("Localisation: no '{}' text for \"{}\"; it shows in English",
                              code, english));
    return english;
}

std::string Localisation::translate(const Message& message) {
    // The pattern is looked up with its placeholders still in it, so a language can put the pieces
    // in another order. A name keeps its own text, yet its pieces are still translated.
    const std::string form = message.lookedUp_ ? translate(message.text_) : message.text_;
    if (message.pieces_.empty()) return form;
    std::vector<std::string> pieces;
    for (const Message& piece : message.pieces_) pieces.push_back(translate(piece));
    return fillPlaceholders(form, pieces);
}

// Applies the tests translate uses but neither logs nor marks a text as reported. A text used in
// several pieces is listed once for each.
std::vector<std::string> Localisation::missing(const Message& message) const {
    std::vector<std::string> out;
    const std::string& english = message.text_;
    if (message.lookedUp_ && !needsNoLookup(english) && hasLetters(english) && !lookup(english))
        out.push_back(english);
    for (const Message& piece : message.pieces_)
        for (std::string& m : missing(piece)) out.push_back(std::move(m));
    return out;
}

std::string Message::english() const {
    // Without pieces the text is returned untouched, so braces in it stay as written.
    if (pieces_.empty()) return text_;
    std::vector<std::string> pieces;
    for (const Message& piece : pieces_) pieces.push_back(piece.english());
    return fillPlaceholders(text_, pieces);
}

std::string fillPlaceholders(const std::string& form, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < form.size(); ++i) {
        size_t close = form[i] == '{' ? form.find('}', i) : std::string::npos;
        size_t digits = close == std::string::npos ? 0 : close - i - 1;
        // Only one or two digits between braces count, which also keeps stoul from overflowing.
        // Anything else, or a number with no value, is copied as it stands: "{0} of {3}" with the
        // single value 5 gives "5 of {3}".
        if (digits > 0 && digits < 3 &&
            form.find_first_not_of("0123456789", i + 1) == close) {
            size_t n = std::stoul(form.substr(i + 1, digits));
            if (n < values.size()) {
                out += values[n];
                // Moves past the placeholder in the form; the inserted value is never scanned, so
                // braces inside it are not filled.
                i = close;
                continue;
            }
        }
        out += form[i];
    }
    return out;
}

}  // namespace engine
