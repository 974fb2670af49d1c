/*
 * Checks how records are walked field by field, partly while compiling and partly at run time. The
 * static_asserts fix which types count as records or as allowed fields. The tests then pass
 * generic visitors to ForEachField, which calls them with each field's name and a reference to the
 * member, so one visitor can collect names, count or write.
 */
#include "engine/platform/reflect.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/engine/platform/record_fixture.h"

namespace {

using fixture::Inner;
using fixture::Sample;

static_assert(engine::Record<Sample> && engine::Record<Inner>);
static_assert(!engine::Record<int> && !engine::Record<std::string>);
static_assert(engine::FieldType<std::vector<std::vector<Inner>>>);
static_assert(engine::FieldType<std::array<fixture::Kind, 3>>);
// The check has to look inside containers: a vector is refused when its element type is, here a
// pointer.
static_assert(!engine::FieldType<char> && !engine::FieldType<std::vector<int*>>);

TEST(Reflect, VisitorSeesEveryFieldInDeclarationOrderByReference) {
    Sample sample;
    std::vector<std::string> names;
    engine::ForEachField(sample, [&names](std::string_view name, auto& field) {
        names.emplace_back(name);
        // The visitor is compiled once per field type, so the type test must be if constexpr:
        // assigning -1 would not compile for a vector or a record.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, int>) field = -1;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"count", "speed", "active", "name", "kind", "inner",
                                               "numbers", "items", "texts", "flags", "precise"}));
    EXPECT_EQ(sample.count, -1);  // the reference reached the member
}

TEST(Reflect, ConstWalkGivesConstReferences) {
    const Sample sample;
    int fields = 0;
    engine::ForEachField(sample, [&fields](std::string_view, auto& field) {
        // Checked while compiling, for each field type: a walk that dropped const would break the
        // build.
        static_assert(std::is_const_v<std::remove_reference_t<decltype(field)>>);
        ++fields;
    });
    EXPECT_EQ(fields, 11);
}

// The shape of the designer-set field setter that level files will use: find a field by name
// and set it from text, with one generic visitor.
struct SetIntByName {
    std::string_view wanted;
    std::string_view text;
    bool found = false;
    template <class T>
    void operator()(std::string_view name, T& field) {
        // Fields of other types compile to nothing, so a matching name on a string leaves found
        // false.
        if constexpr (std::is_same_v<T, int>) {
            if (name == wanted)
                found = std::from_chars(text.data(), text.data() + text.size(), field).ec ==
                        std::errc{};
        }
    }
};

TEST(Reflect, OneVisitorCanSetAFieldByName) {
    Inner inner;
    SetIntByName setter{"score", "12"};
    // The setter is a named object because the result is read from it afterwards, so the walk must
    // use this object and not a copy.
    engine::ForEachField(inner, setter);
    EXPECT_TRUE(setter.found);
    EXPECT_EQ(inner.score, 12);
}

}  // namespace
