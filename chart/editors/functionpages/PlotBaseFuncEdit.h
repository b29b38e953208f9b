// PlotBaseFuncEdit: the base of the option pages of a computing function,
// TBaseFunctionEditor, embedded in the "Options" tab of the function page.
// A page only enables the function page's Apply while the user types; Apply
// runs the page's close query, which writes the options into the function
// (creating it for the function page's series when it has none yet).
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TPlotFunction;

class TBaseFunctionEditor : public TForm {
    KW_CLASS(TBaseFunctionEditor, TForm)
public:
    explicit TBaseFunctionEditor(TComponent* AOwner);

    // The edited function, from Tag when shown; nil when the series has none yet.
    TPlotFunction* TheFunction = nullptr;

    // Writes the controls into TheFunction. An override runs the inherited one first.
    virtual void ApplyFormChanges() {}
    // Loads the controls from TheFunction. An override runs the inherited one first.
    virtual void SetFunction() {}

    // Enables the Apply button of the owning function page.
    void EnableApply();
    // True while SetFunction runs from the show handler.
    bool Loading() const { return FLoading; }

    // Forgets TheFunction when it is freed (the series got another one).
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    // Writes the options: creates the function when missing, then runs
    // ApplyFormChanges inside the function's update. A field that does not
    // convert raises there: the fields written before it stay written and
    // the update is ended all the same.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    void Watch(TPlotFunction* Function);
    bool FLoading = false;
    TPlotFunction* FWatched = nullptr;
};
