// The program's entry: sets "." as the decimal separator for the whole run,
// starts the application object with its title and the libraries' units
// (colour scheme, chart cursor, series types, picture formats), creates the
// main window and the hidden protocol window, and runs the message loop until
// the main window closes.
#include "app/UnitAdv.h"
#include "app/UnitHistory.h"
#include "app/UnitMainV2.h"
#include "app/UnitQdT.h"
#include "app/UnitStddTI.h"
#include "app/UnitZmeter.h"
#include "chart/editors/editor/PlotUnits.h"
#include "controls/KwCommon.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

int main(int, char**) {
    const char savedSeparator = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = '.';
    InitApplication();
    try {
        Application->Initialize();
        InitializeUnits({{"KwCommon", &InitKwCommon, nullptr}});
        InitializePlotUnits();
        RegisterClasses({TForm_ZMeter::StaticClass(), TForm_StddTI::StaticClass()});
        RegisterAdvWindow();
        RegisterStddTIWindow();
        RegisterQdTWindow();
        Application->Title = "KW4170 Operation Programm";
        TForm_Main_* mainForm = nullptr;
        Application->CreateForm(mainForm);
        // The protocol window: made with the program, never shown or written.
        TForm_History* history = nullptr;
        Application->CreateForm(history);
        Application->Run();
    } catch (Exception& e) {
        Application->ShowException(&e);
    } catch (...) {
        Exception empty("");
        Application->ShowException(&empty);
    }
    FinalizeUnits();
    // The forms go with the application object that owns them.
    delete Application;
    FormatSettings.DecimalSeparator = savedSeparator;
    return 0;
}
