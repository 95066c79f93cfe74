#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/Color.h"
#include "platform/ui/controls/UserInteraction.h"
#include "screens/SetDateVc.h"
#include "screens/addSMSVc.h"
#include "tests/support/ScopedEnv.h"
#include "tests/unit/editor/EditorFixture.h"

using namespace editor_test;
using testing_support::ScopedEnv;

namespace {

class EditorSetup : public EditorTest {};

bool hidden(const QWidget* w) {
    return !w || w->isHidden();
}

} // namespace

TEST_F(EditorSetup, CreationStartsAfreshWhateverAnEarlierEditorChose) {
    auto first = openAddEditor();
    EXPECT_TRUE(log.contains("init add sms"));
    ASSERT_TRUE(typeInto(first->numberField, "0170 1234567"));
    ASSERT_TRUE(tap(first->content)); // the number field ends its editing
    pickTime(*first, at("2027-03-29T10:00:00Z"));
    ASSERT_EQ(addSMSVc::numberStringValue(), "0170 1234567");
    nav->popViewControllerAnimated(false);
    settle();

    plat::Clock::advance(90);
    auto second = addSMSVc::init();
    EXPECT_EQ(addSMSVc::presetDateValue(), plat::Date::now()) << "its own creation moment";
    EXPECT_EQ(addSMSVc::numberStringValue(), "");
    EXPECT_EQ(addSMSVc::nameStringValue(), "");
    EXPECT_EQ(second->contents, "");
    EXPECT_EQ(second->numbers, "");
    EXPECT_EQ(second->datefields, "");
    EXPECT_EQ(second->timefields, "");
    EXPECT_EQ(second->countlbs, "");
    EXPECT_FALSE(second->isViewLoaded()) << "creation touches no control";
}

TEST_F(EditorSetup, AddModeWaitsForASendTimeWithTheSaveButtonHidden) {
    auto editor = openAddEditor();
    ASSERT_TRUE(editor->content && editor->numberField && editor->notesField && editor->dateField &&
                editor->timeField && editor->countlb && editor->indiSetTimelb &&
                editor->indiPhoneNumberlb && editor->saveButton && editor->setTimeButton &&
                editor->addContactButton)
        << "every outlet is filled from the interface file";
    EXPECT_EQ(editor->navigationItem().title(), "Add SMS");
    EXPECT_EQ(filled(editor->content).text(), "Enter Your SMS content Here");
    EXPECT_EQ(filled(editor->content).textColor(), plat::Color::lightGrayColor());
    EXPECT_EQ(filled(editor->content).contentInset(), plat::UIEdgeInsetsZero);
    EXPECT_FALSE(hidden(editor->indiSetTimelb));
    EXPECT_TRUE(hidden(editor->indiPhoneNumberlb));
    EXPECT_TRUE(hidden(editor->saveButton));
    EXPECT_TRUE(hidden(editor->saveErrorlb));
    EXPECT_FALSE(plat::isUserInteractionEnabled(editor->notesField));
    for (QWidget* takesTouches :
         {static_cast<QWidget*>(editor->content), static_cast<QWidget*>(editor->numberField),
          static_cast<QWidget*>(editor->setTimeButton),
          static_cast<QWidget*>(editor->addContactButton)})
        EXPECT_TRUE(plat::isUserInteractionEnabled(takesTouches)) << takesTouches->objectName();
}

TEST_F(EditorSetup, ShowModePutsTheListScreensTextsInUnchanged) {
    const plat::Array list = {record("2027-03-28T10:15:00Z", "+49 170 1234567", "Miller Anna",
                                     "Bring the \"cake\" & <candles>\n\U0001F600")};
    auto editor = openShowEditor(list, 0);
    EXPECT_EQ(editor->navigationItem().title(), "SMS Details");
    EXPECT_TRUE(hidden(editor->indiSetTimelb));
    EXPECT_TRUE(hidden(editor->indiPhoneNumberlb));
    EXPECT_EQ(filled(editor->content).text(),
              QString::fromUtf8("Bring the \"cake\" & <candles>\n😀"));
    EXPECT_EQ(filled(editor->numberField).text(), "Miller Anna")
        << "the name stands for the recipient";
    EXPECT_EQ(filled(editor->countlb).text(), "31");
    EXPECT_EQ(filled(editor->dateField).text(), "Sun Mar 28, 2027");
    EXPECT_EQ(filled(editor->timeField).text(), QString::fromUtf8("10:15\u202fAM"));
    EXPECT_FALSE(hidden(editor->saveButton)) << "show mode leaves it as the interface file has it";
}

