#include "engine/platform/json_record.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine::json_detail {
namespace {

using Json = nlohmann::json;

// Node is only ever a view of a Json value; these are the two directions of that view.
const Json& J(const Node& node) {
    return *reinterpret_cast<const Json*>(&node);
}
const Node& AsNode(const Json& json) {
    return *reinterpret_cast<const Node*>(&json);
}

// Doubles at or beyond this magnitude round to infinity as floats (FLT_MAX plus half an ulp).
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one (stray
// continuation bytes, overlong forms, surrogates, code points above U+10FFFF, cut sequences).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    std::size_t length;
    std::uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
    return length;
}

// Refuses, before anything is built, text nested deeper than kMaxJsonDepth (brackets inside
// strings do not count) and text with a NUL byte (the parser would take it for the end of the
// input and ignore what follows). Other malformed text is left to the parser.
void PreScan(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (c == '\0') throw JsonRecordError("JSON text is malformed: it contains a NUL byte");
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth)
                    throw JsonRecordError("JSON text nests deeper than " +
                                          std::to_string(kMaxJsonDepth) + " levels");
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
}

std::string Describe(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "the number " + json.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "the integer " + json.dump();
        default:
            return std::string(json.type_name());
    }
}

[[noreturn]] void FailType(const Json& json, std::string_view expected, const ReadContext& ctx) {
    ctx.Fail("expected " + std::string(expected) + ", found " + Describe(json));
}

}  // namespace

void AppendInteger(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

namespace {
// JSON has no NaN or infinity; write the nearest number the reader accepts instead of text it
// would refuse (which would cost the whole record at the next read).
template <class F>
void AppendFinite(std::string& out, F value) {
    if (std::isnan(value)) value = 0;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<F>::max(), value);
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";  // "-0" would read back as the integer 0 and lose the sign
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest form
    if constexpr (std::is_same_v<F, float>) {
        // Readers parse numbers as doubles and round those to float. For a few floats (such as
        // 7.038531e-26) that second rounding misses the float the shortest text names; their
        // exact value as a double reads back right.
        double back = 0;
        std::from_chars(buffer, result.ptr, back);
        if (static_cast<float>(back) != value)
            result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    }
    out.append(buffer, result.ptr);
}
}  // namespace

void AppendFloat(std::string& out, float value) {
    AppendFinite(out, value);
}
void AppendDouble(std::string& out, double value) {
    AppendFinite(out, value);
}

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

void AppendString(std::string& out, std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;  // start of the pending stretch that needs no escaping
    std::size_t i = 0;
    while (i < value.size()) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(value, i);
            if (length != 0) {
                i += length;
                continue;
            }
        }
        out.append(value.substr(run, i - run));
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not valid UTF-8
                }
                break;
        }
        run = ++i;
    }
    out.append(value.substr(run));
    out.push_back('"');
}

void ReadContext::Fail(std::string_view problem) const {
    std::string where;
    for (const Step& step : path_) {
        if (step.name.empty()) {
            where += '[' + std::to_string(step.index) + ']';
        } else {
            if (!where.empty()) where += '.';
            where += step.name;
        }
    }
    if (where.empty())
        throw JsonRecordError("JSON text does not fit the record: " + std::string(problem));
    throw JsonRecordError("JSON field \"" + where + "\": " + std::string(problem));
}

void ExpectObject(const Node& node, const ReadContext& ctx) {
    if (!J(node).is_object()) FailType(J(node), "an object", ctx);
}

const Node* FindMember(const Node& object, std::string_view key) {
    const Json& json = J(object);
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &AsNode(*it);
}

std::size_t ExpectArray(const Node& node, const ReadContext& ctx) {
    if (!J(node).is_array()) FailType(J(node), "an array", ctx);
    return J(node).size();
}

const Node& Element(const Node& array, std::size_t index) {
    return AsNode(J(array)[index]);
}

long long ReadInteger(const Node& node, long long min, long long max, const ReadContext& ctx) {
    const Json& json = J(node);
    const auto outOfRange = [&] {
        ctx.Fail(json.dump() + " is out of range (" + std::to_string(min) + " to " +
                 std::to_string(max) + ")");
    };
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max)) outOfRange();
        return static_cast<long long>(value);
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (value < min || value > max) outOfRange();
        return value;
    }
    FailType(json, "an integer", ctx);
}

double ReadDouble(const Node& node, const ReadContext& ctx) {
    const Json& json = J(node);
    if (!json.is_number()) FailType(json, "a number", ctx);
    return json.get<double>();
}

float ReadFloat(const Node& node, const ReadContext& ctx) {
    const double value = ReadDouble(node, ctx);
    if (!(std::fabs(value) < kFloatOverflow))
        ctx.Fail(J(node).dump() + " is out of the range of a float");
    return static_cast<float>(value);
}

bool ReadBool(const Node& node, const ReadContext& ctx) {
    const Json& json = J(node);
    if (!json.is_boolean()) FailType(json, "true or false", ctx);
    return json.get<bool>();
}

void ReadString(const Node& node, std::string& out, const ReadContext& ctx) {
    const Json& json = J(node);
    if (!json.is_string()) FailType(json, "a string", ctx);
    out = json.get_ref<const std::string&>();
}

void Parse(std::string_view text, RootReader read, void* target) {
    try {
        PreScan(text);
        const Json root = Json::parse(text.begin(), text.end());
        ReadContext ctx;
        read(target, AsNode(root), ctx);
    } catch (const JsonRecordError&) {
        throw;
    } catch (const Json::parse_error& e) {
        throw JsonRecordError(std::string("JSON text is malformed: ") + e.what());
    } catch (const Json::exception& e) {
        // out_of_range (a number too large for a double), type_error, invalid_iterator,
        // other_error.
        throw JsonRecordError(std::string("JSON text cannot be read: ") + e.what());
    } catch (const std::exception& e) {
        throw JsonRecordError(std::string("JSON text cannot be read: ") + e.what());
    }
}

}  // namespace engine::json_detail
