// ScriptedDialogs: installs a scripted dialog service for the life of one
// test. Every dialog, message box and modal form the code under test opens
// takes the next queued answer; a surprise fails the test where it happens, and
// answers left unused fail it at the end.
//
//   ScriptedDialogs dialogs;
//   dialogs.AnswerMessageBox(mrYes);
//   dialogs.WhileModal("EditorForm", [&](TCustomForm* f) { ... });
#pragma once

#include "platform/win/DialogService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ScriptedDialogs : public TScriptedDialogs {
public:
    ScriptedDialogs() {
        OnFailure = [](const AnsiString& text) { ADD_FAILURE() << "Dialog script: " << text.c_str(); };
        FPrevious = SetDialogService(this);
    }
    ~ScriptedDialogs() override {
        CheckLeftovers();
        SetDialogService(FPrevious);
    }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

private:
    TDialogService* FPrevious = nullptr;
};

// Answers every message box with OK and records it as "caption|text"; every
// other service goes on to the system's. For tests where boxes are a side
// effect to check rather than a dialogue to script.
class RecordedBoxes : public TDialogService {
public:
    RecordedBoxes() : FPrevious(SetDialogService(this)) {}
    ~RecordedBoxes() override { SetDialogService(FPrevious); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    TModalResult MessageBox(const TMessageBoxRequest& Request) override {
        Boxes.push_back(std::string(Request.Caption.c_str()) + "|" + Request.Text.c_str());
        return mrOk;
    }
    bool InputQuery(TInputQueryRequest& Request) override { return System().InputQuery(Request); }
    bool FileDialog(TFileDialogRequest& Request) override { return System().FileDialog(Request); }
    bool ColorDialog(TColorRequest& Request) override { return System().ColorDialog(Request); }
    bool FontDialog(TFontRequest& Request) override { return System().FontDialog(Request); }
    bool PrintDialog(TPrintRequest& Request) override { return System().PrintDialog(Request); }
    bool PrinterSetupDialog(TPrinterSetupRequest& Request) override { return System().PrinterSetupDialog(Request); }
    bool Help(const THelpRequest& Request) override { return System().Help(Request); }
    bool OpenUrl(const TOpenUrlRequest& Request) override { return System().OpenUrl(Request); }
    int SendMail(const TMailRequest& Request) override { return System().SendMail(Request); }
    TModalFormAnswer ShowModal(const TModalFormRequest& Request) override { return System().ShowModal(Request); }

    std::vector<std::string> Boxes;

private:
    static TDialogService& System() { return SystemDialogService(); }
    TDialogService* FPrevious = nullptr;
};
