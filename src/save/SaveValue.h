#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class SaveValue;

using SaveArray = std::vector<SaveValue>;
using VecI = std::vector<int32_t>;
using VecUI = std::vector<uint32_t>;
using VecN = std::vector<double>;
using VecB = std::vector<bool>;
// A text vector may hold null elements.
using VecS = std::vector<std::optional<std::string>>;
using VVI = std::vector<VecI>;
using VVUI = std::vector<VecUI>;
using VVN = std::vector<VecN>;
using VVB = std::vector<VecB>;
using VVS = std::vector<VecS>;

// One value of a store's `data`: a scalar (number, text, boolean), null, undefined, a plain array,
// or a typed vector. Arrays and vectors are held by shared pointer, so a caller that keeps the
// same pointer sees the store's container and may change it in place:
//     auto lane = std::make_shared<VecI>(18, -1);
//     store.data["laneSushiNos"] = SaveValue(lane);   // later: (*lane)[3] = 7; store.flush();
class SaveValue {
public:
    enum class Kind { Undefined, Null, Number, Text, Bool, Array, VI, VUI, VN, VB, VS, VVI, VVUI, VVN, VVB, VVS };
    struct Undefined {};
    struct Null {};

    SaveValue() = default;
    SaveValue(Null) : v_(Null{}) {}
    // Every number is held as a double, as the game's numbers are.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    SaveValue(T n) : v_(static_cast<double>(n))
    {
    }
    SaveValue(bool b) : v_(b) {}
    SaveValue(std::string s) : v_(std::move(s)) {}
    SaveValue(const char* s) : v_(std::string(s)) {}
    SaveValue(std::shared_ptr<SaveArray> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VecI> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VecUI> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VecN> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VecB> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VecS> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VVI> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VVUI> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VVN> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VVB> a) : v_(std::move(a)) {}
    SaveValue(std::shared_ptr<VVS> a) : v_(std::move(a)) {}

    static SaveValue null() { return SaveValue(Null{}); }
    static SaveValue array(SaveArray a = {}) { return SaveValue(std::make_shared<SaveArray>(std::move(a))); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    // Null or undefined: what a flush deletes.
    bool isNullish() const { return kind() <= Kind::Null; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isScalar() const { return kind() == Kind::Number || kind() == Kind::Text || kind() == Kind::Bool; }
    // A plain array or a typed vector.
    bool isContainer() const { return kind() >= Kind::Array; }
    bool isVector() const { return kind() > Kind::Array; }

    // Raw access; the kind must match.
    double number() const { return std::get<double>(v_); }
    const std::string& text() const { return std::get<std::string>(v_); }
    bool boolean() const { return std::get<bool>(v_); }
    // The shared container of that kind, or null when the value is of another kind.
    template <class T>
    std::shared_ptr<T> get() const
    {
        auto* p = std::get_if<std::shared_ptr<T>>(&v_);
        return p ? *p : nullptr;
    }

    // The numeric cast readers use: numbers as they are, texts by their decimal reading (the empty
    // text is 0, anything else that is no number is NaN), booleans 1 or 0, null 0, the rest NaN.
    double toNumber() const;
    // The 32-bit integer cast: the numeric cast truncated and wrapped; NaN and infinities give 0.
    int32_t toInt() const;
    uint32_t toUint() const;
    // The text cast: numbers in their shortest form, booleans "true" / "false", null "null",
    // undefined "undefined", arrays their elements joined by ",".
    std::string toString() const;

    // A copy that shares nothing with this value (containers copied deeply).
    SaveValue deepCopy() const;

private:
    std::variant<Undefined, Null, double, std::string, bool, std::shared_ptr<SaveArray>, std::shared_ptr<VecI>,
                 std::shared_ptr<VecUI>, std::shared_ptr<VecN>, std::shared_ptr<VecB>, std::shared_ptr<VecS>,
                 std::shared_ptr<VVI>, std::shared_ptr<VVUI>, std::shared_ptr<VVN>, std::shared_ptr<VVB>,
                 std::shared_ptr<VVS>>
        v_;
};

namespace savenum {
// A decimal reading of a text: optional sign, digits, fraction and exponent, surrounding white
// space ignored, "Infinity" accepted; the empty (or blank) text is 0 and anything else NaN.
double readNumber(const std::string& s);
// The shortest text that reads back to the same double: integers as digits, exponent form
// ("1e+21", "1e-7") from 1e21 up and below 1e-6, "NaN", "Infinity", "-Infinity".
std::string numberText(double d);
} // namespace savenum

// The change test of a flush. Scalars: loose equality (two texts must be identical, a number
// equals a text that reads as the same number, a boolean counts as 1 or 0, NaN equals nothing).
bool looseEquals(const SaveValue& a, const SaveValue& b);
// Arrays and vectors: same container kind and length, and element by element equal values of the
// same type (a number and its text differ), nested arrays compared the same way.
bool sameContent(const SaveValue& a, const SaveValue& b);
