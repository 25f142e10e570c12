// LatinFoldTable and LatinKeyTable: how accented Latin letters U+00C0 to U+017F are stored and typed.
#include "common/latin_tables.h"

// One row per 16 code points; each character is the replacement of the code point at its place.
const char16_t LatinFoldTable[129] =
    u"ÃãÅåĄąĆćĆćĆćČčĎď"   // U+0100
    u"ÐðÉéĚěÉéĘęĚěĞğĞğ"   // U+0110
    u"ĞğĞğHhHhÍíÍíÎîIi"   // U+0120
    u"İı??JjKkKĹĺŁłĽľĹ"   // U+0130
    u"ĺŁłŃńŇňŇňńŃńÕõÔô"   // U+0140
    u"Őő??ŘřŘřŘřŚśŠšŞş"   // U+0150
    u"ŠšŤťŤťŤťÚúÚúÛûŮů"   // U+0160
    u"ŰűUuWwÝýÝŹźŻżŽž?";  // U+0170

// One row per 32 code points; each digit is the key of the code point at its place.
const char LatinKeyTable[193] =
    "22222222333344443666666068888907"   // U+00C0
    "22222222333344443666666068888909"   // U+00E0
    "22222222222222333333333333334444"   // U+0100
    "44444444444444444444555555555555"   // U+0120
    "55566666666666666666777777777777"   // U+0140
    "77888888888888888888999999999990";  // U+0160
