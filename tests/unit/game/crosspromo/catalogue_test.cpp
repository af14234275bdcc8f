/*
 * Checks the text rules that take a banner catalogue from raw document to usable entries:
 * resolving and splitting image addresses, naming cached pictures, reading the list of installed
 * packages and refusing malformed documents. The functions are called directly with strings,
 * without an engine or a server. Most tests walk a table of inputs and print the failing input
 * with the mismatch. Parsing answers with an optional and fills an error string, so refusals are
 * checked by a fragment of that text.
 */
#include "game/crosspromo/catalogue.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace crosspromo;

TEST(CatalogueRules, ImageAddressAndTimestamp) {
    struct Case {
        const char* imgurl;
        const char* address;
        int timestamp;
    };
    // The address ends at the first question mark and the number after it is the timestamp, so
    // "?9?1" gives 9. Text that is no number gives 0, and so does 2147483648, which is one more
    // than a 32-bit int can hold.
    const Case cases[] = {
        {"http://h/banners/fire.png?17", "http://h/banners/fire.png", 17},
        {"http://h/banners/fire.png", "http://h/banners/fire.png", 0},
        {"http://h/a.png?x", "http://h/a.png", 0},
        {"http://h/a.png?-5", "http://h/a.png", -5},
        {"http://h/a.png?9?1", "http://h/a.png", 9},
        {"http://h/a.png?2147483648", "http://h/a.png", 0},
        {"http://h/a.png?", "http://h/a.png", 0},
    };
    for (const Case& c : cases) {
        const ImageAddress a = splitImageUrl(c.imgurl);
        EXPECT_EQ(a.address, c.address) << c.imgurl;
        EXPECT_EQ(a.timestamp, c.timestamp) << c.imgurl;
    }
}

TEST(CatalogueRules, CacheNamesStayInsideTheDataFolderAndAreRecognised) {
    struct Case {
        const char* address;
        int timestamp;
        const char* fileName;
    };
    // The name is taken after the last slash or backslash, the extension is lower-cased, and other
    // dots and percent signs become underscores: "Sky.Ferry.JPG" with 3 gives "Sky_Ferry_3.jpg".
    // An extension that is not kept turns into ".img", and an empty name becomes "banner". No
    // separator survives, so an address with ".." in it cannot lead out of the folder.
    const Case cases[] = {
        {"http://h/banners/fire.png", 17, "fire_17.png"},
        {"http://h/banners/fire.png", 0, "fire_0.png"},
        {"http://h/Sky.Ferry.JPG", 3, "Sky_Ferry_3.jpg"},
        {"http://h/../../store/settings.sqlite3", 1, "settings_1.img"},
        {"http://h/banners/..", 1, "__1.img"},
        {"http://h/..%2F..%2Fstore%2Fsettings.png", 2, "___2F___2Fstore_2Fsettings_2.png"},
        {"http://h/a\\..\\..\\evil.png", 4, "evil_4.png"},
        {"http://h/", 5, "banner_5.img"},
        {"http://h/noext", 6, "noext_6.img"},
        {"http://h/.hidden", 7, "_hidden_7.img"},
    };
    for (const Case& c : cases) {
        const CacheName name = cacheFileName(c.address, c.timestamp);
        EXPECT_EQ(name.fileName, c.fileName) << c.address;
        // Builder and recogniser have to agree: a name that cacheFileName makes but
        // isCacheFileName refuses would break this, so change the two together.
        EXPECT_TRUE(isCacheFileName(name.fileName)) << name.fileName;
    }
    EXPECT_EQ(cacheFileName("http://h/banners/fire.png", 17).base, "fire");
    EXPECT_EQ(cacheFileName("http://h/banners/fire.png", 17).extension, ".png");

    // Near misses, each lacking one part of the pattern: the base, the underscore and number, an
    // all-digit number, a picture extension, or a base without spaces.
    for (const char* other : {"settings.sqlite3", "store", "player.log", "fire.png", "fire_.png", "_17.png",
                              "fire_17.sqlite3", "fire_17", "fire_1x.png", "notes_2024.txt", "a b_1.png"}) {
        EXPECT_FALSE(isCacheFileName(other)) << other;
    }
}

TEST(CatalogueRules, RelativeImageAddressesResolveAgainstTheCatalogue) {
    // The image's own "?2" has to survive resolving, because the timestamp is read from it later.
    // The catalogue's query, as in "1.json?v=1", is dropped.
    EXPECT_EQ(resolveAddress("file:///opt/game/promo/1.json", "banners/a.png?2"),
              "file:///opt/game/promo/banners/a.png?2");
    EXPECT_EQ(resolveAddress("http://h:8/ad/1.json?v=1", "banners/a.png"), "http://h:8/ad/banners/a.png");
    // One leading slash keeps scheme, host and port, two keep just the scheme, and an address with
    // its own scheme passes through unchanged, whatever that scheme is.
    EXPECT_EQ(resolveAddress("http://h:8/ad/1.json", "/img/a.png"), "http://h:8/img/a.png");
    EXPECT_EQ(resolveAddress("https://h/ad/1.json", "//cdn/a.png"), "https://cdn/a.png");
    EXPECT_EQ(resolveAddress("http://h/ad/1.json", "https://cdn/a.png?3"), "https://cdn/a.png?3");
    EXPECT_EQ(resolveAddress("http://h/ad/1.json", "javascript:alert(1)"), "javascript:alert(1)");
}