TEST_F(EditorSetup, ShowModePutsItsTextsInAgainWhenTheViewLoadsAnew) {
    const plat::Array list = {record("2027-03-28T10:15:00Z", "+49 170 1234567", "", "Hello")};
    writePending(list);
    auto editor = openShowEditor(list, 0);
    ASSERT_TRUE(tap(editor->setTimeButton)); // the picker covers the editor
    plat::Application::sharedApplication().didReceiveMemoryWarning();
    ASSERT_FALSE(editor->isViewLoaded()) << "a covered screen's view is unloaded";
    EXPECT_FALSE(editor->content) << "its outlets turn null";
    nav->popViewControllerAnimated(false);
    settle();

    ASSERT_TRUE(editor->isViewLoaded());
    EXPECT_EQ(filled(editor->content).text(), "Hello");
    EXPECT_EQ(filled(editor->numberField).text(), "+49 170 1234567");
    EXPECT_EQ(filled(editor->dateField).text(), "Sun Mar 28, 2027");
    EXPECT_EQ(filled(editor->countlb).text(), "5");
    // The values that the save reads are still there.
    ASSERT_TRUE(tap(editor->saveButton));
    EXPECT_EQ(readPending(), list);
}

TEST_F(EditorSetup, TitlesAndPlaceholderComeFromTheStringsTable) {
    {
        ScopedEnv lang("LANG", QByteArray("de_DE.UTF-8"));
        ScopedEnv all("LC_ALL", QByteArray("de_DE.UTF-8"));
        plat::Bundle::mainBundle().reload();
        auto editor = openAddEditor();
        EXPECT_EQ(editor->navigationItem().title(), QString::fromUtf8("SMS hinzufügen"));
        EXPECT_EQ(filled(editor->content).text(), "Geben Sie hier Ihren SMS-Text ein");
        ASSERT_TRUE(tap(editor->setTimeButton));
        EXPECT_EQ(top()->navigationItem().title(), "Datum & Uhrzeit");
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    {
        // A language the table does not have: the English keys themselves.
        ScopedEnv lang("LANG", QByteArray("fr_FR.UTF-8"));
        ScopedEnv all("LC_ALL", QByteArray("fr_FR.UTF-8"));
        plat::Bundle::mainBundle().reload();
        auto editor = openShowEditor({record("2027-03-28T10:15:00Z", "1", "", "")}, 0);
        EXPECT_EQ(editor->navigationItem().title(), "SMS Details");
    }
    plat::Bundle::mainBundle().reload();
}

TEST_F(EditorSetup, EditorAndPickerStayInPortrait) {
    auto editor = openAddEditor();
    ASSERT_TRUE(tap(editor->setTimeButton));
    auto picker = top();
    for (auto* screen : {static_cast<plat::ViewController*>(editor.get()), picker.get()}) {
        EXPECT_TRUE(
            screen->shouldAutorotateToInterfaceOrientation(plat::UIInterfaceOrientationPortrait));
        for (int other : {plat::UIInterfaceOrientationPortraitUpsideDown,
                          plat::UIInterfaceOrientationLandscapeLeft,
                          plat::UIInterfaceOrientationLandscapeRight})
            EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(other));
    }
}

// The interface files' texts come from the strings table too: in German the editor's and the
// send-time picker's labels, buttons and placeholders read German; numbers and names stay.
TEST_F(EditorSetup, InterfaceFileTextsComeFromTheStringsTable) {
    {
        ScopedEnv lang("LANG", QByteArray("de_DE.UTF-8"));
        ScopedEnv all("LC_ALL", QByteArray("de_DE.UTF-8"));
        plat::Bundle::mainBundle().reload();
        auto editor = openAddEditor();
        EXPECT_EQ(filled(editor->numberField).placeholderText(), "Telefonnummer");
        EXPECT_EQ(filled(editor->addContactButton).currentTitle(), "Kontakte");
        EXPECT_EQ(filled(editor->setTimeButton).currentTitle(), "Uhrzeit");
        EXPECT_EQ(filled(editor->saveButton).currentTitle(), "Sichern");
        EXPECT_EQ(filled(editor->indiSetTimelb).text(),
                  QString::fromUtf8("Wählen Sie eine künftige Sendezeit."));
        EXPECT_EQ(filled(editor->countlb).text(), "0");
        ASSERT_TRUE(tap(editor->setTimeButton));
        auto picker = std::dynamic_pointer_cast<SetDateVc>(top());
        ASSERT_TRUE(picker);
        QStringList labels;
        for (const QLabel* label : picker->view()->findChildren<QLabel*>())
            labels << label->text();
        for (const char* german : {"Heute", "Datum", "Uhrzeit"})
            EXPECT_TRUE(labels.contains(german)) << german << " in " << labels.join(", ");
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    plat::Bundle::mainBundle().reload();
    auto editor = openAddEditor();
    EXPECT_EQ(filled(editor->saveButton).currentTitle(), "Save") << "English again with the locale";
}
