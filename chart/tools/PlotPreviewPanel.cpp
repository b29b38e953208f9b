// PlotPreviewPanel: the page preview with draggable margins, and printing.
#include "chart/tools/PlotPreviewPanel.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/Math.h"
#include "platform/services/Printers.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Draws a small picture of the printed page and prints the same panels. InternalDraw works out the
// sheet, then the margins rectangle on it, then draws each listed panel's image clipped to its
// place, and last the margin lines. It leaves FPaperRect and FMarginsRect behind, and the mouse
// code hit-tests and drags against them, so they mean something only after a draw. A drag turns
// pixels back into percentages in the first panel's PrintMargins, from which the next draw starts
// again.
KW_IMPLEMENT_CLASS(TPreviewChartPen)
void TPreviewChartPen::DescribeClass(TClassBuilder<TPreviewChartPen>& c) {
    c.Property("SmallDots", &TPreviewChartPen::SmallDots, &TPreviewChartPen::SetSmallDots)
        .Stored(&TPreviewChartPen::IsSmallDotsStored);
    c.Property("Style", &TPreviewChartPen::Style, &TPreviewChartPen::SetStyle)
        .Stored(&TPreviewChartPen::IsStyleStored);
}

// Both start at the very values that IsStyleStored and IsSmallDotsStored treat as not worth
// storing, so change the two sides together.
TPreviewChartPen::TPreviewChartPen(TNotifyEvent onChange) : TChartPen(onChange) {
    SetStyle(psDot);
    SetSmallDots(true);
}

// Compares addresses and returns the first match, or -1. A panel may be listed twice, as Add and
// Insert do not look for duplicates.
int TPlotPanelsList::IndexOf(const TCustomPlotPanel* Panel) const {
    auto it = std::find(FItems.begin(), FItems.end(), Panel);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TPlotPanelsList::Remove(const TCustomPlotPanel* Panel) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Panel), FItems.end());
}

KW_IMPLEMENT_CLASS(TPlotPreviewPanel)
void TPlotPreviewPanel::DescribeClass(TClassBuilder<TPlotPreviewPanel>& c) {
    c.Property("AllowMove", &TPlotPreviewPanel::AllowMove, &TPlotPreviewPanel::SetAllowMove).Default(true);
    c.Property("AllowResize", &TPlotPreviewPanel::AllowResize, &TPlotPreviewPanel::SetAllowResize).Default(true);
    c.Property("AsBitmap", &TPlotPreviewPanel::AsBitmap, &TPlotPreviewPanel::SetAsBitmap).Default(false);
    c.Property("DragImage", &TPlotPreviewPanel::DragImage, &TPlotPreviewPanel::SetDragImage).Default(false);
    c.Property("Margins", &TPlotPreviewPanel::Margins, &TPlotPreviewPanel::SetMargins);
    c.Property("Orientation", &TPlotPreviewPanel::Orientation, &TPlotPreviewPanel::SetOrientation)
        .Default(ppoDefault);
    c.Property("Panel", &TPlotPreviewPanel::Panel, &TPlotPreviewPanel::SetPanel);
    c.Property("PaperColor", &TPlotPreviewPanel::PaperColor, &TPlotPreviewPanel::SetPaperColor).Default(clWhite);
    c.Property("PaperShadow", &TPlotPreviewPanel::PaperShadow, &TPlotPreviewPanel::SetPaperShadow);
    c.Property("ShowImage", &TPlotPreviewPanel::ShowImage, &TPlotPreviewPanel::SetShowImage).Default(true);
    c.Property("SmoothBitmap", &TPlotPreviewPanel::SmoothBitmap, &TPlotPreviewPanel::SetSmoothBitmap).Default(true);
    c.Property("Title", &TPlotPreviewPanel::GetTitle, &TPlotPreviewPanel::SetTitle);
    c.Property("OnAfterDraw", &TPlotPreviewPanel::OnAfterDraw);
    c.Property("OnChangeMargins", &TPlotPreviewPanel::OnChangeMargins);
}

