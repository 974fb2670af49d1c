/*
 * Pins down the text ToJson writes for a record and what FromJsonOverwrite does to a record it
 * reads into. The write tests compare exact text and then read it back, by bit pattern for floats,
 * to show that nothing is lost. The read tests start from a record filled with non-default values
 * and compare the whole record afterwards, so a refused text must leave each field alone and an
 * accepted one may change only what it names. Small one-field records isolate floats and strings,
 * and ReadError turns the exception into a message that table rows can search.
 */
#include "engine/platform/json_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "tests/engine/platform/record_fixture.h"

namespace fixture {
// Failures show records as their text.
void PrintTo(const Sample& sample, std::ostream* out) {
    *out << engine::ToJson(sample);
}
}  // namespace fixture

namespace {

using engine::FromJsonOverwrite;
using engine::JsonRecordError;
using engine::ToJson;
using fixture::Inner;
using fixture::Kind;
using fixture::Sample;

// The message of the JsonRecordError that reading text over record throws, or "" if none.
std::string ReadError(const std::string& text, Sample& record) {
    // Only JsonRecordError is caught; an exception of another type escapes and fails the calling
    // test.
    try {
        FromJsonOverwrite(text, record);
    } catch (const JsonRecordError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonRecordWrite, DefaultSampleGivesCompactTextInDeclarationOrder) {
    EXPECT_EQ(ToJson(Sample{}), fixture::kDefaultSampleText);
}

TEST(JsonRecordWrite, ChangedRecordRoundTrips) {
    Sample changed;
    changed.count = -42;
    changed.speed = 0.1f;
    changed.active = false;
    // The NUL is appended as a character because a literal converted to std::string would end at
    // it.
    changed.name = std::string("quote\" slash\\ nul") + '\0' + " line\n \xc3\xa9 \xf0\x9f\x98\x80";
    changed.kind = Kind::kJump;
    changed.inner = {7, "deep", {}};
    // An empty list still has to be written as an empty array: a missing key would leave the
    // reader's own value in place.
    changed.numbers = {};
    changed.items = {{3, "c", {4, 5, 6}}};
    changed.texts = {"", "two"};
    changed.flags = {false, false, true};
    changed.precise = 1.0 / 3.0;

    const std::string text = ToJson(changed);
    Sample read;
    FromJsonOverwrite(text, read);
    EXPECT_EQ(read, changed);
    EXPECT_EQ(ToJson(read), text);
    // The text must be the shortest one for a float. Widened to double first, 0.1f would print as
    // 0.10000000149011612.
    EXPECT_NE(text.find(R"("speed":0.1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("quote\" slash\\ nul\u0000 line\n )"), std::string::npos) << text;
}

// The smallest record with a float. The fields template hands each key and member to a visitor,
// which is how a type is opened to both ToJson and FromJsonOverwrite.
struct FloatBox {
    float v = 0;
    template <class V>
    void fields(V& visitor) {
        visitor("v", v);
    }
};

TEST(JsonRecordWrite, FloatsUseTheShortestTextThatReadsBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {-2.75f, "-2.75"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e30f, "1e+30"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        // Its shortest text "7.038531e-26" read as a double rounds to the next float.
        {std::bit_cast<float>(0x15ae43fdu), "7.038530691851209e-26"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        // JSON has no NaN or infinity: the writer keeps the text readable.
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "-3.4028235e+38"},
    };
    for (const auto& c : cases) {
        const std::string text = ToJson(FloatBox{c.value});
        EXPECT_EQ(text, std::string(R"({"v":)") + c.text + "}") << c.value;
        // Starts at a value that no row uses, so a read that stored nothing would be noticed.
        FloatBox read{12.0f};
        ASSERT_NO_THROW(FromJsonOverwrite(text, read)) << text;
        // NaN and the infinities are written as 0 and the largest float of the same sign, so their
        // own bits cannot come back; for them it is enough that the text is readable.
        if (std::isfinite(c.value)) {
            // Compared as bits because 0.0f == -0.0f is true and would hide a lost sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read.v), std::bit_cast<std::uint32_t>(c.value))
                << text;
        }
    }
}

TEST(JsonRecordWrite, EveryFloatBitPatternReadsBackExactly) {
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN and infinity have all eight exponent bits set, which is 1 pattern in 256, or about
        // 78 of the 20,000.
        if (!std::isfinite(value)) continue;
        FloatBox read;
        FromJsonOverwrite(ToJson(FloatBox{value}), read);
        // An assertion that ends the test, so one broken rule does not print thousands of
        // failures.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.v), std::bit_cast<std::uint32_t>(value))
            << ToJson(FloatBox{value});
        ++checked;
    }
    // Guards against a loop that skips nearly everything and passes; about 19,920 values are
    // expected to be checked.
    EXPECT_GT(checked, 19000);
}

// The same one-field shape for a string, so that only the quoted value varies in the text.
struct TextBox {
    std::string s;
    template <class V>
    void fields(V& visitor) {
        visitor("s", s);
    }
};

TEST(JsonRecordWrite, StringsAreEscapedAndInvalidUtf8IsReplaced) {
    // Control characters are escaped, but 0x7f and the slash are written as they are. Each byte
    // that is not part of a valid sequence becomes its own U+FFFD (ef bf bd): the cut sequence e2
    // 82 gives two of them, and the encoded surrogate ed a0 80 gives three.
    const struct {
        std::string value;
        std::string text;
        std::string readBack;
    } cases[] = {
        {"plain", R"("plain")", "plain"},
        {"\x01\x1f\x7f\b\f\r\t/",
         R"("\u0001\u001f)"
         "\x7f"
         R"(\b\f\r\t/")",
         "\x01\x1f\x7f\b\f\r\t/"},
        {"\xc3\xa9\xe2\x82\xac\xf4\x8f\xbf\xbf", "\"\xc3\xa9\xe2\x82\xac\xf4\x8f\xbf\xbf\"",
         "\xc3\xa9\xe2\x82\xac\xf4\x8f\xbf\xbf"},
        // A stray byte, an overlong '/', an encoded surrogate, a cut sequence, beyond U+10FFFF.
        {"a\xff"
         "b",
         "\"a\xef\xbf\xbd"
         "b\"",
         "a\xef\xbf\xbd"
         "b"},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\"", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"z\xe2\x82", "\"z\xef\xbf\xbd\xef\xbf\xbd\"", "z\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        const std::string text = ToJson(TextBox{c.value});
        EXPECT_EQ(text, R"({"s":)" + c.text + "}");
        TextBox read;
        ASSERT_NO_THROW(FromJsonOverwrite(text, read)) << text;
        // Compared with readBack and not with the value, since replaced bytes cannot be recovered
        // from the text.
        EXPECT_EQ(read.s, c.readBack);
    }
}

