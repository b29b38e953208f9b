// Tests of the main thread's loops serving a worker thread (KW_TEST_LABEL_THREAD):
// a worker's Synchronize and its posts reach the main thread while a modal
// loop runs, and a post from the worker wakes a loop that is waiting.
#include "platform/win/Forms.h"
#include "platform/kernel/Threads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr UINT kWorkerNotify = WM_USER + 1;   // wParam code, as the serial worker posts it

class TAnswerForm : public TForm {
public:
    using TForm::TForm;
    std::atomic<int> Posted{0};
    void Dispatch(TMessage& m) override {
        if (m.Msg == kWorkerNotify) {
            ++Posted;
            return;
        }
        TForm::Dispatch(m);
    }
};

class TWorker : public TThread {
public:
    explicit TWorker(TAnswerForm* form) : FForm(form), FWindow(form->Handle()) {}
    std::atomic<bool> Synced{false};

protected:
    void Execute() override {
        // Posting from a worker never fails while the window exists.
        for (int i = 0; i < 3; ++i) PostMessage(FWindow, kWorkerNotify, static_cast<WPARAM>(i), 0);
        Synchronize([this] {
            Synced = true;
            FForm->SetModalResult(FForm->Posted.load() == 3 ? mrOk : mrAbort);
        });
    }

private:
    TAnswerForm* FForm;
    HWND FWindow;
};

TEST(ModalLoopThreadTest, WorkerPostsAndSynchronizeAreServedInsideAModalLoop) {
    auto* form = NewForm<TAnswerForm>(nullptr);
    form->SetBorderStyle(bsNone);
    TWorker worker(form);
    worker.Start();
    EXPECT_EQ(form->ShowModal(), mrOk);
    worker.WaitFor();
    EXPECT_TRUE(worker.Synced);
    delete form;
}

}  // namespace
