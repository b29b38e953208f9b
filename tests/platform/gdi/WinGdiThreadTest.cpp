// Drawing from several threads at once: each thread draws on its own bitmap,
// while the realised fonts and their glyph images are shared by all.
// KW_TEST_LABEL_THREAD: also run under ThreadSanitizer.
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Draws the same run with a font no other test uses (so its glyph images are
// made here, by whichever thread comes first) and reads back the pixels.
std::vector<COLORREF> DrawRun(int em, const char* text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(160, 40, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bm);
    const RECT all{0, 0, 160, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LOGFONT lf{};
    lf.lfHeight = -em;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 2, 4, text, static_cast<int>(std::strlen(text)));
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
