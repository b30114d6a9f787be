#include "FuzzTarget.h"

#include "save/OneSQL.h"
#include "save/SaveValue.h"

// One row of the save table as it is read back: the first line is the row's type code, the rest
// its text. Whatever is stored reads as a value, and once written, a value reads and writes back
// unchanged, so a save never changes by being loaded and saved again.
NL_FUZZ_TARGET(save_value)
{
    std::string in = fuzz::text(data, size);
    size_t eol = in.find('\n');
    std::string code = in.substr(0, eol);
    std::string text = eol == std::string::npos ? std::string() : in.substr(eol + 1);

    SaveValue read;
    if (code == "A" || code == "AA")
        read = OneSQL::csvToArray(text, code);
    else if (OneSQL::isVectorCode(code))
        read = OneSQL::csvToVector(text, code);
    else
        read = SaveValue(text);

    // Writing normalises what the text form cannot tell apart (NaN and undefined become empty or
    // zero, -0 is written 0); from then on a read and a write change nothing.
    auto [written, writtenCode] = OneSQL::arrayTOcsv(read);
    if (read.isContainer()) {
        SaveValue again = writtenCode == "A" || writtenCode == "AA" ? OneSQL::csvToArray(written, writtenCode)
                                                                    : OneSQL::csvToVector(written, writtenCode);
        auto [rewritten, rewrittenCode] = OneSQL::arrayTOcsv(again);
        fuzz::require(rewritten == written && rewrittenCode == writtenCode,
                      "a value read from the save is written back as it was read");
    }

    // The number readings of the same text agree with the writer's shortest form.
    double n = savenum::readNumber(text);
    if (n == n)
        fuzz::require(savenum::readNumber(savenum::numberText(n)) == n, "numbers survive their text form");
    (void)read.toString();
    (void)read.toInt();
    (void)read.toUint();
    return 0;
}