TPlotPreviewPanel::TPlotPreviewPanel(TComponent* AOwner) : TCustomPlotPanelExtended(AOwner) {
    FMargins = new TPreviewChartPen(TNotifyEvent(this, &TPlotPreviewPanel::MarginsPenChanged));
    FPaperShadow = new TPlotShadow(TNotifyEvent(this, &TPlotPreviewPanel::PaperShadowChanged));
    FPaperShadow->SetColor(static_cast<TColor>(0x808080));
    FPaperShadow->SetSize(4);
    FPaperShadow->SetDefaultColor(static_cast<TColor>(0x808080));
    FPaperShadow->SetDefaultSize(4);
    SetBounds(Left(), Top(), 432, 312);
}

TPlotPreviewPanel::~TPlotPreviewPanel() {
    delete FMargins;
    delete FPaperShadow;
}

void TPlotPreviewPanel::SetOrientation(TPlotPreviewPanelOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    Invalidate();
}

// Replaces the first entry and leaves the others in place; with nullptr the entry is only removed,
// so the next one, if there is one, becomes Panel(). Outside loading, a new panel also resets
// AsBitmap by whether its canvas supports full rotation, overriding an earlier choice.
void TPlotPreviewPanel::SetPanel(TCustomPlotPanel* Value) {
    if (Value == Panel() || Value == this) return;
    if (FPanels.Count() > 0) {
        TCustomPlotPanel* old = FPanels[0];
        FPanels.Delete(0);
        // The old panel may be listed a second time, and then its destruction must still be
        // reported here.
        if (FPanels.IndexOf(old) < 0) old->RemoveFreeNotification(this);
    }
    if (Value && FPanels.IndexOf(Value) < 0) {
        FPanels.Insert(0, Value);
        Value->FreeNotification(this);
    }
    // A preview being read keeps the choice it was saved with.
    if (Value && !ComponentState().Contains(csLoading))
        FAsBitmap = Value->Canvas3D() && Value->Canvas3D()->GetSupportsFullRotation();
    Invalidate();
}

// Drops a panel that is being destroyed, so that no later draw follows its pointer. The loop runs
// backwards because Delete shifts later entries down, and goes on after a hit because of possible
// duplicates.
void TPlotPreviewPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPlotPanelExtended::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Compared by address: a panel being destroyed is no longer a panel to dynamic_cast.
    for (int t = FPanels.Count() - 1; t >= 0; --t)
        if (static_cast<TComponent*>(FPanels[t]) == AComponent) {
            FPanels.Delete(t);
            Invalidate();
        }
}

// Changes the shared printer object, not just this preview. ppoDefault leaves the printer's own
// setting alone.
void TPlotPreviewPanel::CheckOrientation() {
    TPrinter* printer = Printer();
    if (!printer->HasPrinter() || FOrientation == ppoDefault) return;
    printer->SetOrientation(FOrientation == ppoPortrait ? poPortrait : poLandscape);
}

// Fits a sheet of the page's proportions into the client area, with about a tenth left free at
// both ends of the tighter direction. The orientation is set first because it can swap the page
// width and height read below.
TRect TPlotPreviewPanel::CalcPaperRect() {
    CheckOrientation();
    double pw = 0, ph = 0;
    try {
        TPrinter* printer = Printer();
        // Thrown to share the path of a printer that fails when asked: the catch takes the
        // screen's size for the page's, or 0 without a Screen.
        if (!printer->HasPrinter()) throw EPrinter("no printer");
        pw = printer->PageWidth();
        ph = printer->PageHeight();
    } catch (const Exception&) {
        pw = Screen ? Screen->Width() : 0;
        ph = Screen ? Screen->Height() : 0;
    }
    const int cw = ClientWidth(), ch = ClientHeight();
    TRect r;
    // Compares pw/ph with cw/ch without dividing by a size that may be 0. True means the height is
    // the limit. A page of 2100 by 2970 in a client area of 432 by 312 gives 655200 < 1283040, so
    // Top is 31, height 312 - 62 = 250, width 176 and Left 128: the sheet spans 128 to 304 and 31
    // to 281.
    if (pw * ch < ph * cw) {
        r.Top = static_cast<int>(Round(ch / 10.0));
        const int height = ch - static_cast<int>(Round(ch / 5.0));
        const int width = ph > 0 ? static_cast<int>(height * pw / ph) : cw;
        r.Left = (cw - width) / 2;
        r.Right = r.Left + width;
        r.Bottom = r.Top + height;
    } else {
        r.Left = static_cast<int>(Round(cw / 10.0));
        const int width = cw - static_cast<int>(Round(cw / 5.0));
        const int height = pw > 0 ? static_cast<int>(width * ph / pw) : ch;
        r.Top = (ch - height) / 2;
        r.Right = r.Left + width;
        r.Bottom = r.Top + height;
    }
    if (OnPaperRect) OnPaperRect(this, r);
    return r;
}

