#include "FuzzTarget.h"

#include "state/TableText.h"

// The parameter tables' reading rules on any text, split both ways the tables are: lines keep
// their positions in rising order, and every field has its three number readings.
NL_FUZZ_TARGET(table_text)
{
    std::string text = TableText::normaliseClipText(fuzz::text(data, size));
    fuzz::require(text.find('\n') == std::string::npos, "clip texts end their lines with CR only");
    for (char separator : {',', '\t'}) {
        int last = -1;
        for (const auto& line : TableText::lines(text, separator)) {
            fuzz::require(line.position > last && !line.fields.empty(), "lines keep their positions");
            last = line.position;
            for (const auto& field : line.fields) {
                (void)TableText::toFloat(field);
                (void)TableText::toInt(field);
                (void)TableText::integerPrefix(field);
            }
        }
    }
    return 0;
}