TEST(CatalogueRules, InstalledAppsAnswer) {
    // Pieces are split at commas and trimmed, line breaks included, and the empty piece after a
    // trailing comma is dropped.
    EXPECT_EQ(splitPackageAnswer("com.quillmoor.a, com.quillmoor.b,"),
              (std::vector<std::string>{"com.quillmoor.a", "com.quillmoor.b"}));
    EXPECT_EQ(splitPackageAnswer("  com.Zandolo.x,\n"), (std::vector<std::string>{"com.Zandolo.x"}));
    EXPECT_EQ(splitPackageAnswer("com.a,,com.b,"), (std::vector<std::string>{"com.a", "com.b"}));
    // A blank piece must not become an identifier that every address contains.
    EXPECT_EQ(splitPackageAnswer("com.a, ,"), (std::vector<std::string>{"com.a"}));
    EXPECT_TRUE(splitPackageAnswer(",").empty());
    EXPECT_TRUE(splitPackageAnswer("   ").empty());
    EXPECT_TRUE(isInstalled("https://s/details?id=com.a&hl=en", {"com.a"}));
    EXPECT_FALSE(isInstalled("https://s/details?id=com.b", {"com.a"}));
}

TEST(CatalogueRules, EqualsValueOfStoreAddresses) {
    EXPECT_EQ(equalsValue("https://s/details?id=com.a"), "com.a");
    // The value runs from the first equals sign to the second, so the name of the next parameter
    // comes along with it.
    EXPECT_EQ(equalsValue("https://s/details?id=com.a&hl=en"), "com.a&hl");
    EXPECT_EQ(equalsValue("https://s/details"), "");
}

TEST(CatalogueRules, LongCataloguesAreCutToWhatTheGameTakes) {
    std::string doc = R"({"slots":[)";
    // Entries 0 and 1 both get g00000, 2 and 3 get g00001, and so on. The document is 50 entries
    // longer than the parser keeps.
    for (size_t i = 0; i < kMaxCatalogueEntries + 50; ++i)
        doc += fmt::format(R"({}{{"slotid":"y1{}","adurl":"market://details?id=g{:05}","imgurl":"a.png"}})",
                           i ? "," : "", i % 10, i / 2);  // each game twice
    doc += "]}";
    std::string error;
    const auto entries = parseCatalogue(doc, "http://127.0.0.1/ad/1.json", error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(entries->size(), kMaxCatalogueEntries);
    std::vector<std::string> urls, images;
    EXPECT_EQ(takeBackscreenEntries(*entries, {}, false, urls, images, [](int) {}), "");
    ASSERT_EQ(urls.size(), kMaxBackscreenGames);
    // Consecutive numbers show that repeats are skipped and do not use up places: had they
    // counted, urls[1] would be g00000 again.
    for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(urls[i], fmt::format("market://details?id=g{:05}", i));
}

TEST(CatalogueRules, DocumentsThatAreNotCataloguesAreRefused) {
    struct Case {
        std::string document;
        const char* errorPart;
    };
    // The first document is built with an explicit length because it contains zero bytes, at which
    // a plain C string would end. The last one never closes its twenty braces, yet the depth is
    // what gets reported, not the broken syntax.
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16), "not JSON"},
        {"[1,2,3]", "no \"slots\""},
        {R"({"slots":{}})", "no \"slots\""},
        {R"({"slot":[]})", "no \"slots\""},
        {R"({"slots":[{"slotid":"a11","adurl":"x"}]})", "entry 0 has no text \"imgurl\""},
        {R"({"slots":[{"slotid":11,"adurl":"x","imgurl":"y"}]})", "entry 0 has no text \"slotid\""},
        {R"({"slots":[7]})", "entry 0"},
        {R"({"slots":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}", "nests deeper"},
        {R"({"slots":[{"slotid":"x11","adurl":"u","imgurl":"a.png","more":)" + std::string(20, '{'),
         "nests deeper"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCatalogue(c.document, "http://h/ad/1.json", error).has_value()) << c.document;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.document << " -> " << error;
    }
    std::string error;
    // Brackets inside a text do not count towards the depth, and the escaped quote does not end
    // that text. Only five levels are really open here, and the unknown fields "other" and "more"
    // are ignored.
    auto ok = parseCatalogue(
        R"({"other":1,"slots":[{"slotid":"x11","adurl":"u","imgurl":"a.png","more":[["{{[[ \" [{"]]}]})",
        "http://h/ad/1.json", error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ((*ok)[0].imgurl, "http://h/ad/a.png");
}
