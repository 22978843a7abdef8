/*
 * Builds the starting sheets and names from literals converted to CP932.
 */
#include "sheets/SampleData.h"

#include "textio/Cp932.h"

SampleData::SampleData()
    : sheetX(Cp932("   X  =")), sheetY(Cp932("   Y  =")), nameX(Cp932("Ｘ変数")),
      nameY(Cp932("Ｙ変数"))
{
}