// What reading `text` over `Before()` must give: the record changed by `change`, or an error
// whose message contains `error` with the record untouched.
struct ReadCase {
    const char* name;
    std::string text;
    // Applied to a fresh Before() to build the expected record; rows that must fail use kSame.
    std::function<void(Sample&)> change;
    // Null, as in rows that leave it out, means that the read must succeed.
    const char* error = nullptr;
};

// A record that differs from the default everywhere, so "unchanged" is a real check.
Sample Before() {
    Sample s;
    s.count = 42;
    s.speed = -8.5f;
    s.active = false;
    s.name = "before";
    s.kind = Kind::kJump;
    s.inner = {11, "kept", {7}};
    s.numbers = {4, 4};
    s.items = {{9, "old", {1}}};
    s.texts = {"p", "q"};
    s.flags = {true};
    s.precise = 2.5;
    return s;
}

// Repeats open and then close depth times with nothing in the middle: Nest(2, "[{", "}]") gives
// [{[{}]}].
std::string Nest(int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Changes nothing. It serves refused texts and also valid ones that set no known field.
const auto kSame = [](Sample&) {};

TEST(JsonRecordRead, TableOfCases) {
    // Two things to keep when adding rows. The outer object counts as one nesting level, so with a
    // limit of 64, 63 arrays inside it are accepted and 64 are refused. Texts holding a NUL are
    // given an explicit length, such as 12 for {"count":9} and its trailing NUL, because otherwise
    // the string would end at the NUL and the row would test something else.
    const ReadCase cases[] = {
        // Keys present replace, missing keys keep, unknown keys are ignored.
        {"empty object keeps everything", "{}", kSame},
        {"one key", R"({"count":9})", [](Sample& s) { s.count = 9; }},
        {"unknown keys, any shape", R"({"nope":[1,{"x":null}],"Count":5,"count":9,"zz":{}})",
         [](Sample& s) { s.count = 9; }},
        {"white space around tokens", " \n{ \"count\" :\t9 }\r\n", [](Sample& s) { s.count = 9; }},
        {"escaped key", R"({"c\u006funt":9})", [](Sample& s) { s.count = 9; }},
        {"every field",
         R"({"count":1,"speed":2.5,"active":true,"name":"n","kind":0,"inner":{"score":1,)"
         R"("label":"l","marks":[3]},"numbers":[8],"items":[],"texts":["a","b"],)"
         R"("flags":[],"precise":-1e-300})",
         [](Sample& s) {
             // Filled by position, so the values must follow the order in which Sample declares
             // its fields. Each one differs from Before(), so a field that was not read shows up.
             s = Sample{1,   2.5f, true,       "n", Kind::kNone, {1, "l", {3}},
                        {8}, {},   {"a", "b"}, {},  -1e-300};
         }},
        // A nested record is overwritten in place.
        {"nested record keeps missing keys", R"({"inner":{"score":8}})",
         [](Sample& s) { s.inner.score = 8; }},
        // Lists take the array's length; element records start default-constructed.
        {"list shrinks to empty", R"({"numbers":[]})", [](Sample& s) { s.numbers.clear(); }},
        {"list grows", R"({"numbers":[5,6,7,8,9]})",
         [](Sample& s) {
             // Before() holds two numbers here, so the list has to grow and none of the old values
             // may remain.
             s.numbers = {5, 6, 7, 8, 9};
         }},
        {"list elements are fresh records", R"({"items":[{"label":"z"},{}]})",
         [](Sample& s) {
             // The old first item had score 9 and marks {1}. The new one must show 0 and no marks,
             // which proves that list elements are not overwritten in place as the nested record
             // is.
             s.items = {{0, "z", {}}, {}};
         }},
        {"list of bool", R"({"flags":[false,true,true]})",
         [](Sample& s) {
             s.flags = {false, true, true};
         }},
        {"array of its length", R"({"texts":["1","2"]})",
         [](Sample& s) {
             // This field takes exactly two elements; the row further down with one element is
             // refused.
             s.texts = {"1", "2"};
         }},
        // Numbers.
        {"float from an integer", R"({"speed":2})", [](Sample& s) { s.speed = 2.0f; }},
        {"float from a huge integer", R"({"speed":18446744073709551615})",
         [](Sample& s) { s.speed = 18446744073709551615.0f; }},
        {"largest float", R"({"speed":-3.4028235e38})", [](Sample& s) { s.speed = -FLT_MAX; }},
        {"float underflows to zero", R"({"speed":1e-50})", [](Sample& s) { s.speed = 0.0f; }},
        {"int extremes", R"({"count":-2147483648,"inner":{"score":2147483647}})",
         [](Sample& s) {
             // Both ends of the 32-bit range are accepted; the rows for values one step beyond
             // them expect an error.
             s.count = std::numeric_limits<int>::min();
             s.inner.score = std::numeric_limits<int>::max();
         }},
        {"negative zero int", R"({"count":-0})", [](Sample& s) { s.count = 0; }},
        {"enum by value", R"({"kind":7})", [](Sample& s) { s.kind = Kind::kJump; }},
        {"enum value without a name", R"({"kind":-300})",
         [](Sample& s) { s.kind = static_cast<Kind>(-300); }},
        // Duplicate keys: the last one wins, whatever the earlier ones held.
        {"duplicate key, last wins", R"({"count":1,"count":2})", [](Sample& s) { s.count = 2; }},
        {"duplicate key, earlier wrong type", R"({"count":"x","count":2})",
         [](Sample& s) { s.count = 2; }},
        {"duplicate key, last wrong type", R"({"count":2,"count":"x"})", kSame, "count"},
        // Strings.
        {"escapes and surrogate pairs", R"({"name":"a\"b\\c\u00e9\ud83d\ude00\u0000"})",
         [](Sample& s) { s.name = std::string("a\"b\\c\xc3\xa9\xf0\x9f\x98\x80") + '\0'; }},
        {"brackets inside strings do not nest", "{\"name\":\"" + Nest(200, "[{", "}]") + "\"}",
         [](Sample& s) { s.name = Nest(200, "[{", "}]"); }},
        {"escaped quote inside a string", R"({"name":"\"[[[","count":1})",
         [](Sample& s) {
             // The escaped quote does not close the string, so the brackets after it are text and
             // add no depth, and the key that follows is still read.
             s.name = "\"[[[";
             s.count = 1;
         }},
        {"nesting at the limit", "{\"zz\":" + Nest(engine::kMaxJsonDepth - 1, "[", "]") + "}",
         kSame},

        // Wrong JSON types leave the whole record as it was, earlier keys included.
        {"int from a string", R"({"count":"9"})", kSame, R"("count": expected an integer)"},
        {"int from a bool", R"({"count":true})", kSame, "count"},
        {"int from null", R"({"count":null})", kSame, "count"},
        {"int from a float", R"({"speed":2,"count":3.0})", kSame, "found the number 3.0"},
        {"int from an exponent", R"({"count":1e2})", kSame, "count"},
        {"float from a string", R"({"speed":"1"})", kSame, "speed"},
        {"bool from a number", R"({"active":1})", kSame, "active"},
        {"string from a number", R"({"count":1,"name":5})", kSame, "name"},
        {"string from null", R"({"name":null})", kSame, "name"},
        {"record from an array", R"({"inner":[]})", kSame, R"("inner": expected an object)"},
        {"list from an object", R"({"numbers":{}})", kSame, "numbers"},
        {"list element of the wrong type", R"({"numbers":[1,"2"]})", kSame, "numbers[1]"},
        {"deep field is named", R"({"items":[{},{"marks":[1,"x"]}]})", kSame,
         R"("items[1].marks[1]")"},
        {"array of another length", R"({"texts":["a"]})", kSame, "expected an array of 2"},
        {"enum from a string", R"({"kind":"kJump"})", kSame, "kind"},
        {"top level array", "[1]", kSame, "expected an object"},
        {"top level number", "5", kSame, "expected an object"},
        {"top level null", "null", kSame, "expected an object"},
        // Numbers out of the field's range.
        {"int above int32", R"({"count":2147483648})", kSame, "out of range"},
        {"int below int32", R"({"count":-2147483649})", kSame, "out of range"},
        {"int at 2^64", R"({"count":18446744073709551616})", kSame, "count"},
        {"int at 2^63", R"({"count":9223372036854775808})", kSame, "out of range"},
        {"enum above its type", R"({"kind":40000})", kSame, "out of range"},
        {"number beyond double", R"({"count":1e400})", kSame, "1e400"},
        {"float beyond float", R"({"speed":1e39})", kSame, "range of a float"},
        {"float just beyond float", R"({"speed":3.4028236e38})", kSame, "range of a float"},
        {"double beyond double", R"({"precise":-1e400})", kSame, "1e400"},
        // Malformed text.
        {"empty text", "", kSame, "malformed"},
        {"truncated", R"({"count":9)", kSame, "malformed"},
        {"missing value", R"({"count":})", kSame, "malformed"},
        {"trailing comma", R"({"count":9,})", kSame, "malformed"},
        {"trailing text", R"({"count":9} x)", kSame, "malformed"},
        {"comment", R"({/*x*/"count":9})", kSame, "malformed"},
        {"single quotes", R"({'count':9})", kSame, "malformed"},
        {"NaN literal", R"({"speed":NaN})", kSame, "malformed"},
        {"NUL after the text", std::string("{\"count\":9}\0", 12), kSame, "malformed"},
        {"NUL inside a string", std::string("{\"name\":\"a\0b\"}", 14), kSame, "malformed"},
        {"NUL between tokens", std::string("{\"count\":\0 9}", 13), kSame, "malformed"},
        {"invalid UTF-8 byte", "{\"name\":\"\xff\"}", kSame, "malformed"},
        {"overlong UTF-8", "{\"name\":\"\xc0\xaf\"}", kSame, "malformed"},
        {"encoded surrogate", "{\"name\":\"\xed\xa0\x80\"}", kSame, "malformed"},
        {"cut UTF-8 sequence", "{\"name\":\"\xe2\x82\"}", kSame, "malformed"},
        {"lone surrogate escape", R"({"name":"\ud800"})", kSame, "malformed"},
        {"invalid UTF-8 in an unknown key", "{\"\xff\":1,\"count\":9}", kSame, "malformed"},
        {"bad escape", R"({"name":"\x41"})", kSame, "malformed"},
        {"nesting past the limit", "{\"zz\":" + Nest(engine::kMaxJsonDepth, "[", "]") + "}", kSame,
         "deeper than 64"},
    };
    for (const ReadCase& c : cases) {
        // All rows share the same assertions, so the row's name is added to a failure to tell
        // which one broke.
        SCOPED_TRACE(c.name);
        Sample record = Before();
        const std::string error = ReadError(c.text, record);
        // Built apart from the record that was read, so a field that the text does not mention
        // must still hold its Before() value.
        Sample expected = Before();
        c.change(expected);
        if (c.error) {
            // Only a part of the message is matched, so rows pin the field path or the reason and
            // not the full wording. A read that did not fail gives an empty message, which
            // contains none of these parts.
            EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error;
        } else {
            EXPECT_EQ(error, "");
        }
        // Checked for both outcomes. In a refused row it shows that keys read before the bad one,
        // such as speed in {"speed":2,"count":3.0}, were not kept.
        EXPECT_EQ(record, expected);
    }
}

