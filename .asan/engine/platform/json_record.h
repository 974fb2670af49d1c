#pragma once
// JSON text of plain records (see reflect.h for how a record lists its fields).
//
// Writing: ToJson(record) gives one JSON object without white space, keys in declaration order.
// Integers and enumerations are integer numbers, float and double the shortest decimal that reads
// back to the same value, bools true/false, strings JSON strings, nested records objects, lists
// and arrays JSON arrays. The text always reads back: a NaN float is written as 0, an infinite one
// as the largest finite float of its sign, and bytes of a string that are not valid UTF-8 as
// U+FFFD.
//
// Reading: FromJsonOverwrite(text, record) reads the text over an existing record, all or nothing:
//   - a key present replaces the field's value; keys the record does not know are ignored; fields
//     whose keys are missing keep their values. A nested record is overwritten in place by the
//     same rules.
//   - a list takes the length and elements of the JSON array. Elements are built fresh from the
//     JSON: an element record starts default-constructed and then takes the element object's
//     keys. An std::array field needs a JSON array of exactly its length.
//   - integer and enumeration fields need a JSON integer (3.0 or 1e2 are refused) within the
//     field's range; float fields take any JSON number within float range (integers too); string
//     fields need a JSON string; bool fields need true or false; null is never accepted.
//   - when a key appears twice in one object the last one wins.
//   - text nested deeper than kMaxJsonDepth arrays/objects, or holding a NUL byte anywhere, is
//     refused before it is parsed; comments, NaN and trailing text are malformed.
// On any failure (malformed text, invalid UTF-8, wrong type, number out of range) it throws
// JsonRecordError naming the field and leaves the record exactly as it was.
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/reflect.h"

namespace engine {

// The deepest nesting of arrays and objects a text may have (the top-level object is level 1).
inline constexpr int kMaxJsonDepth = 64;

// The only exception FromJsonOverwrite lets out.
class JsonRecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace json_detail {

// Appenders for the leaves of the text.
void AppendInteger(std::string& out, long long value);
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);
void AppendBool(std::string& out, bool value);
void AppendString(std::string& out, std::string_view value);

// A parsed JSON value; opaque here so that records and their users do not pull in the JSON
// library.
struct Node;

// Where the reader is in the record, to name the field in error messages.
class ReadContext {
  public:
    void PushName(std::string_view name) { path_.push_back({name, 0}); }
    void PushIndex(std::size_t index) { path_.push_back({{}, index}); }
    void Pop() { path_.pop_back(); }
    [[noreturn]] void Fail(std::string_view problem) const;

