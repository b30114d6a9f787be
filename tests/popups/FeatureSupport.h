#pragma once
#include "PopupFixture.h"

#include "state/Pro.h"

#include <sstream>
#include <string>
#include <vector>

namespace poptest {

// A source of the tables or files as shipped (`read`), except that `table` loses the row at line
// `line` (counted from 1): the line stays but is no row any more, so that number has no row.
inline Pro::TextSource withoutRow(std::string (*read)(const std::string&), const std::string& table, int line)
{
    return [read, table, line](const std::string& name) {
        std::string text = read(name);
        if (name != table)
            return text;
        // The tables' lines end in "\r" once read.
        std::istringstream in(text);
        std::string out, l;
        for (int i = 1; std::getline(in, l, '\r'); ++i)
            out += (i == line ? std::to_string(line) : l) + "\r";
        return out;
    };
}

// The popups' fixture on tables of our making (set `tables` or `files` before SetUp).
class FeatureFixture : public PopupFixture {
protected:
    Pro::TextSource tables;
    Pro::TextSource files;
    void SetUp() override
    {
        if (tables || files)
            pro = std::make_unique<Pro>(tables, files);
        PopupFixture::SetUp();
    }
    // The saved elements of a vector key, as the game store's file holds them now.
    std::vector<int> savedInts(const std::string& key) const
    {
        std::vector<int> out;
        for (const std::string& row : gameRows()) {
            if (row.rfind(key + "=", 0) != 0)
                continue;
            std::istringstream in(row.substr(key.size() + 1, row.rfind(':') - key.size() - 1));
            for (std::string v; std::getline(in, v);)
                out.push_back(std::stoi(v));
        }
        return out;
    }
    // The saved value of a scalar key.
    std::string saved(const std::string& key) const
    {
        for (const std::string& row : gameRows())
            if (row.rfind(key + "=", 0) == 0)
                return row.substr(key.size() + 1, row.rfind(':') - key.size() - 1);
        return "";
    }
};

} // namespace poptest
