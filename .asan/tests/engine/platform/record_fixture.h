/*
 * Provides two record types with fixed default values, together with the JSON text expected for
 * the larger one. Each type lists its members in a fields template that hands name and reference
 * to a visitor, so a single list serves any visitor. The order of those calls is the order of the
 * keys in the text, so defaults, calls and text must be changed together.
 */
#pragma once
// Small records that exercise every field kind of the JSON text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

// The text holds the number and not the name: kFlip appears as 1.
enum class Kind : std::int16_t { kNone = 0, kFlip = 1, kJump = 7 };

struct Inner {
    int score = 0;
    std::string label;
    std::vector<int> marks;

    template <class V>
    void fields(V& v) {
        v("score", score);
        v("label", label);
        v("marks", marks);
    }
    bool operator==(const Inner&) const = default;
};

struct Sample {
    int count = 3;
    float speed = 1.5f;
    bool active = true;
    std::string name = "rider";
    Kind kind = Kind::kFlip;
    Inner inner{5, "in", {1, 2}};
    std::vector<int> numbers{1, 2, 3};
    // The first item has no marks, which covers an empty list inside a nested record: it is
    // written as [].
    std::vector<Inner> items{{1, "a", {}}, {2, "b", {9}}};
    std::array<std::string, 2> texts{"x", "y"};
    // vector<bool> has no real bool elements to refer to, so code that takes bool& to an element
    // does not compile for it.
    std::vector<bool> flags{true, false};
    double precise = 0.25;

    template <class V>
    void fields(V& v) {
        v("count", count);
        v("speed", speed);
        v("active", active);
        v("name", name);
        v("kind", kind);
        v("inner", inner);
        v("numbers", numbers);
        v("items", items);
        v("texts", texts);
        v("flags", flags);
        v("precise", precise);
    }
    bool operator==(const Sample&) const = default;
};

// The text ToJson makes of a default Sample.
inline const char* const kDefaultSampleText =
    R"({"count":3,"speed":1.5,"active":true,"name":"rider","kind":1,)"
    R"("inner":{"score":5,"label":"in","marks":[1,2]},"numbers":[1,2,3],)"
    R"("items":[{"score":1,"label":"a","marks":[]},{"score":2,"label":"b","marks":[9]}],)"
    R"("texts":["x","y"],"flags":[true,false],"precise":0.25})";

}  // namespace fixture
