#include <gtest/gtest.h>
#include <fmt/format.h>
#include <stb_truetype.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/asset_reader.h"
#include "platform/core/log.h"
#include "platform/ui/localisation.h"

using namespace engine;

namespace {

Catalogue parsed(const std::string& text) {
    std::string error;
    auto c = Catalogue::parsePo(text, &error);
    EXPECT_TRUE(c) << error;
    return c ? *c : Catalogue{};
}

int indexOf(const std::string& code) {
    for (size_t i = 0; i < languages().size(); ++i)
        if (code == languages()[i].code) return static_cast<int>(i);
    return -1;
}

std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> out;
    std::regex brace(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), brace); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST(Localisation, PoFilesReadAsGettextWritesThem) {
    Catalogue c = parsed(
        "# translator's note\n"
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "#: scenes/gameplay.json\nmsgid \"PLAY\"\nmsgstr \"SPIELEN\"\n\n"
        "msgid \"\"\n\"Two \"\n\"lines\"\nmsgstr \"Zwei\\n\\\"Zeilen\\\"\"\n\n"
        "msgctxt \"menu\"\nmsgid \"BACK\"\nmsgstr \"ZURÜCK\"\n\n"
        "msgid \"Untranslated\"\nmsgstr \"\"\n");
    EXPECT_EQ(*c.find("PLAY"), "SPIELEN");
    EXPECT_EQ(*c.find("Two lines"), "Zwei\n\"Zeilen\"");
    EXPECT_EQ(*c.find("BACK"), "ZURÜCK");
    EXPECT_EQ(c.find("Untranslated"), nullptr);  // an empty msgstr is no translation
    EXPECT_EQ(c.find(""), nullptr);              // nor is the header
}

TEST(Localisation, MalformedPoFilesNameTheLine) {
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

    l.useCatalogue(indexOf("fr"), parsed("msgid \"{0} m\"\nmsgstr \"{0} m\"\n"));
    EXPECT_EQ(l.translate("12500 m"), "12\u00A0500 m");
}

TEST(Localisation, MissingTextsShowInEnglishWithOneLogLine) {
    Log::setEcho(false);
    Log::clear();
    Localisation l;
    EXPECT_EQ(l.translate("PLAY"), "PLAY");  // English needs no catalogue
    l.useCatalogue(indexOf("pl"), parsed("msgid \"PLAY\"\nmsgstr \"GRAJ\"\n"));
    EXPECT_EQ(l.translate("PLAY"), "GRAJ");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.translate("NEW THING"), "NEW THING");
    for (const char* unworded : {"250", "<", "0:00", "Deutsch"}) EXPECT_EQ(l.translate(unworded), unworded);
    int lines = 0;
    for (const std::string& line : Log::lines()) lines += line.find("Localisation: no") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::contains("no 'pl' text for \"NEW THING\""));

    uint32_t before = l.generation();
    l.setLanguage(0);
    EXPECT_NE(l.generation(), before);
    EXPECT_EQ(l.translate("PLAY"), "PLAY");
}

TEST(Localisation, SystemLocalesPickTheLanguage) {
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
    std::regex msgid(R"re(^msgid "(.+)"$)re");
    std::istringstream lines(*pot);
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_match(line, m, msgid)) ids.push_back(m[1]);
    ASSERT_GT(ids.size(), 100u);

    std::vector<stbtt_fontinfo> fonts;
    std::vector<std::string> fontData;
    for (const char* file : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
        auto data = readAsset(assetPath(file));
        ASSERT_TRUE(data) << file;
        fontData.push_back(*data);
    }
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
                continue;
            }
            EXPECT_EQ(placeholders(*text), placeholders(id)) << code << ": \"" << *text << "\"";
            for (size_t at = 0; at < text->size();) {  // UTF-8 to code points
                unsigned char b = (*text)[at];
                int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                uint32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
                for (int k = 1; k < len; ++k) cp = (cp << 6) | ((*text)[at + k] & 0x3F);
                at += len;
                if (cp == '\n') continue;
                for (const stbtt_fontinfo& f : fonts)
                    EXPECT_NE(stbtt_FindGlyphIndex(&f, static_cast<int>(cp)), 0)
                        << code << ": U+" << std::hex << cp << " in \"" << *text << "\" is not in the font";
            }
        }
        EXPECT_EQ(c.entries().size(), ids.size()) << code << " has texts the template does not";
    }
}

}  // namespace
