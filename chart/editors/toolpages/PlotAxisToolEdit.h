// PlotAxisToolEdit: the page of a tool bound to an axis, TAxisToolEditor: the
// "&Axis:" list and the "&Border..." pen button; the axis tool pages build on it.
#pragma once

#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "platform/win/Forms.h"

class TButtonPen;
class TComboBox;
class TLabel;
class TPanel;
class TPlotCustomToolAxis;

class TAxisToolEditor : public TForm {
    KW_CLASS(TAxisToolEditor, TForm)
public:
    explicit TAxisToolEditor(TComponent* AOwner);
    // How far a custom axis' entry sits below its place in the chart's axis list.
    static int DepthAxesOffset() { return ToolDepthAxesOffset; }

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* CBAxis = nullptr;
    TButtonPen* BPen = nullptr;

    void FormShow(TObject* Sender);
    void CBAxisChange(TObject* Sender);

protected:
    // The bound tool; nil when none (or freed).
    TPlotCustomToolAxis* AxisTool() const;
    // Places the pages' own controls under the top panel.
    TToolPageLayout FLayout;
};
