#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace rt::symjson {

using json = nlohmann::json;

// Every fault of a symbol file goes through here: `where` names the file, the symbol and the
// entry ("ui.json: symbol 'Panel': children[2].keys[0]").
[[noreturn]] void fail(const std::string& where, const std::string& what);

void allowOnly(const json& obj, std::initializer_list<const char*> fields, const std::string& where);
const json& object(const json& j, const std::string& where);
const json& array(const json& j, const std::string& where);
double number(const json& j, const std::string& where);
int integer(const json& j, const std::string& where);
bool boolean(const json& j, const std::string& where);
const std::string& text(const json& j, const std::string& where);
// "#RRGGBB" or a number.
uint32_t color(const json& j, const std::string& where);

} // namespace rt::symjson
