#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plat;
using testing_support::ScopedEnv;

namespace {

// The bundle reads its locale when it loads; each test puts it back as the suite runs it.
class BundleTest : public ::testing::Test {
protected:
    void TearDown() override {
        Bundle::mainBundle().setResourcePath(QString());
        Bundle::mainBundle().reload();
    }
};

TEST_F(BundleTest, FindsTheBuiltResourcesAndReadsInfoPlist) {
    ASSERT_EQ(Bundle::mainBundle().resourcePath(), QStringLiteral(VELLORO_BINARY_DIR "/resources"));
    const Value& info = Bundle::mainBundle().infoDictionary();
    EXPECT_EQ(info["CFBundleName"].toString(), "Velloro SMS");
    EXPECT_EQ(info["CFBundleExecutable"].toString(), "velloro-sms");
    EXPECT_FALSE(info["CFBundleIdentifier"].toString().isEmpty());
    EXPECT_EQ(Bundle::mainBundle().objectForInfoDictionaryKey("NSMainNibFile").toString(),
              "MainWindow");
    const Array modes =
        Bundle::mainBundle().objectForInfoDictionaryKey("UIBackgroundModes").toArray();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].toString(), "voip");
    EXPECT_TRUE(Bundle::mainBundle().objectForInfoDictionaryKey("NoSuchKey").isNone());
}

TEST_F(BundleTest, ResourcesAreFoundAtTheTopOrInTheirKindsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sounds"));
    for (const QString& name : {QString("top.txt"), QString("sounds/alert.wav")}) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    LogCapture log; // this folder has no Info.plist: an error, and an empty dictionary
    Bundle::mainBundle().setResourcePath(dir.path());
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(Bundle::mainBundle().infoDictionary().toDictionary().empty());
    const Bundle& b = Bundle::mainBundle();
    EXPECT_EQ(b.pathForResource("alert", "wav"), dir.path() + "/sounds/alert.wav");
    EXPECT_EQ(b.pathForResource("alert.wav", ""), dir.path() + "/sounds/alert.wav");
    EXPECT_EQ(b.pathForResource("top", "txt"), dir.path() + "/top.txt");
    EXPECT_EQ(b.pathForResource("sounds/alert", "wav"), dir.path() + "/sounds/alert.wav");
    EXPECT_EQ(b.pathForResource("alert", "mp3"), QString());
    EXPECT_EQ(b.pathForResource("sounds", ""), QString()); // a folder is no resource
}

TEST_F(BundleTest, TheDisplayNameComesFromInfoPlist) {
    EXPECT_EQ(Bundle::mainBundle().displayName(), "Velloro SMS");
    struct Case {
        const char* keys; // Info.plist's entries, inside <dict>
        const char* name;
    };
    const Case cases[] = {
        {"<key>CFBundleDisplayName</key><string>Shown</string>"
         "<key>CFBundleName</key><string>Short</string>",
         "Shown"},
        {"<key>CFBundleName</key><string>Short</string>", "Short"},
        {"<key>CFBundleDisplayName</key><string></string>"
         "<key>CFBundleName</key><string>Short</string>",
         "Short"},
        {"", "velloro-sms"}, // the program's own name
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QFile info(dir.path() + "/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                              "<dict>") +
                   c.keys + "</dict></plist>\n");
        info.close();
        Bundle::mainBundle().setResourcePath(dir.path());
        EXPECT_EQ(Bundle::mainBundle().displayName(), c.name) << c.keys;
    }
}

TEST_F(BundleTest, LocalizedStringsFollowTheMessagesLocaleWithTheKeyAsFallback) {
    struct Case {
        std::optional<QByteArray> lcAll, lcMessages, lang;
        QString sent, viewDetails;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "de_DE.UTF-8",
         "Eine SMS wurde gesendet an:", "Details anzeigen"},
        {std::nullopt, std::nullopt, "de_AT", "Eine SMS wurde gesendet an:", "Details anzeigen"},
        {std::nullopt, std::nullopt, "en_US.UTF-8", "A SMS is sent to:", "View Details"},
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", "A SMS is sent to:", "View Details"},
        {std::nullopt, "de_DE.UTF-8", "en_US.UTF-8",
         "Eine SMS wurde gesendet an:", "Details anzeigen"},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", "A SMS is sent to:", "View Details"},
        {"de_DE@euro", std::nullopt, "en_US", "Eine SMS wurde gesendet an:", "Details anzeigen"},
    };
    for (const auto& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages),
            lang("LANG", c.lang);
        Bundle::mainBundle().reload();
        const std::string where = c.lang.value_or("-").toStdString();
        EXPECT_EQ(localized("A SMS is sent to:"), c.sent) << where;
        EXPECT_EQ(localized("View Details"), c.viewDetails) << where;
        EXPECT_EQ(localized("No such key here"), "No such key here") << where;
        EXPECT_EQ(Bundle::mainBundle().localizedStringForKey("No such key", "Fallback"),
                  "Fallback");
    }
}

TEST_F(BundleTest, GermanTableHoldsEveryKeyTheApplicationLooksUp) {
    ScopedEnv all("LC_ALL", QByteArray("de_DE.UTF-8"));
    Bundle::mainBundle().reload();
    for (const char* key : {"Sending List", "History", "Sending History", "Add SMS", "SMS Details",
                            "Set Date & Time", "Enter Your SMS content Here", "A SMS is sent to:",
                            "View Details", "enter.", "A SMS is sent by Velloro SMS."}) {
        const QString text = localized(key);
        EXPECT_FALSE(text.isEmpty()) << key;
        EXPECT_NE(text, QString::fromUtf8(key)) << key;
    }
}

} // namespace
