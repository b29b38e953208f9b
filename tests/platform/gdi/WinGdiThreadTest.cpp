// Drawing from several threads at once: each thread draws on its own bitmap,
// while the realised fonts and their glyph images are shared by all.
// KW_TEST_LABEL_THREAD: also run under ThreadSanitizer.
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Draws the same run with a font no other test uses (so its glyph images are
// made here, by whichever thread comes first) and reads back the pixels.
std::vector<COLORREF> DrawRun(int em, const char* text, int escapement = 0) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(160, 40, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bm);
    const RECT all{0, 0, 160, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LOGFONT lf{};
    lf.lfHeight = -em;
    lf.lfEscapement = lf.lfOrientation = escapement;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    if (escapement != 0) SetTextAlign(dc, TA_BASELINE);
    TextOut(dc, escapement != 0 ? 80 : 2, escapement != 0 ? 20 : 4, text, static_cast<int>(std::strlen(text)));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bm);
    DeleteDC(dc);
    return pixels;
}

}  // namespace

TEST(DrawingThreads, GlyphsOfASharedFontAreMadeOnceAndDrawnAlike) {
    const char* text = "Zeta 0123456789 AaBbCc";
    // Several fresh sizes, each first drawn by four threads at once.
    for (int em : {17, 19, 23}) {
        std::vector<std::vector<COLORREF>> seen(4);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { seen[size_t(t)] = DrawRun(em, text); });
        for (auto& t : threads) t.join();
        const std::vector<COLORREF> alone = DrawRun(em, text);
        size_t inked = 0;
        for (COLORREF c : alone) inked += c != 0xFFFFFF;
        EXPECT_GT(inked, 100u) << em;
        for (int t = 0; t < 4; ++t) EXPECT_EQ(seen[size_t(t)], alone) << "em " << em << ", thread " << t;
    }
}

TEST(DrawingThreads, AnObjectDeletedOnAnotherThreadIsRefusedAtOnce) {
    // A thread that has just drawn with a pen finds it gone as soon as another
    // thread has deleted it; an object still alive stays usable.
    HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
    HBRUSH kept = CreateSolidBrush(0x00FF00);
    std::mutex m;
    std::condition_variable cv;
    int step = 0;
    std::thread user([&] {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, pen);
        EXPECT_NE(old, nullptr);
        SelectObject(dc, old);
        EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
        EXPECT_EQ(GetObjectType(kept), DWORD(OBJ_BRUSH));
        {
            std::unique_lock<std::mutex> g(m);
            step = 1;
            cv.notify_all();
            cv.wait(g, [&] { return step == 2; });
        }
        EXPECT_EQ(GetObjectType(pen), 0u);
        EXPECT_EQ(SelectObject(dc, pen), nullptr);
        EXPECT_EQ(GetObjectType(kept), DWORD(OBJ_BRUSH));
        DeleteDC(dc);
    });
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return step == 1; });
        EXPECT_TRUE(DeleteObject(pen));
        step = 2;
        cv.notify_all();
    }
    user.join();
    DeleteObject(kept);
}

// Fonts of one face at different sizes share the face's font-engine object:
// runs drawn in them at once, upright and turned, come out as each drawn
// alone. (Glyphs above 64 pixels are filled by Qt's raster engine, whose own
// worker threads the thread checker cannot follow.)
TEST(DrawingThreads, SizesOfOneFaceDrawnAtOnceComeOutAsAlone) {
    const char* text = "Qwerty 42";
    const int runs[][2] = {{27, 0}, {29, 0}, {31, 900}, {35, 2700}, {21, 1800}, {25, 0}, {33, 900}};
    constexpr size_t count = sizeof runs / sizeof runs[0];
    std::vector<std::vector<COLORREF>> seen(count);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < count; ++t) threads.emplace_back([&, t] { seen[t] = DrawRun(runs[t][0], text, runs[t][1]); });
    for (auto& t : threads) t.join();
    for (size_t t = 0; t < count; ++t) {
        const std::vector<COLORREF> alone = DrawRun(runs[t][0], text, runs[t][1]);
        size_t inked = 0;
        for (COLORREF c : alone) inked += c != 0xFFFFFF;
        EXPECT_GT(inked, 20u) << t;
        EXPECT_EQ(seen[t], alone) << "em " << runs[t][0] << ", escapement " << runs[t][1];
    }
}
