// ProgramFolder: a fresh folder that the code under test takes for the
// program's folder (Parameters.ini, cooler bases, result files), and its
// "config" sub-folder for the user's configuration folder, removed at the end
// of the test, with "." as the decimal separator meanwhile.
#pragma once

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempProgramFolder {
public:
    TempProgramFolder() {
        Dir = std::filesystem::temp_directory_path() /
              ("kw_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        SetProgramFileName(AnsiString((Dir / "kw4170").string()));
        // The user's settings of the test are in the folder too.
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) FSavedConfig = config;
        FHadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;
        ::setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
        FSavedSeparator = FormatSettings.DecimalSeparator;
        FormatSettings.DecimalSeparator = '.';
    }
    ~TempProgramFolder() {
        FormatSettings.DecimalSeparator = FSavedSeparator;
        if (FHadConfig)
            ::setenv("XDG_CONFIG_HOME", FSavedConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        SetProgramFileName("");
        std::filesystem::remove_all(Dir);
    }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    void WriteIni(const std::string& text) const {
        std::ofstream(Dir / "Parameters.ini", std::ios::binary) << text;
    }
    std::string Path(const std::string& name) const { return (Dir / name).string(); }

    std::filesystem::path Dir;

private:
    char FSavedSeparator = '.';
    std::string FSavedConfig;
    bool FHadConfig = false;
};
