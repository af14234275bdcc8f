#pragma once
// The languages a player reads the game in. Every label keeps its English text (the key, as in
// gettext: the English is the source) and is drawn in the current language, looked up in that
// language's catalogue, assets/lang/<code>.po. A text with numbers in it is also looked up with each
// run of digits as {0}, {1}...: "Reward: {0} coins" serves every reward, and a language writes its
// own number and percent forms. A text with no entry is drawn in English, logged once.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LanguageInfo {
    const char* code;  // the catalogue's file name: "de", "pt-BR"
    const char* name;  // in its own language, as the options screen shows it
    const char* thousands;  // between groups of three digits in numbers of five digits or more
};

// English first, then the translations in the order the options screen steps through them.
const std::vector<LanguageInfo>& languages();

// One language's texts, from a gettext PO file: msgid (the English) to msgstr. Entries with an
// empty msgstr are left out, as gettext does.
class Catalogue {
public:
    // Nullopt and a message naming the line on a malformed file.
    static std::optional<Catalogue> parsePo(std::string_view text, std::string* error);
    const std::string* find(const std::string& english) const;
    const std::map<std::string, std::string>& entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

// A text the game puts together as it runs: "{0} is now {1}" filled with an action's name and a
// key's. The pattern is looked up like any text and so is each piece, so a language orders the
// pieces its own way and names keys its own way ("LEERTASTE"); a name piece ("W", "LB") reads the
// same in every language. Pieces may be messages in turn ("{0} or {1}").
class Message {
public:
    static Message text(std::string english) { return Message(std::move(english), true, {}); }
    static Message name(std::string same) { return Message(std::move(same), false, {}); }
    static Message of(std::string pattern, std::vector<Message> pieces) {
        return Message(std::move(pattern), true, std::move(pieces));
    }
    // As it reads in English.
    std::string english() const;

private:
    friend class Localisation;
    Message(std::string text, bool lookedUp, std::vector<Message> pieces)
        : text_(std::move(text)), lookedUp_(lookedUp), pieces_(std::move(pieces)) {}
    std::string text_;
    bool lookedUp_;
    std::vector<Message> pieces_;
};

// The form with each {n} replaced by values[n]; a placeholder with no value stays as it is.
std::string fillPlaceholders(const std::string& form, const std::vector<std::string>& values);

// Replaces each run of digits by {0}, {1}... and collects the runs; "" when there is none.
std::string numberPattern(std::string_view text, std::vector<std::string>* numbers);

// The first language that one of the preferred locales ("pt_BR", "de-AT", "fr") names: a full
// match of language and region first, then the language alone (a Portuguese locale of any region
// reads Brazilian Portuguese). 0, English, when none does.
int pickLanguage(const std::vector<std::string>& preferredLocales);

// The engine's service: the current language and its catalogue.
class Localisation {
public:
    // Loads and switches to languages()[index]; English (0) needs no file. A catalogue that cannot be
    // read leaves the game in English with a log line. Returns whether the language is now current.
    bool setLanguage(int index);
    int language() const { return language_; }
    // Counts switches, so that a label can tell its drawn text is out of date.
    uint32_t generation() const { return generation_; }
    // The text as the player reads it in the current language.
    std::string translate(const std::string& english);
    std::string translate(const Message& message);
    // The English texts of the message that the current language has no entry for (texts without
    // letters and language names need none).
    std::vector<std::string> missing(const Message& message) const;
    // Installs a catalogue read elsewhere (tests), as language `index`.
    void useCatalogue(int index, Catalogue catalogue);

private:
    // The catalogue's text for the English, numbers filled in; nullopt when there is none.
    std::optional<std::string> lookup(const std::string& english) const;
    bool needsNoLookup(const std::string& english) const;

    int language_ = 0;
    uint32_t generation_ = 0;
    std::optional<Catalogue> catalogue_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
