// Mutated texts fed to the reader: it never crashes, and every call either succeeds or leaves
// the record as it was. A success must also give a record whose own text reads back to it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/json_record.h"
#include "tests/engine/platform/record_fixture.h"

namespace {

using engine::FromJsonOverwrite;
using engine::JsonRecordError;
using engine::ToJson;
using fixture::Sample;

Sample Start() {
    Sample s;
    s.count = 77;
    s.name = "start";
    s.items = {{1, "one", {1, 2, 3}}};
    return s;
}

struct Outcome {
    int succeeded = 0;
    int refused = 0;
};

void Feed(const std::string& text, Outcome& outcome) {
    Sample record = Start();
    try {
        FromJsonOverwrite(text, record);
    } catch (const JsonRecordError&) {
        ++outcome.refused;
        ASSERT_TRUE(record == Start()) << "changed by a refused text: " << text;
        return;
    }
    ++outcome.succeeded;
    Sample again = Start();
    ASSERT_NO_THROW(FromJsonOverwrite(ToJson(record), again)) << text;
    ASSERT_TRUE(again == record) << text;
}

// A valid text that reaches every field kind, with some unknown keys in between.
std::string Seed() {
    Sample s;
    s.name = "na\"me \xc3\xa9\\";
    s.items = {{4, "x", {5, -6}}, {7, "", {}}};
    std::string text = ToJson(s);
    text.insert(1, R"("unknown":[{"a":[1,2,{"b":null}]},-1.5e3,"s"],)");
    return text;
}

TEST(JsonRecordFuzz, TruncatedTextAtEveryLength) {
    const std::string seed = Seed();
    Outcome outcome;
    for (std::size_t length = 0; length <= seed.size(); ++length)
        Feed(seed.substr(0, length), outcome);
    EXPECT_EQ(outcome.succeeded, 1);  // only the whole text is valid
}

// Bytes that matter to the grammar, and the array's terminating NUL.
constexpr char kGrammarBytes[] = "{}[]\",:\\-0e.\x80\xff";

TEST(JsonRecordFuzz, BitFlipsAndRandomBytes) {
    const std::string seed = Seed();
    std::mt19937 random(7);
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    Outcome outcome;
    for (int i = 0; i < 3000; ++i) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            switch (pick(4)) {
                case 0:  // flip one bit
                    text[pick(text.size())] ^= static_cast<char>(1 << pick(8));
                    break;
                case 1:  // replace a byte with any byte
                    text[pick(text.size())] = static_cast<char>(pick(256));
                    break;
                case 2:  // insert a byte that matters to the grammar (or a NUL)
                    text.insert(pick(text.size() + 1), 1,
                                kGrammarBytes[pick(sizeof kGrammarBytes)]);
                    break;
                default:  // delete a stretch
                    text.erase(pick(text.size()), 1 + pick(8));
                    break;
            }
        }
        Feed(text, outcome);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(outcome.succeeded, 0);
    EXPECT_GT(outcome.refused, 0);
}

TEST(JsonRecordFuzz, RandomTextsFromJsonTokens) {
    std::mt19937 random(11);
    const std::vector<std::string> tokens = {
        "{",          "}",        "[",         "]",         ",",           ":",
        "\"count\"",  "\"name\"", "\"items\"", "\"inner\"", "\"numbers\"", "\"texts\"",
        "\"flags\"",  "\"kind\"", "\"speed\"", "0",         "-1",          "1e9",
        "2147483648", "3.5",      "true",      "null",      "\"s\"",       "\"\\u00e9\"",
        " ",          "\"\xff\""};
    Outcome outcome;
    for (int i = 0; i < 3000; ++i) {
        std::string text = "{";
        const int count = std::uniform_int_distribution<int>(0, 30)(random);
        for (int t = 0; t < count; ++t)
            text +=
                tokens[std::uniform_int_distribution<std::size_t>(0, tokens.size() - 1)(random)];
        if (random() % 2) text += "}";
        Feed(text, outcome);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(outcome.refused, 0);
}

}  // namespace
