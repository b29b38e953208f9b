// The program's entry: sets "." as the decimal separator for the whole run,
// starts the application object with its title and the libraries' units
// (colour scheme, chart cursor), shows the main window and runs the message
// loop until the main window is closed. The full main window
// comes with its own unit; until then the entry shows an empty one.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/engine/PlotProcs.h"
#include "controls/KwCommon.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"

int main(int, char**) {
    const char savedSeparator = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = '.';
    InitApplication();
    try {
        Application->Initialize();
        InitializeUnits({{"KwCommon", &InitKwCommon, nullptr},
                         {"PlotProcs", &PlotProcsInitialization, &PlotProcsFinalization},
                         {"Chart", &ChartInitialization, &ChartFinalization},
                         {"PlotEngine", &PlotEngineInitialization, &PlotEngineFinalization},
                         {"PlotFunctions", &PlotFunctionsInitialization, &PlotFunctionsFinalization}});
        Application->Title = "KW4170 Operation Programm";
        TForm* mainForm = nullptr;
        Application->CreateForm(mainForm);
        mainForm->SetCaption(Application->Title);
        mainForm->SetPosition(poScreenCenter);
        Application->Run();
    } catch (...) {
        Application->HandleException(nullptr);
    }
    FinalizeUnits();
    // The forms go with the application object that owns them.
    delete Application;
    FormatSettings.DecimalSeparator = savedSeparator;
    return 0;
}
