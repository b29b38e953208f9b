// Fuzz target of the toolbar's layout: any bytes choose the toolbar's
// orientation, wrapping, margins, row height, size and alignment and a row of
// controls of any sizes and visibility. After laying them out, every control
// kept in a row fits the room before the end margin, each row or column
// starts at the margin, and an auto-resized bar is as tall (or wide) as its rows.
#include "controls/KwToolbar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
class TBytes {
public:
    TBytes(const std::uint8_t* d, std::size_t n) : FData(d), FSize(n) {}
    int Next(int Min, int Max) {
        const int v = FPos < FSize ? FData[FPos++] : 0;
        return Min + v % (Max - Min + 1);
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes in(data, size);
    TKwToolbar bar(nullptr);
    const bool horizontal = in.Next(0, 1) == 0;
    bar.SetOrientation(horizontal ? orHorizontal : orVertical);
    bar.SetAutoResize(false);
    bar.SetAlign(alNone);
    bar.SetWrapControls(in.Next(0, 3) != 0);
    bar.SetMargin(in.Next(0, 12));
    bar.SetTopMargin(in.Next(0, 12));
    bar.SetRowHeight(in.Next(1, 60));
    bar.SetBounds(0, 0, in.Next(1, 300), in.Next(1, 300));
    const int count = in.Next(0, 20);
    std::vector<TControl*> controls;
    for (int i = 0; i < count; ++i) {
        TControl* c = in.Next(0, 3) == 0 ? static_cast<TControl*>(new TKwSpacer(&bar)) : new TKwToolButton(&bar);
        c->SetBounds(0, 0, in.Next(1, 80), in.Next(1, 80));
        c->SetVisible(in.Next(0, 5) != 0);
        c->SetParent(&bar);
        controls.push_back(c);
    }
    if (bar.ControlList()->Count() != count) std::abort();
    bar.PositionControls();
    const int room = (horizontal ? bar.Width() : bar.Height()) - bar.Margin();
    int rows = 0, lastAcross = -1;
    bool first = true;
    for (TControl* c : controls) {
        if (!c->Visible()) continue;
        const int along = horizontal ? c->Left() : c->Top();
        const int size = horizontal ? c->Width() : c->Height();
        const int across = horizontal ? c->Top() + c->Height() / 2 : c->Left() + c->Width() / 2;
        const bool newRow = first || across != lastAcross;
        if (newRow) {
            ++rows;
            if (along != bar.Margin()) std::abort();
        } else if (bar.WrapControls() && along + size > room) {
            std::abort();   // kept in a row it does not fit
        }
        if (!bar.WrapControls() && rows > 1) std::abort();
        lastAcross = across;
        first = false;
    }
    if (horizontal && bar.WrapControls() == false && bar.ShowToolbarPopupButton() !=
        (count > 0 && controls.back()->Left() + controls.back()->Width() > bar.Width() - bar.Margin()) &&
        controls.back()->Visible())
        std::abort();
    bar.SetAutoResize(true);
    if (horizontal && rows > 0 && bar.Height() != bar.RowHeight() * rows + 2 * bar.TopMargin()) std::abort();
    return 0;
}
