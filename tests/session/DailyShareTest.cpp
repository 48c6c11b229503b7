// The daily well's text to share: the well's height profile as glyphs, and the whole line in
// both languages.

#include <gtest/gtest.h>

#include "core/AuthoredData.h"
#include "core/DailyWell.h"
#include "lang/AutoLang.h"
#include "session/DailyShare.h"

namespace game {
namespace {

TEST(DailyShareTest, TheProfileShowsEachColumnsHighestCubeInEightSteps) {
    // Four columns along x in a well 8 high: empty, 1 high at the back, 4 high, full.
    WellModel w(4, 8, 2);
    w.Set(1, 0, 1, true);
    for (int j = 0; j < 4; ++j)
        w.Set(2, j, 0, true);
    w.Set(2, 6, 1, true);  // a higher cube behind decides the column's height: 7
    for (int j = 0; j < 8; ++j)
        w.Set(3, j, 0, true);
    EXPECT_EQ(DailyShare::Profile(w), "·▁▇█");
    // In a 16-high well, heights go two to a step, rounded up.
    WellModel tall(3, 16, 1);
    tall.Set(0, 0, 0, true);
    tall.Set(1, 2, 0, true);
    tall.Set(2, 15, 0, true);
    EXPECT_EQ(DailyShare::Profile(tall), "▁▂█");
    EXPECT_EQ(DailyShare::Stars(0), "☆☆☆");
    EXPECT_EQ(DailyShare::Stars(2), "★★☆");
}

TEST(DailyShareTest, TheLineSaysTheDayPlanetScoreStarsLayersPictureAndStreakInTheLanguage) {
    std::string error;
    ASSERT_TRUE(AuthoredData::loaded() || AuthoredData::Load(&error)) << error;
    ASSERT_TRUE(AutoLang::Initialize(AutoLang::GameLanguage::English));
    DailyProgress::Result r{*CalendarDay::Parse("2025-01-03"), 812, 20, 2, "▃▅▂▁"};
    const std::string planet = DailyWell::Of(r.day).planet;
    ASSERT_FALSE(planet.empty());
    const std::string en = DailyShare::Line(r, 4, 9);
    EXPECT_NE(en.find("2025-01-03"), std::string::npos) << en;
    for (const char* part : {"812 ★★☆", "20 layers", "▃▅▂▁", "streak 4, best 9"})
        EXPECT_NE(en.find(part), std::string::npos) << part << " in " << en;
    AutoLang::SetLanguage(AutoLang::GameLanguage::Russian);
    const std::string ru = DailyShare::Line(r, 4, 9);
    for (const char* part : {"03.01.2025", "812 ★★☆", "слоёв: 20", "▃▅▂▁", "серия 4, лучшая 9"})
        EXPECT_NE(ru.find(part), std::string::npos) << part << " in " << ru;
    EXPECT_EQ(ru.find('{'), std::string::npos) << ru;
}

}  // namespace
}  // namespace game
