#include "platform/ui/FontWarmup.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every way a launch uses the warm-up ends with its thread done: without the Qt part (a launch
// that hands over ends before it), with it, with calls repeated or out of order. A way that
// left the thread waiting would hang here instead of ending.
struct Way {
    const char* name;
    std::function<void(plat::FontWarmup&)> calls;
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class FontWarmupWays : public ::testing::TestWithParam<Way> {};

TEST_P(FontWarmupWays, EndsWithItsThreadDone) {
    {
        plat::FontWarmup warmup;
        GetParam().calls(warmup);
    } // the destructor joins the thread
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Launches, FontWarmupWays,
    ::testing::Values(Way{"NothingAsked", [](plat::FontWarmup&) {}},
                      Way{"WaitedWithoutQt", [](plat::FontWarmup& w) { w.waitUntilRead(); }},
                      Way{"FilledThenWaited",
                          [](plat::FontWarmup& w) {
                              w.fillQtDatabase();
                              w.waitUntilRead();
                          }},
                      Way{"FilledNeverWaited", [](plat::FontWarmup& w) { w.fillQtDatabase(); }},
                      Way{"FilledThenConfigured",
                          [](plat::FontWarmup& w) {
                              w.fillQtDatabase();
                              w.waitUntilConfigured();
                          }},
                      Way{"ConfiguredWithoutQt", [](plat::FontWarmup& w) { w.waitUntilConfigured(); }},
                      Way{"ConfiguredThenFilledThenWaited",
                          [](plat::FontWarmup& w) {
                              w.waitUntilConfigured();
                              w.fillQtDatabase();
                              w.waitUntilConfigured();
                              w.waitUntilRead();
                          }},
                      Way{"WaitedThenFilled",
                          [](plat::FontWarmup& w) {
                              w.waitUntilRead();
                              w.fillQtDatabase();
                              w.waitUntilRead();
                          }},
                      Way{"EverythingTwice",
                          [](plat::FontWarmup& w) {
                              w.fillQtDatabase();
                              w.fillQtDatabase();
                              w.waitUntilRead();
                              w.waitUntilRead();
                          }}),
    [](const ::testing::TestParamInfo<Way>& tested) { return std::string(tested.param.name); });

// Text the main thread lays out while the thread still fills the font database (each test runs
// in a process of its own, so the database is not filled yet) gets the font it gets once the
// database is whole: it never sees a half-filled database, which would give it another one. So
// laid out at once, and so laid out as the launch does, once the configuration is read.
class FontWarmupMeanwhile : public ::testing::TestWithParam<bool> {};

TEST_P(FontWarmupMeanwhile, TextLaidOutGetsTheFontOfTheWholeDatabase) {
    QFont plain;
    QFont bold;
    bold.setBold(true);
    bold.setPixelSize(18);
    const std::vector<QFont> fonts{plain, bold};

    QStringList meanwhile;
    {
        plat::FontWarmup warmup;
        warmup.fillQtDatabase();
        if (GetParam())
            warmup.waitUntilConfigured();
        for (const QFont& font : fonts) {
            EXPECT_GT(QFontMetricsF(font).horizontalAdvance(QStringLiteral("No messages")), 0);
            meanwhile << QFontInfo(font).family();
        }
        warmup.waitUntilRead();
    }

    // The same requests a point larger: fonts not resolved before, so chosen from the whole
    // database now (a scalable family does not change with the size).
    QStringList afterwards;
    for (QFont font : fonts) {
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() + 1);
        else
            font.setPointSizeF(font.pointSizeF() + 1);
        afterwards << QFontInfo(font).family();
    }
    EXPECT_EQ(meanwhile, afterwards);
    for (const QString& family : afterwards)
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Launches, FontWarmupMeanwhile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& tested) {
                             return std::string(tested.param ? "OnceConfigured" : "AtOnce");
                         });

} // namespace
