/*
 * Readers that turn a JSON value into a C++ type or throw through fail, so a value of the wrong
 * type or outside the range goes no further. Callers pass in `where`, which serves purely as the
 * start of the message and grows as they go deeper into the file. object, array and text return
 * references into the document they were given, so that document must outlive the result.
 */
#include "platform/symbols/JsonFields.h"

#include "platform/symbols/LoadError.h"

#include <climits>
#include <cmath>

namespace rt::symjson {

void fail(const std::string& where, const std::string& what) { throw LoadError(where + ": " + what); }

void allowOnly(const json& obj, std::initializer_list<const char*> fields, const std::string& where)
{
    // One stray key fails the whole object, so a misspelt optional field is reported instead of
    // being ignored.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* f : fields)
            known = known || it.key() == f;
        if (!known)
            fail(where, "unknown field '" + it.key() + "'");
    }
}

const json& object(const json& j, const std::string& where)
{
    if (!j.is_object())
        fail(where, "expected an object");
    return j;
}

const json& array(const json& j, const std::string& where)
{
    if (!j.is_array())
        fail(where, "expected an array");
    return j;
}

double number(const json& j, const std::string& where)
{
    if (!j.is_number())
        fail(where, "expected a number, found " + j.dump());
    // Whole numbers pass the test above too and become doubles here.
    double v = j.get<double>();
    if (!std::isfinite(v))
        fail(where, "expected a finite number");
    return v;
}

int integer(const json& j, const std::string& where)
{
    if (!j.is_number_integer())
        fail(where, "expected a whole number, found " + j.dump());
    // NOTE: the conversion to int would wrap what does not fit, so 4294967297 frames would be one.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT_MAX)
                               : j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)
        fail(where, "whole number out of range: " + j.dump());
    return j.get<int>();
}

bool boolean(const json& j, const std::string& where)
{
    if (!j.is_boolean())
        fail(where, "expected true or false, found " + j.dump());
    return j.get<bool>();
}

const std::string& text(const json& j, const std::string& where)
{
    if (!j.is_string())
        fail(where, "expected a text, found " + j.dump());
    return j.get_ref<const std::string&>();
}

uint32_t color(const json& j, const std::string& where)
{
    if (j.is_number_unsigned() || j.is_number_integer()) {
        // An unsigned number above the long long range turns negative here and is refused as out
        // of range.
        auto v = j.get<long long>();
        if (v < 0 || v > 0xFFFFFF)
            fail(where, "colour out of range: " + j.dump());
        return uint32_t(v);
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() == 7 && s[0] == '#') {
            uint32_t v = 0;
            bool ok = true;
            // Two digits at work: "1A" gives 1, then 1 * 16 + 10 = 26. A bad digit counts as 0 and
            // clears ok, which leads to the fail at the end.
            for (size_t i = 1; i < 7; ++i) {
                char c = s[i];
                int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
                ok = ok && d >= 0;
                v = v * 16 + uint32_t(d < 0 ? 0 : d);
            }
            if (ok)
                return v;
        }
    }
    fail(where, "expected a colour \"#RRGGBB\", found " + j.dump());
}

} // namespace rt::symjson
