// UnitHistory: the protocol window.
#include "app/UnitHistory.h"

#include "platform/rtl/ComponentStream.h"

namespace {
// Registers the form's resource and memo class, and ties the name Memo1 to its field.
const bool gHistoryForm = RegisterFormResource("TForm_History",
#include "UnitHistory.dfm.inc"
);
// The comma expression lets the registration run as a constant's initialiser, during static
// initialisation.
const bool gUnitHistoryFormClasses = (RegisterClasses({TKwMemo::StaticClass()}), true);
}  // namespace

KW_IMPLEMENT_CLASS(TForm_History)
void TForm_History::DescribeClass(TClassBuilder<TForm_History>& c) { c.Field("Memo1", &TForm_History::Memo1); }