namespace {
int PartOf(int margin, int size) {
    return static_cast<int>(std::lround(static_cast<double>(margin) * size / 100.0));
}
bool HasPrinter() {
    return Printer()->HasPrinter();
}
}  // namespace

// Turns margins held as percentages into a pixel rectangle, taking 15 a side without a panel. It
// reads FPaperRect, which must be set first, and with a printer present it overwrites the
// PrintMargins of a proportional panel. On a sheet from 128 to 304, 15 percent of 176 is 26, so
// the image runs from 154 to 278.
TRect TPlotPreviewPanel::CalcImagePrintMargins(TCustomPlotPanel* APanel) {
    TRect m(15, 15, 15, 15);
    if (APanel) {
        if (APanel->PrintProportional && HasPrinter()) APanel->PrintMargins = APanel->CalcProportionalMargins();
        m = APanel->PrintMargins;
    }
    const TRect& p = FPaperRect;
    const int w = p.Width(), h = p.Height();
    return TRect(p.Left + PartOf(m.Left, w), p.Top + PartOf(m.Top, h), p.Right - PartOf(m.Right, w),
                 p.Bottom - PartOf(m.Bottom, h));
}

// The size comes from CalcMetaBounds, not from R, so callers stretch the bitmap into place. It is
// kept at one pixel or more each way. The caller owns the result.
TBitmap* TPlotPreviewPanel::CreatePrintingBitmap(TCustomPlotPanel* APanel, const TRect& R) {
    TRect r(0, 0, R.Width(), R.Height());
    int lw = 0, lh = 0, vw = 0, vh = 0;
    APanel->CalcMetaBounds(r, APanel->GetRectangle(), lw, lh, vw, vh);
    return APanel->PlotCreateBitmap(FPaperColor, TRect(0, 0, std::max(1, lw), std::max(1, lh)), pf24bit);
}

void TPlotPreviewPanel::DrawPanelImage(TCustomPlotPanel* APanel, const TRect& R) {
    TCanvas3D* canvas = Canvas3D();
    if (FAsBitmap) {
        std::unique_ptr<TBitmap> bitmap(CreatePrintingBitmap(APanel, R));
        if (FSmoothBitmap && R.Width() > 0 && R.Height() > 0) {
            TBitmap smooth;
            smooth.SetPixelFormat(pf24bit);
            smooth.SetSize(R.Width(), R.Height());
            SmoothStretch(bitmap.get(), &smooth);
            canvas->Draw(R.Left, R.Top, &smooth);
        } else {
            canvas->StretchDraw(R, bitmap.get());
        }
        return;
    }
    TRect r(0, 0, R.Width(), R.Height());
    int lw = 0, lh = 0, vw = 0, vh = 0;
    APanel->CalcMetaBounds(r, APanel->GetRectangle(), lw, lh, vw, vh);
    std::unique_ptr<TMetafile> meta(APanel->PlotCreateMetafile(true, TRect(0, 0, std::max(1, lw), std::max(1, lh))));
    canvas->StretchDraw(R, meta.get());
}

// The lines cross the whole sheet. Left and top lie one pixel outside R; R.Right and R.Bottom are
// already just past the image.
void TPlotPreviewPanel::DrawMarginLines(const TRect& R) {
    if (!FMargins->Visible()) return;
    TCanvas3D* canvas = Canvas3D();
    canvas->AssignVisiblePen(FMargins);
    // In this mode drawing the same line twice restores the pixels under it. MouseMove erases that
    // way, so both passes need the same rectangle and pen.
    canvas->Pen()->SetMode(pmNotXor);
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    const TRect& p = FPaperRect;
    canvas->DoVertLine(R.Left - 1, p.Top + 1, p.Bottom);
    canvas->DoVertLine(R.Right, p.Top + 1, p.Bottom);
    canvas->DoHorizLine(p.Left + 1, p.Right, R.Top - 1);
    canvas->DoHorizLine(p.Left + 1, p.Right, R.Bottom);
    canvas->Pen()->SetMode(pmCopy);
}

