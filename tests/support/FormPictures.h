// FormPictures: a window's drawing compared pixel for pixel with a picture
// stored in tests/data/formpictures/; with KW_REGENERATE_FORM_PICTURES set
// the picture is written instead (see README). A failing comparison leaves
// the drawing as <name>.<process id>.actual.png in the temporary folder.
#pragma once

#include "platform/gdi/Graphics.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline std::filesystem::path FormPicturePath(const std::string& name) {
    return TestDataFolder() / "formpictures" / (name + ".png");
}

// The window's drawing equals the stored picture pixel for pixel; with
// KW_REGENERATE_FORM_PICTURES set the picture is written instead.
inline void ExpectPicture(HWND window, const std::string& name) {
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    FlushPaint();
    // The drawing goes through a file of this process alone: test programs of
    // other builds may draw the same picture at the same moment.
    const std::filesystem::path drawn =
        std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()) + ".actual.png");
    ASSERT_TRUE(SaveWindowToPng(window, drawn.string().c_str()));
    const std::filesystem::path path = FormPicturePath(name);
    if (std::getenv("KW_REGENERATE_FORM_PICTURES")) {
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(drawn, path, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(drawn);
        std::printf("written %s\n", path.string().c_str());
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: regenerate the pictures";
    TBitmap expected, actual;
    expected.LoadFromFile(path.string().c_str());
    actual.LoadFromFile(drawn.string().c_str());
    ASSERT_EQ(expected.Width(), actual.Width()) << name;
    ASSERT_EQ(expected.Height(), actual.Height()) << name;
    expected.SetPixelFormat(pf32bit);
    actual.SetPixelFormat(pf32bit);
    int differ = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < actual.Height(); ++y) {
        const auto* e = static_cast<const std::uint32_t*>(expected.ScanLine(y));
        const auto* a = static_cast<const std::uint32_t*>(actual.ScanLine(y));
        for (int x = 0; x < actual.Width(); ++x)
            if ((e[x] & 0xFFFFFF) != (a[x] & 0xFFFFFF)) {
                if (!differ) first = TPoint{x, y};
                ++differ;
            }
    }
    if (differ)
        ADD_FAILURE() << name << ": " << differ << " pixels differ, the first at (" << first.x << ", " << first.y
                      << "); this drawing is in " << drawn;
    else
        std::filesystem::remove(drawn);
}