TEST(JsonRecordRead, VeryDeepNestingIsRefusedWithoutBuildingIt) {
    // Far beyond the limit, and deep enough that code recursing once per level could run out of
    // stack.
    constexpr int kDepth = 100000;
    // Arrays at the top, arrays under an unknown key, nested objects, and brackets that are never
    // closed. The first is also the wrong top-level type and the last is also malformed, so
    // expecting the depth message shows that depth is reported ahead of those errors.
    const std::string texts[] = {
        Nest(kDepth, "[", "]"), "{\"zz\":" + Nest(kDepth, "[", "]") + "}",
        [] {
            std::string t;
            for (int i = 0; i < kDepth; ++i)
                t += "{\"a\":";
            // Closes as many objects as were opened; with a depth of 2 the text would be
            // {"a":{"a":1}}.
            return t + "1" + std::string(kDepth, '}');
        }(),
        std::string(kDepth, '['),  // never closed
    };
    for (const std::string& text : texts) {
        Sample record = Before();
        EXPECT_NE(ReadError(text, record).find("deeper than 64"), std::string::npos);
        EXPECT_EQ(record, Before());
    }
}

TEST(JsonRecordRead, ErrorsAreOnlyJsonRecordError) {
    // Whatever goes wrong inside the JSON library comes out as the one documented type.
    Sample record;
    // The three texts fail for different reasons: a number beyond double, a text that breaks off,
    // and a valid text whose top level is not an object. EXPECT_THROW also fails on an exception
    // of another type.
    EXPECT_THROW(FromJsonOverwrite("{\"count\":1e400}", record), JsonRecordError);
    EXPECT_THROW(FromJsonOverwrite("{\"count\":", record), JsonRecordError);
    EXPECT_THROW(FromJsonOverwrite("[]", record), JsonRecordError);
}

}  // namespace
