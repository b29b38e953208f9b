// TesterProgram: a test window in the whole program against the tester
// simulator: the simulator linked as port 9, the main window made, shown and
// connected, the message loop pumped until a condition holds, the commands
// the simulator saw; and the lines of a result file.
#pragma once

#include "SimPort.h"
#include "app/UnitMainV2.h"
#include "platform/kernel/Threads.h"
#include "platform/win/Forms.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The lines of a text file written with CR LF line ends.
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The main window and the simulator of a test in the whole program, and the
// message loop pumped as the program runs it.
class InTheProgramTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (Main && ControlAlive(Main)) {
            Main->FOpenWindowKind = 0;
            delete Main;
        }
        Pump(20);
        if (Sim) Sim->Stop();
    }
    // Runs the loop (messages, timers, the worker's hand-overs) until done.
    bool PumpUntil(const std::function<bool()>& done, int ms) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms)) return false;
            Application->ProcessMessages();
            CheckSynchronize(2);
        }
        return true;
    }
    void Pump(int ms) { PumpUntil([] { return false; }, ms); }
    // The line to the tester vanishes at the worker's next poll, as when the
    // cable is pulled or the simulator killed.
    void PullTheLine() {
        Sim->WithDevice([](kwsim::SimDevice& d) { d.Options().Faults.HangupCommand = "ga"; });
    }
    // A new simulator on port 9, as a tester plugged in again.
    ::testing::AssertionResult PlugInAgain() {
        if (Sim) Sim->Stop();
        Sim = std::make_unique<kwsim::SimPort>(kwsim::SimOptions{});
        std::string error;
        if (!Sim->Open(&error) || !Sim->LinkAsComPort(9, &error))
            return ::testing::AssertionFailure() << error;
        Sim->Start();
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<kwsim::SimPort> Sim;
    TForm_Main_* Main = nullptr;
};

// Records every message box ("caption|text") and keeps it open while
// `behind` runs the program on (its timers, the worker's hand-overs), as a box
// the operator takes a while to read.
class SlowlyReadBoxes : public RecordedBoxes {
public:
    explicit SlowlyReadBoxes(std::function<void()> behind) : FBehind(std::move(behind)) {}
    TModalResult MessageBox(const TMessageBoxRequest& Request) override {
        const TModalResult result = RecordedBoxes::MessageBox(Request);
        FBehind();
        return result;
    }

private:
    std::function<void()> FBehind;
};

class TesterProgramTest : public InTheProgramTest {
protected:
    // The simulator on port 9, Parameters.ini with that port and `moreIni`,
    // and the main window shown (register the test window first).
    ::testing::AssertionResult StartProgram(const std::string& moreIni = "") {
        Sim = std::make_unique<kwsim::SimPort>(kwsim::SimOptions{});
        std::string error;
        if (!Sim->Open(&error) || !Sim->LinkAsComPort(9, &error))
            return ::testing::AssertionFailure() << error;
        Sim->Start();
        Folder.WriteIni("[General]\nComPort=9\n" + moreIni);
        Main = new TForm_Main_(nullptr);
        Main->AfterConstruction();
        Main->Show();
        return ::testing::AssertionSuccess();
    }
    // File, Connect, Connect, and the tester found.
    bool Connect() {
        Main->Connect1->Click();
        return PumpUntil([&] { return Main->KwStatusDevice->Caption() == "KW4170 ver. 123 found at com port 9."; },
                         5000);
    }
    // Types over the edit, clicks the button as a user does, and gives the
    // current commands ("cn ...") the click sent to the tester.
    template <class Edit>
    std::vector<std::string> CurrentsSentBy(Edit* edit, const char* typed, TControl* button) {
        return CommandsSentBy(edit, typed, button, "cn ");
    }
    // The same for any command: those sent that begin with `head`.
    template <class Edit>
    std::vector<std::string> CommandsSentBy(Edit* edit, const char* typed, TControl* button, const std::string& head) {
        const size_t before = Sim->Commands().size();
        userinput::TypeOver(edit, typed);
        userinput::ClickMiddle(button);
        std::vector<std::string> sent;
        PumpUntil([&] {
            sent.clear();
            const std::vector<std::string> seen = Sim->Commands();
            for (size_t i = before; i < seen.size(); ++i)
                if (seen[i].rfind(head, 0) == 0) sent.push_back(seen[i]);
            return !sent.empty();
        }, 5000);
        return sent;
    }
    bool SimSaw(const std::string& command) {
        const std::vector<std::string> c = Sim->Commands();
        return std::find(c.begin(), c.end(), command) != c.end();
    }
    TempProgramFolder Folder;
};