  private:
    struct Step {
        std::string_view name;  // empty for a list element
        std::size_t index;
    };
    std::vector<Step> path_;
};

// Accessors: each checks the JSON type (and range) and calls ctx.Fail when it does not fit.
void ExpectObject(const Node& node, const ReadContext& ctx);
const Node* FindMember(const Node& object, std::string_view key);
std::size_t ExpectArray(const Node& node, const ReadContext& ctx);
const Node& Element(const Node& array, std::size_t index);
long long ReadInteger(const Node& node, long long min, long long max, const ReadContext& ctx);
float ReadFloat(const Node& node, const ReadContext& ctx);
double ReadDouble(const Node& node, const ReadContext& ctx);
bool ReadBool(const Node& node, const ReadContext& ctx);
void ReadString(const Node& node, std::string& out, const ReadContext& ctx);

// Parses text (after the depth check) and hands the root value to read(target, root, ctx).
// Every failure inside, including those of read, comes out as JsonRecordError.
using RootReader = void (*)(void* target, const Node& root, ReadContext& ctx);
void Parse(std::string_view text, RootReader read, void* target);

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
void WriteValue(std::string& out, const T& value);

template <Record R>
void WriteRecord(std::string& out, const R& record) {
    out.push_back('{');
    bool first = true;
    ForEachField(record, [&out, &first](std::string_view name, const auto& field) {
        if (!first) out.push_back(',');
        first = false;
        AppendString(out, name);
        out.push_back(':');
        WriteValue(out, field);
    });
    out.push_back('}');
}

template <class T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        AppendBool(out, value);
    } else if constexpr (IntegerField<T>) {
        AppendInteger(out, static_cast<long long>(value));
    } else if constexpr (EnumField<T>) {
        AppendInteger(out, static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (Record<T>) {
        WriteRecord(out, value);
    } else if constexpr (ListField<T> || ArrayField<T>) {
        out.push_back('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.push_back(',');
            first = false;
            WriteValue(out, element);
        }
        out.push_back(']');
    } else {
        static_assert(kUnsupported<T>, "field type not supported by the JSON text of records");
    }
}

template <class T>
void ReadValue(const Node& node, T& field, ReadContext& ctx);

template <Record R>
void ReadRecord(const Node& node, R& record, ReadContext& ctx) {
    ExpectObject(node, ctx);
    ForEachField(record, [&node, &ctx](std::string_view name, auto& field) {
        const Node* member = FindMember(node, name);
        if (!member) return;
        ctx.PushName(name);
        ReadValue(*member, field, ctx);
        ctx.Pop();
    });
}

template <class T>
T ReadElement(const Node& array, std::size_t index, ReadContext& ctx) {
    T element{};
    ctx.PushIndex(index);
    ReadValue(Element(array, index), element, ctx);
    ctx.Pop();
    return element;
}

template <class T>
void ReadValue(const Node& node, T& field, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        field = ReadBool(node, ctx);
    } else if constexpr (IntegerField<T>) {
        field =
            static_cast<T>(ReadInteger(node, static_cast<long long>(std::numeric_limits<T>::min()),
                                       static_cast<long long>(std::numeric_limits<T>::max()), ctx));
    } else if constexpr (EnumField<T>) {
        using U = std::underlying_type_t<T>;
        field = static_cast<T>(static_cast<U>(
            ReadInteger(node, static_cast<long long>(std::numeric_limits<U>::min()),
                        static_cast<long long>(std::numeric_limits<U>::max()), ctx)));
    } else if constexpr (std::is_same_v<T, float>) {
        field = ReadFloat(node, ctx);
    } else if constexpr (std::is_same_v<T, double>) {
        field = ReadDouble(node, ctx);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(node, field, ctx);
    } else if constexpr (Record<T>) {
        ReadRecord(node, field, ctx);
    } else if constexpr (ListField<T>) {
        const std::size_t length = ExpectArray(node, ctx);
        T list;
        list.reserve(length);
        for (std::size_t i = 0; i < length; ++i)
            list.push_back(ReadElement<ListElement<T>>(node, i, ctx));
        field = std::move(list);
    } else if constexpr (ArrayField<T>) {
        const std::size_t length = ExpectArray(node, ctx);
        if (length != std::tuple_size_v<T>)
            ctx.Fail("expected an array of " + std::to_string(std::tuple_size_v<T>) +
                     " elements, found " + std::to_string(length));
        T array{};
        for (std::size_t i = 0; i < length; ++i)
            array[i] = ReadElement<ArrayElement<T>>(node, i, ctx);
        field = std::move(array);
    } else {
        static_assert(kUnsupported<T>, "field type not supported by the JSON text of records");
    }
}

}  // namespace json_detail

// The JSON text of a record (format above). Never throws except for lack of memory.
template <Record R>
std::string ToJson(const R& record) {
    std::string out;
    json_detail::WriteRecord(out, record);
    return out;
}

// Reads text over record in place (rules above); throws JsonRecordError and leaves the record
// unchanged when the text does not fit it. The record is copied while reading, so it must be
// copyable.
template <Record R>
void FromJsonOverwrite(std::string_view text, R& record) {
    static_assert(std::is_copy_constructible_v<R> && std::is_nothrow_move_assignable_v<R>,
                  "FromJsonOverwrite reads into a copy and moves it in: the record must be "
                  "copyable and nothrow move-assignable");
    struct Target {
        const R& original;
        std::optional<R> result;
    } target{record, std::nullopt};
    json_detail::Parse(
        text,
        [](void* p, const json_detail::Node& root, json_detail::ReadContext& ctx) {
            auto& t = *static_cast<Target*>(p);
            t.result.emplace(t.original);
            json_detail::ReadRecord(root, *t.result, ctx);
        },
        &target);
    record = std::move(*target.result);
}

}  // namespace engine
