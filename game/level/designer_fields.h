#pragma once
// Designer-set fields from a level object's custom properties, through the record reflection: a
// behaviour (or any record) lists its fields once (`template <class V> void fields(V& v)`);
// PropertiesOf<T>() turns its scalar fields (bool, integers, enumerations, float, string) into
// the property specs a level template accepts, with each type's range, and
// SetDesignerFields(target, object) copies the object's properties onto the fields of the same
// names. Lists, nested records and references are not properties: set them in the factory.
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/reflect.h"
#include "game/level/level_templates.h"

namespace game {

namespace designer_detail {

struct SpecCollector {
    std::vector<PropertySpec>* out;
    template <class T>
    void operator()(std::string_view name, T&) {
        const std::string n(name);
        if constexpr (std::is_same_v<T, bool>) {
            out->push_back({n, PropertyKind::Bool});
        } else if constexpr (engine::IntegerField<T>) {
            out->push_back({n, PropertyKind::Int,
                            static_cast<double>(std::numeric_limits<T>::min()),
                            static_cast<double>(std::numeric_limits<T>::max())});
        } else if constexpr (engine::EnumField<T>) {
            using U = std::underlying_type_t<T>;
            out->push_back({n, PropertyKind::Int,
                            static_cast<double>(std::numeric_limits<U>::min()),
                            static_cast<double>(std::numeric_limits<U>::max())});
        } else if constexpr (engine::FloatField<T>) {
            out->push_back({n, PropertyKind::Float,
                            -static_cast<double>(std::numeric_limits<float>::max()),
                            static_cast<double>(std::numeric_limits<float>::max())});
        } else if constexpr (std::is_same_v<T, std::string>) {
            out->push_back({n, PropertyKind::String});
        }
    }
};

struct FieldSetter {
    const nlohmann::json* properties;
    template <class T>
    void operator()(std::string_view name, T& field) {
        auto it = properties->find(std::string(name));
        if (it == properties->end()) return;
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) field = it->get<bool>();
        } else if constexpr (engine::IntegerField<T>) {
            if (it->is_number_integer()) field = static_cast<T>(it->get<long long>());
        } else if constexpr (engine::EnumField<T>) {
            if (it->is_number_integer()) field = static_cast<T>(it->get<long long>());
        } else if constexpr (engine::FloatField<T>) {
            if (it->is_number()) field = static_cast<T>(it->get<double>());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string()) field = it->get<std::string>();
        }
    }
};

}  // namespace designer_detail

// The property specs of T's scalar fields (T is default-constructed to walk them).
template <class T>
std::vector<PropertySpec> PropertiesOf() {
    T probe{};
    std::vector<PropertySpec> out;
    designer_detail::SpecCollector collect{&out};
    probe.fields(collect);
    return out;
}

// Copies the object's properties (checked by the loader against PropertiesOf<T>()) onto target.
template <class T>
void SetDesignerFields(T& target, const LevelObject& o) {
    designer_detail::FieldSetter set{&o.properties};
    target.fields(set);
}

}  // namespace game
