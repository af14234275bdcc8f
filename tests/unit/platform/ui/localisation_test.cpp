/*
 * Checks the path of a translated text: PO source is parsed into a Catalogue, the catalogue is
 * given to a Localisation along with a language index, and translate then looks up plain texts,
 * texts with numbers and composed messages in it. The first tests use small catalogues written in
 * place, so each rule shows in a few lines. The tests on shipped files read the real catalogues
 * and hold them against the template, the fonts and the key names. Language 0 is English and has
 * no catalogue, so loops over the catalogues start at 1.
 */
#include <gtest/gtest.h>
#include <fmt/format.h>
#include <stb_truetype.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/asset_reader.h"
#include "platform/core/log.h"
#include "platform/input/bindings.h"
#include "platform/ui/graphics.h"
#include "platform/ui/key_names.h"
#include "platform/ui/localisation.h"

using namespace engine;

namespace {

// A parse failure is recorded with the parser's message and an empty catalogue is returned, so the
// calling test goes on to its own checks instead of reading an empty optional.
Catalogue parsed(const std::string& text) {
    std::string error;
    auto c = Catalogue::parsePo(text, &error);
    EXPECT_TRUE(c) << error;
    return c ? *c : Catalogue{};
}

// Tests name a language by its code, while useCatalogue takes its place in languages(). The result
// is -1 for a code not in the list.
int indexOf(const std::string& code) {
    for (size_t i = 0; i < languages().size(); ++i)
        if (code == languages()[i].code) return static_cast<int>(i);
    return -1;
}

// A set ignores order and repeats, so a translation may move its placeholders: "From {0} to {1}"
// and "{1} ab {0}" both give {0} and {1}.
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> out;
    std::regex brace(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), brace); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST(Localisation, PoFilesReadAsGettextWritesThem) {
    // An empty msgid is the header only when no text follows it. The third entry also opens with
    // one, but its next two lines join into the id "Two lines".
    Catalogue c = parsed(
        "# translator's note\n"
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "#: scenes/gameplay.json\nmsgid \"PLAY\"\nmsgstr \"SPIELEN\"\n\n"
        "msgid \"\"\n\"Two \"\n\"lines\"\nmsgstr \"Zwei\\n\\\"Zeilen\\\"\"\n\n"
        "msgctxt \"menu\"\nmsgid \"BACK\"\nmsgstr \"ZURÜCK\"\n\n"
        "msgid \"Untranslated\"\nmsgstr \"\"\n");
    EXPECT_EQ(*c.find("PLAY"), "SPIELEN");
    EXPECT_EQ(*c.find("Two lines"), "Zwei\n\"Zeilen\"");
    // The entry's context takes no part in the lookup: the msgid alone finds it.
    EXPECT_EQ(*c.find("BACK"), "ZURÜCK");
    EXPECT_EQ(c.find("Untranslated"), nullptr);  // an empty msgstr is no translation
    EXPECT_EQ(c.find(""), nullptr);              // nor is the header
}

