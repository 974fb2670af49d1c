#pragma once
// Record reflection: a plain record lists its fields once, in declaration order, as a member
// template
//
//     template <class V> void fields(V& v) { v("name", name); v("cash", cash); }
//
// and every generic service (JSON text, designer-set fields from level files) walks that one
// list with its own visitor. A visitor is any object callable as `v(name, field)` for every field
// type it meets: the name is the literal the record passed (use std::string_view to take it),
// the field a reference to the member.
//
// Field types the services understand (FieldType below): integers, float and double, bool,
// std::string, enumerations (their underlying integer), nested records, std::vector<T> and
// std::array<T, N> of any of these. Enumerations take any value of their underlying type, so
// declare them with a fixed one (`enum class Kind : int`).
//
// This header is deliberately light (no JSON library) so records can be declared anywhere.
#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace reflect_detail {
// Accepts any field; only used to ask whether a type has a `fields` member template.
struct AnyFieldVisitor {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
struct VectorTraits : std::false_type {};
template <class T, class A>
struct VectorTraits<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct ArrayTraits : std::false_type {};
template <class T, std::size_t N>
struct ArrayTraits<std::array<T, N>> : std::true_type {
    using Element = T;
    static constexpr std::size_t kSize = N;
};
}  // namespace reflect_detail

// A type that lists its fields with `template <class V> void fields(V& v)`.
template <class T>
concept Record = std::is_class_v<T> &&
    requires(T& record, reflect_detail::AnyFieldVisitor& visitor) {
    record.fields(visitor);
};

// std::vector<T> (a list whose length comes from the data).
template <class T>
concept ListField = reflect_detail::VectorTraits<T>::value;

// std::array<T, N> (a list of fixed length).
template <class T>
concept ArrayField = reflect_detail::ArrayTraits<T>::value;

// Whole numbers other than bool and the character types (a char field is ambiguous: number or
// letter?). Unsigned 64-bit is left out because JSON readers cannot tell its top half from
// negative numbers portably.
template <class T>
concept IntegerField =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
    !std::same_as<T, signed char> && !std::same_as<T, unsigned char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> &&
    (std::is_signed_v<T> || sizeof(T) < 8);

// Enumerations of any integer underlying type (char-sized ones included: the value is a number).
template <class T>
concept EnumField = std::is_enum_v<T> &&
    (std::is_signed_v<std::underlying_type_t<T>> || sizeof(std::underlying_type_t<T>) < 8);

template <class T>
concept FloatField = std::same_as<T, float> || std::same_as<T, double>;

// Every field type the generic services understand.
template <class T>
constexpr bool IsFieldType() {
    if constexpr (IntegerField<T> || EnumField<T> || FloatField<T> || std::same_as<T, bool> ||
                  std::same_as<T, std::string> || Record<T>) {
        return true;
    } else if constexpr (ListField<T>) {
        return IsFieldType<typename reflect_detail::VectorTraits<T>::Element>();
    } else if constexpr (ArrayField<T>) {
        return IsFieldType<typename reflect_detail::ArrayTraits<T>::Element>();
    } else {
        return false;
    }
}

template <class T>
concept FieldType = IsFieldType<T>();

// Element type of a list or array field.
template <class T>
using ListElement = typename reflect_detail::VectorTraits<T>::Element;
template <class T>
using ArrayElement = typename reflect_detail::ArrayTraits<T>::Element;

// Calls visitor(name, field) for every field of the record, in declaration order.
template <Record R, class V>
void ForEachField(R& record, V&& visitor) {
    record.fields(visitor);
}

// Read-only walk: the visitor receives const references. The record's `fields` is not const
// itself (one list serves readers and writers), and this wrapper never writes through it.
template <Record R, class V>
void ForEachField(const R& record, V&& visitor) {
    auto constVisitor = [&visitor](std::string_view name, auto& field) {
        visitor(name, std::as_const(field));
    };
    const_cast<R&>(record).fields(constVisitor);
}

}  // namespace engine