void TPlotPreviewPanel::InternalDraw(const TRect& UserRect) {
    TCanvas3D* canvas = Canvas3D();
    if (!canvas) return;
    PanelPaint(UserRect);
    RecalcWidthHeight(UserRect);
    canvas->ResetState();
    FPaperRect = CalcPaperRect();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FPaperColor);
    canvas->Rectangle(FPaperRect);
    FPaperShadow->Draw(canvas, FPaperRect);
    FMarginsRect = CalcImagePrintMargins(Panel());
    for (int t = 0; t < FPanels.Count(); ++t) {
        TCustomPlotPanel* panel = FPanels[t];
        const TRect r = CalcImagePrintMargins(panel);
        // Lowers Printing when the scope ends, also when drawing throws, so the live panel is not
        // left in its printing state.
        struct PrintingFlag {
            TCustomPlotPanel* Panel;
            ~PrintingFlag() { Panel->Printing = false; }
        } flag{panel};
        panel->Printing = true;
        canvas->ClipRectangle(panel->CanClip() ? r : FPaperRect);
        try {
            if (FShowImage) DrawPanelImage(panel, r);
        } catch (...) {
            // Undone before the exception leaves, or the clip would still limit later drawing on
            // this canvas.
            canvas->UnClipRectangle();
            throw;
        }
        canvas->UnClipRectangle();
    }
    DrawMarginLines(FMarginsRect);
    canvas->ResetState();
    OnAfterDraw(this);
}

// Corners come before edges, because a point near a corner is near two edges as well. With the
// left line at 154, X from 150 to 158 is near it. With resizing off, the part of an edge zone that
// lies inside the image counts as zone 5 if moving is allowed.
int TPlotPreviewPanel::WhereIsCursor(int X, int Y) const {
    constexpr int tol = 4;
    const TRect& m = FMarginsRect;
    const auto near = [](int a, int b) { return std::abs(a - b) <= tol; };
    const bool l = near(X, m.Left), r = near(X, m.Right), t = near(Y, m.Top), b = near(Y, m.Bottom);
    int zone = 0;
    if (l && t) zone = 6;
    else if (l && b) zone = 8;
    else if (r && t) zone = 7;
    else if (r && b) zone = 9;
    else if (l && Y >= m.Top && Y <= m.Bottom) zone = 1;
    else if (r && Y >= m.Top && Y <= m.Bottom) zone = 3;
    else if (t && X >= m.Left && X <= m.Right) zone = 2;
    else if (b && X >= m.Left && X <= m.Right) zone = 4;
    if (zone != 0 && !FAllowResize) zone = 0;
    // Inside: every pixel the image is drawn on, its first column and row too.
    if (zone == 0 && X >= m.Left && X < m.Right && Y >= m.Top && Y < m.Bottom) zone = FAllowMove ? 5 : 0;
    return zone;
}

TCursor TPlotPreviewPanel::ZoneCursor(int Zone) {
    switch (Zone) {
        case 1: case 3: return crHSplit;
        case 2: case 4: return crVSplit;
        case 5: return crPlotHand;
        case 6: case 9: return crSizeNWSE;
        case 7: case 8: return crSizeNESW;
        default: return crDefault;
    }
}

void TPlotPreviewPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomPlotPanelExtended::MouseDown(Button, Shift, X, Y);
    FDragged = WhereIsCursor(X, Y);
    if (FDragged == 5) {
        // A move is measured from this point and rectangle, not from the previous step, so a
        // refused step loses nothing.
        FOldPos = TPoint(X, Y);
        FOldRect = FMarginsRect;
    }
}

void TPlotPreviewPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomPlotPanelExtended::MouseMove(Shift, X, Y);
    const TRect& p = FPaperRect;
    // Positions off the sheet are ignored, so a drag waits at its last accepted place until the
    // mouse returns.
    if (X < p.Left || X > p.Right || Y < p.Top || Y > p.Bottom) return;
    if (FDragged == 0) {
        SetCursor(ZoneCursor(WhereIsCursor(X, Y)));
        return;
    }
    if (!FDragImage) DrawMarginLines(FMarginsRect);   // not-xor: erases the old lines
    TRect& m = FMarginsRect;
    // These tests keep the rectangle from turning inside out or leaving the sheet. A corner needs
    // both of its tests, so a step that fails one moves neither line.
    const bool left = p.Left <= X && X < m.Right, top = p.Top <= Y && Y < m.Bottom;
    const bool right = m.Left < X && X <= p.Right, bottom = m.Top < Y && Y <= p.Bottom;
    switch (FDragged) {
        case 1: if (left) m.Left = X; break;
        case 2: if (top) m.Top = Y; break;
        case 3: if (right) m.Right = X; break;
        case 4: if (bottom) m.Bottom = Y; break;
        case 6: if (left && top) { m.Left = X; m.Top = Y; } break;
        case 7: if (right && top) { m.Right = X; m.Top = Y; } break;
        case 8: if (left && bottom) { m.Left = X; m.Bottom = Y; } break;
        case 9: if (right && bottom) { m.Right = X; m.Bottom = Y; } break;
        case 5: {
            const int dx = X - FOldPos.x, dy = Y - FOldPos.y;
            const TRect moved(FOldRect.Left + dx, FOldRect.Top + dy, FOldRect.Right + dx, FOldRect.Bottom + dy);
            // A move across the sheet's edge is dropped whole rather than cut off, which keeps the
            // image's size.
            if (moved.Left >= p.Left && moved.Top >= p.Top && moved.Right <= p.Right && moved.Bottom <= p.Bottom)
                m = moved;
            break;
        }
        default: break;
    }
    if (TCustomPlotPanel* panel = Panel()) {
        // Otherwise the next CalcImagePrintMargins could replace the dragged margins with
        // proportional ones.
        panel->PrintProportional = false;
        const double w = p.Width(), h = p.Height();
        // The reverse of PartOf: a left line at 170 on a sheet from 128 to 304 gives 42 * 100 /
        // 176, rounded to 24, which the next draw puts at 170 again. Other positions may shift
        // slightly then, as only whole percents are kept.
        if (w > 0 && h > 0)
            panel->PrintMargins = TRect(static_cast<int>(Round((m.Left - p.Left) * 100 / w)),
                                        static_cast<int>(Round((m.Top - p.Top) * 100 / h)),
                                        static_cast<int>(Round((p.Right - m.Right) * 100 / w)),
                                        static_cast<int>(Round((p.Bottom - m.Bottom) * 100 / h)));
        OnChangeMargins(this, true, panel->PrintMargins);
    }
    if (FDragImage)
        Invalidate();
    else
        DrawMarginLines(FMarginsRect);
}

void TPlotPreviewPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    CancelMouse = false;
    TCustomPlotPanelExtended::MouseUp(Button, Shift, X, Y);
    FDragged = 0;
    // Without DragImage only the lines have moved, and the image still sits at its old margins
    // until this redraw.
    if (!FDragImage) Invalidate();
}

// Sends the listed panels to one document with no page break between them, so they overlay one
// another as in the preview. With neither a Title nor a named first panel, the printer keeps the
// title it had.
void TPlotPreviewPanel::Print() {
    if (FPanels.Count() == 0) return;
    TScreenHourGlass wait;
    CheckOrientation();
    TPrinter* printer = Printer();
    if (!Title.IsEmpty())
        printer->Title = Title;
    else if (!Panel()->Name().IsEmpty())
        printer->Title = Panel()->Name();
    printer->BeginDoc();
    try {
        for (int t = 0; t < FPanels.Count(); ++t) {
            TCustomPlotPanel* panel = FPanels[t];
            const TRect r = panel->ChartPrintRect();
            if (FAsBitmap) {
                struct PrintingFlag {
                    TCustomPlotPanel* Panel;
                    ~PrintingFlag() { Panel->Printing = false; }
                } flag{panel};
                panel->Printing = true;
                std::unique_ptr<TBitmap> bitmap(CreatePrintingBitmap(panel, r));
                printer->Canvas()->StretchDraw(r, bitmap.get());
            } else {
                panel->PrintPartial(r);
            }
        }
        OnAfterDraw(this);
    } catch (...) {
        // Abort gives up the unfinished document; EndDoc follows only if the printer still reports
        // printing, so that no document stays open for the next job.
        printer->Abort();
        if (printer->Printing()) printer->EndDoc();
        throw;
    }
    printer->EndDoc();
}