TEST(Localisation, MalformedPoFilesNameTheLine) {
    // In order: a string left open, a second msgstr for one msgid, a string with no keyword, an
    // unknown keyword and an unknown escape. Lines count from 1, and the error must name the one
    // at fault.
    const std::pair<const char*, const char*> cases[] = {
        {"msgid \"PLAY\"\nmsgstr \"SPIELEN\n", "line 2"},
        {"msgid \"A\"\nmsgstr \"B\"\nmsgstr \"C\"\n", "line 3"},
        {"\"loose\"\n", "line 1"},
        {"msgid \"A\"\nnonsense\n", "line 2"},
        {"msgid \"A\"\nmsgstr \"bad \\q escape\"\n", "line 2"},
    };
    for (auto [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(Catalogue::parsePo(text, &error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << " -> " << error;
    }
}

TEST(Localisation, NumbersFillTheLanguagesOwnForms) {
    Localisation l;
    // The numbers in an English text are matched to the placeholders of a msgid, then written into
    // its msgstr. "From 3 to 12" gives {0} = 3 and {1} = 12, so "{1} ab {0}" reads "12 ab 3".
    l.useCatalogue(indexOf("de"), parsed("msgid \"{0}%\"\nmsgstr \"{0} %\"\n"
                                         "msgid \"Reward: {0} coins\"\nmsgstr \"Belohnung: {0} Münzen\"\n"
                                         "msgid \"{0}:{1}\"\nmsgstr \"{0}:{1}\"\n"
                                         "msgid \"From {0} to {1}\"\nmsgstr \"{1} ab {0}\"\n"
                                         "msgid \"2× COINS\"\nmsgstr \"2× MÜNZEN\"\n"));
    const std::pair<const char*, const char*> cases[] = {
        {"80%", "80 %"},
        {"Reward: 30 coins", "Belohnung: 30 Münzen"},
        {"Reward: 125000 coins", "Belohnung: 125.000 Münzen"},  // five digits and up are grouped
        {"Reward: 1250 coins", "Belohnung: 1250 Münzen"},
        {"1:05", "1:05"},  // a time's seconds keep their zero
        {"From 3 to 12", "12 ab 3"},
        {"2× COINS", "2× MÜNZEN"},  // an exact entry comes before the pattern
    };
    for (auto [english, shown] : cases) EXPECT_EQ(l.translate(english), shown) << english;

    // A second call switches the same object to another language. French groups digits with a
    // no-break space, where German uses a point.
    l.useCatalogue(indexOf("fr"), parsed("msgid \"{0} m\"\nmsgstr \"{0} m\"\n"));
    EXPECT_EQ(l.translate("12500 m"), "12\u00A0500 m");
}

TEST(Localisation, MissingTextsShowInEnglishWithOneLogLine) {
    Log::setEcho(false);
    // The log is shared by the whole process, so lines left by earlier tests would spoil the count
    // below.
    Log::clear();
    Localisation l;
    EXPECT_EQ(l.translate("PLAY"), "PLAY");  // English needs no catalogue
    l.useCatalogue(indexOf("pl"), parsed("msgid \"PLAY\"\nmsgstr \"GRAJ\"\n"));
    EXPECT_EQ(l.translate("PLAY"), "GRAJ");
    // Three lookups of one missing text must leave a single line in the log, since a label may ask
    // for its text again and again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.translate("NEW THING"), "NEW THING");
    // Numbers, signs, times and a language's own name need no translation. They come back
    // unchanged and unreported, or the count below would be more than 1.
    for (const char* unworded : {"250", "<", "0:00", "Deutsch"}) EXPECT_EQ(l.translate(unworded), unworded);
    int lines = 0;
    for (const std::string& line : Log::lines()) lines += line.find("Localisation: no") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::contains("no 'pl' text for \"NEW THING\""));

    // The generation changes with the language, which lets a holder of translated text notice that
    // it is out of date.
    uint32_t before = l.generation();
    l.setLanguage(0);
    EXPECT_NE(l.generation(), before);
    EXPECT_EQ(l.translate("PLAY"), "PLAY");
}

// A message put together from pieces reads in English as the game wrote it, and in another language
// from that language's pattern and pieces: its order, its key names; names of letter keys and
// buttons stay as they are, and a piece with no entry shows in English and is reported.
TEST(Localisation, MessagesTranslateTheirPatternAndEachPiece) {
    Log::setEcho(false);
    Localisation l;
    l.useCatalogue(indexOf("pl"), parsed("msgid \"{0} is now {1}\"\nmsgstr \"„{0}” jest teraz pod {1}\"\n"
                                         "msgid \"Press {0} to get out\"\nmsgstr \"Naciśnij {0}, by wysiąść\"\n"
                                         "msgid \"{0} or {1}\"\nmsgstr \"{0} lub {1}\"\n"
                                         "msgid \"Accelerate\"\nmsgstr \"Gaz\"\n"
                                         "msgid \"SPACE\"\nmsgstr \"SPACJA\"\n"
                                         "msgid \"D-PAD UP\"\nmsgstr \"KRZYŻAK GÓRA\"\n"));
    // Each case gives a message, its English, its Polish and the entries it lacks, with the
    // pattern listed before its pieces. In "Press {0} to get out" the joined keys use the pattern
    // "{0} or {1}" twice for three names, so both joins turn into "lub". "{0} / {1}" has no words
    // and isn't reported, nor is the letter key W, but UP is a word and is.
    const struct {
        Message message;
        const char* english;
        const char* polish;
        std::vector<std::string> missing;
    } cases[] = {
        {Message::of("{0} is now {1}", {Message::text("Accelerate"), keyMessage(Key::Space)}), "Accelerate is now SPACE",
         "„Gaz” jest teraz pod SPACJA", {}},
        {Message::of("Press {0} to get out", {joined({keyMessage(Key::R), keyMessage(Key::PadLeftShoulder),
                                                      keyMessage(Key::PadUp)},
                                                     "{0} or {1}")}),
         "Press R or LB or D-PAD UP to get out", "Naciśnij R lub LB lub KRZYŻAK GÓRA, by wysiąść", {}},
        {Message::of("{0} is now {1}", {Message::text("Brake"), keyMessage(Key::F5)}), "Brake is now F5",
         "„Brake” jest teraz pod F5", {"Brake"}},
        {Message::of("{0} / {1}", {keyMessage(Key::Up), keyMessage(Key::W)}), "UP / W", "UP / W", {"UP"}},
        {Message::of("Hold {0} on the flames", {Message::text("FIRE")}), "Hold FIRE on the flames",
         "Hold FIRE on the flames", {"Hold {0} on the flames", "FIRE"}},
        {Message::name("LB"), "LB", "LB", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.english(), c.english);
        EXPECT_EQ(l.translate(c.message), c.polish) << c.english;
        EXPECT_EQ(l.missing(c.message), c.missing) << c.english;
    }

    // A label keeps the English as its text; a plain text set later replaces the message.
    UiText label;
    label.setMessage(cases[0].message);
    EXPECT_EQ(label.text(), "Accelerate is now SPACE");
    EXPECT_EQ(l.translate(label.message()), "„Gaz” jest teraz pod SPACJA");
    // The plain text is looked up like any other, so it finds the entry for SPACE although no key
    // message was set.
    label.setText("SPACE");
    EXPECT_EQ(l.translate(label.message()), "SPACJA");
}

TEST(Localisation, SystemLocalesPickTheLanguage) {
    // Locales are tried in order of preference. Japanese isn't offered, so fr_CA is taken ahead of
    // de; English is a match of its own, so en_GB wins over ru. With no match, or no locale at
    // all, the result is English. Case doesn't matter, as TR shows.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"de_AT"}, "de"},
        {{"pt_PT"}, "pt-BR"},  // any Portuguese reads the Brazilian texts
        {{"pt_BR"}, "pt-BR"},
        {{"ja", "fr_CA", "de"}, "fr"},
        {{"en_GB", "ru"}, "en"},
        {{"zh_CN"}, "en"},
        {{}, "en"},
        {{"TR"}, "tr"},
    };
    for (const auto& [locales, code] : cases)
        EXPECT_STREQ(languages()[pickLanguage(locales)].code, code) << (locales.empty() ? "" : locales[0]);
}

// Every shipped language has every text of the template, keeps its placeholders, and draws with the
// shipped font: a glyph DejaVu Sans lacks would show as a box.
TEST(Localisation, ShippedCataloguesAreCompleteAndInTheFont) {
    auto pot = readAsset(assetPath("lang/emberlift.pot"));
    ASSERT_TRUE(pot);
    Catalogue source = parsed(*pot);
    std::vector<std::string> ids;
    // At least one character is required between the quotes, which leaves out the header's empty
    // msgid.
    std::regex msgid(R"re(^msgid "(.+)"$)re");
    std::istringstream lines(*pot);
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_match(line, m, msgid)) ids.push_back(m[1]);
    // Without this, a pattern that matched next to nothing would let the loops below pass with
    // little or nothing checked.
    ASSERT_GT(ids.size(), 100u);

    std::vector<stbtt_fontinfo> fonts;
    std::vector<std::string> fontData;
    for (const char* file : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
        auto data = readAsset(assetPath(file));
        ASSERT_TRUE(data) << file;
        fontData.push_back(*data);
    }
    // stb_truetype keeps a pointer to the font's bytes rather than a copy. The fonts are therefore
    // set up only after all the data is loaded, and fontData must stay alive and unchanged while
    // they are in use.
    for (const std::string& data : fontData) {
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(data.data()), 0));
        fonts.push_back(info);
    }

    for (size_t i = 1; i < languages().size(); ++i) {
        const char* code = languages()[i].code;
        auto po = readAsset(assetPath(fmt::format("lang/{}.po", code)));
        ASSERT_TRUE(po) << code;
        Catalogue c = parsed(*po);
        for (const std::string& id : ids) {
            const std::string* text = c.find(id);
            if (!text) {
                ADD_FAILURE() << code << " has no text for \"" << id << "\"";
                // Moving on to the next id lets one run list every missing text, and keeps the
                // null pointer from being used below.
                continue;
            }
            EXPECT_EQ(placeholders(*text), placeholders(id)) << code << ": \"" << *text << "\"";
            for (size_t at = 0; at < text->size();) {  // UTF-8 to code points
                unsigned char b = (*text)[at];
                // The first byte tells the length of the sequence. For "ü", bytes C3 BC, the
                // length is 2, the mask 0x1F leaves 3, and (3 << 6) | 0x3C gives U+00FC.
                int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                uint32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
                for (int k = 1; k < len; ++k) cp = (cp << 6) | ((*text)[at + k] & 0x3F);
                at += len;
                // A newline breaks the line and is not drawn, so it needs no glyph.
                if (cp == '\n') continue;
                // Text can be drawn in either weight, so both fonts must have the character. Glyph
                // index 0 means the font lacks it.
                for (const stbtt_fontinfo& f : fonts)
                    EXPECT_NE(stbtt_FindGlyphIndex(&f, static_cast<int>(cp)), 0)
                        << code << ": U+" << std::hex << cp << " in \"" << *text << "\" is not in the font";
            }
        }
        // Each template id was looked up above, so a larger count here means the catalogue holds
        // entries the template doesn't.
        EXPECT_EQ(c.entries().size(), ids.size()) << code << " has texts the template does not";
    }
}

// Every key and button a player can bind reads in each language: one named by a word has its entry.
TEST(Localisation, EveryKeyNameIsInEveryShippedCatalogue) {
    for (size_t i = 1; i < languages().size(); ++i) {
        auto po = readAsset(assetPath(fmt::format("lang/{}.po", languages()[i].code)));
        ASSERT_TRUE(po);
        // A fresh object for each language, so that nothing carries over from the one before.
        Localisation l;
        l.useCatalogue(static_cast<int>(i), parsed(*po));
        // Count closes the enum, so this goes through every value below it. Keys named by a letter
        // or a fixed label need no entry and give an empty list; for the others the list names the
        // missing word.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(l.missing(keyMessage(static_cast<Key>(k))), std::vector<std::string>{})
                << languages()[i].code << " names no " << keyLabel(static_cast<Key>(k));
    }
}

}  // namespace
