#include "textio/DecimalMark.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

// A locale object of its own, so the process's global locale (and with it
// every other conversion) stays as it is.
char ReadDecimalMark()
{
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr))
        return '.';
    const char mark = DecimalMarkFromRadix(nl_langinfo_l(RADIXCHAR, numeric));
    freelocale(numeric);
    return mark;
}

char DecimalMarkFromRadix(const char *radix)
{
    if (radix == nullptr || radix[0] == '\0' || radix[1] != '\0')
        return '.';
    return radix[0];
}
