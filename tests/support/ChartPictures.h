// ChartPictures: a drawing compared pixel for pixel with a picture stored in
// tests/data/chartpictures/; with KW_REGENERATE_CHART_PICTURES set the
// picture is written instead (see README).
#pragma once

#include "platform/gdi/Graphics.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path ChartPicturePath(const std::string& name) {
    return TestDataFolder() / "chartpictures" / (name + ".bmp");
}

// A failing comparison leaves the drawing as <name>.actual.bmp in the
// temporary folder.
inline void ExpectChartPicture(TBitmap* actual, const std::string& name) {
    const std::filesystem::path path = ChartPicturePath(name);
    if (std::getenv("KW_REGENERATE_CHART_PICTURES")) {
        std::filesystem::create_directories(path.parent_path());
        actual->SaveToFile(path.string().c_str());
        std::printf("written %s\n", path.string().c_str());
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: regenerate the pictures";
    TBitmap expected;
    expected.LoadFromFile(path.string().c_str());
    ASSERT_EQ(expected.Width(), actual->Width());
    ASSERT_EQ(expected.Height(), actual->Height());
    int differ = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < actual->Height(); ++y)
        for (int x = 0; x < actual->Width(); ++x)
            if (expected.Canvas()->Pixels(x, y) != actual->Canvas()->Pixels(x, y)) {
                if (!differ) first = TPoint{x, y};
                ++differ;
            }
    if (differ) {
        const std::filesystem::path out = std::filesystem::temp_directory_path() / (name + ".actual.bmp");
        actual->SaveToFile(out.string().c_str());
        ADD_FAILURE() << name << ": " << differ << " pixels differ, the first at (" << first.x << ", " << first.y
                      << "); this drawing is in " << out;
    }
}
