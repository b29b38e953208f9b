// The editor flags the functions set at creation: the functions that read an
// OHLC or volume series by its own lists take one source and offer no choice
// of its value list; the others leave the choice.
#include "chart/functions/PlotCCIFunction.h"
#include "chart/functions/PlotCLVFunction.h"
#include "chart/functions/PlotCompressOHLC.h"
#include "chart/functions/PlotOBVFunction.h"
#include "chart/functions/PlotPVOFunction.h"
#include "chart/functions/StatChar.h"
#include "chart/series/CandleCh.h"

#include <gtest/gtest.h>

#include <memory>

TEST(FunctionFlags, SingleSourceFunctionsHideTheValueListChoice) {
    struct Case {
        const char* name;
        std::unique_ptr<TPlotFunction> function;
        bool hides;
    };
    Case cases[] = {
        {"Stochastic", std::make_unique<TStochasticFunction>(nullptr), true},
        {"ADX", std::make_unique<TADXFunction>(nullptr), true},
        {"RSI", std::make_unique<TRSIFunction>(nullptr), true},
        {"PVO", std::make_unique<TPVOFunction>(nullptr), true},
        {"CCI", std::make_unique<TCCIFunction>(nullptr), true},
        {"OBV", std::make_unique<TOBVFunction>(nullptr), true},
        {"CLV", std::make_unique<TCLVFunction>(nullptr), true},
        {"Compress", std::make_unique<TCompressFunction>(nullptr), true},
        {"Moving average", std::make_unique<TMovingAverageFunction>(nullptr), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.function->HideValueListChoice, c.hides) << c.name;
        if (c.hides) {
            EXPECT_TRUE(c.function->OneSourceOnly) << c.name;
        }
    }
}
