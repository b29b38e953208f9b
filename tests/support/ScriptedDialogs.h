// ScriptedDialogs: installs a scripted dialog service for the life of one
// test. Every dialog, message box and modal form the code under test opens
// takes the next queued answer; a surprise fails the test where it happens, and
// answers left unused fail it at the end.
//
//   ScriptedDialogs dialogs;
//   dialogs.AnswerMessageBox(mrYes);
//   dialogs.WhileModal("EditorForm", [&](TCustomForm* f) { ... });
#pragma once

#include "platform/DialogService.h"

#include <gtest/gtest.h>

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
