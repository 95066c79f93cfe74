#include "messages/MessageRecord.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Transform.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "screens/addSMSVc.h"
#include "tests/support/ScopedEnv.h"
#include "tests/unit/editor/EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

using namespace editor_test;

namespace {

class EditorSave : public EditorTest {
protected:
    // An add-mode editor with a valid send time and a typed number, its save button showing.
    std::shared_ptr<addSMSVc> composed(const QString& number, const QString& text) {
        auto editor = openAddEditor();
        if (!text.isNull()) {
            EXPECT_TRUE(typeInto(editor->content, text));
        }
        EXPECT_TRUE(typeInto(editor->numberField, number));
        editor->dismiskeybd();
        pickTime(*editor, at("2027-03-28T11:00:00Z"));
        EXPECT_FALSE(filled(editor->saveButton).isHidden());
        return editor;
    }
    bool editorOpen(const std::shared_ptr<addSMSVc>& editor) const { return top() == editor; }
};

plat::Value rec(const char* iso, const char* number, const char* name, const char* text) {
    return record(iso, QString::fromUtf8(number), QString::fromUtf8(name), QString::fromUtf8(text));
}

} // namespace

TEST_F(EditorSave, TheFirstSaveWritesAFileWithExactlyThatRecordPostsAndCloses) {
    ASSERT_FALSE(QFile::exists(pendingFile()));
    auto editor = composed("+49 170 1234567", "See you at 8");
    log.clear();
    ASSERT_TRUE(tap(editor->saveButton));

    const plat::Array expected = {
        rec("2027-03-28T11:00:00Z", "+49 170 1234567", "", "See you at 8")};
    EXPECT_EQ(readPending(), expected);
    EXPECT_EQ(changes->posts, 1);
    EXPECT_EQ(top(), root) << "the save pops the editor";
    const QStringList first = log.lines().filter(QRegularExpression("^datepre ret \\d+, number="));
    ASSERT_EQ(first.size(), 1) << log.lines().join('\n');
    EXPECT_TRUE(first.front().endsWith(", number=+49 170 1234567")) << first.front();
    EXPECT_EQ(log.lines().filter(QRegularExpression("^sary =")).size(), 1);
}

TEST_F(EditorSave, AddModeAppendsAfterTheLastRecordAndKeepsTheOthers) {
    const plat::Array before = {rec("2027-04-01T08:00:00Z", "111", "Adams Bo", "first"),
                                rec("2027-04-02T08:00:00Z", "222", "", "second")};
    writePending(before);
    auto editor = composed("333", "third");
    ASSERT_TRUE(tap(editor->saveButton));
    plat::Array expected = before;
    expected.push_back(rec("2027-03-28T11:00:00Z", "333", "", "third"));
    EXPECT_EQ(readPending(), expected);
}

TEST_F(EditorSave, AddModeStoresThePlaceholderAsAnEmptyText) {
    struct Case {
        const char* typed; // null: the user never touches the text view
        const char* stored;
    };
    for (const Case c : {Case{nullptr, ""}, Case{"Enter Your SMS content Here", ""},
                         Case{"Enter Your SMS content Here!", "Enter Your SMS content Here!"}}) {
        QFile::remove(pendingFile());
        auto editor = composed("555", c.typed ? QString::fromUtf8(c.typed) : QString());
        ASSERT_TRUE(tap(editor->saveButton));
        auto list = readPending();
        ASSERT_TRUE(list && list->size() == 1) << (c.typed ? c.typed : "(untouched)");
        EXPECT_EQ(messages::recordString(list->front(), messages::kText), c.stored);
    }
}

TEST_F(EditorSave, TheBackButtonWritesNothingAndPostsNothing) {
    writePending({rec("2027-04-01T08:00:00Z", "111", "", "kept")});
    const QByteArray bytes = [&] {
        QFile f(pendingFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    auto editor = composed("999", "never saved");
    ASSERT_TRUE(tap(nav->navigationBar()->backButton()));
    EXPECT_EQ(top(), root);
    QFile f(pendingFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(changes->posts, 0);
}

TEST_F(EditorSave, ASaveWhileTheNumberIsStillBeingTypedStoresWhatTheFieldShows) {
    auto editor = composed("0170", "text");
    ASSERT_TRUE(typeInto(editor->numberField, " 99"));
    ASSERT_TRUE(filled(editor->numberField).isEditing());
    ASSERT_TRUE(tap(editor->saveButton));
    auto list = readPending();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ(messages::recordString(list->front(), messages::kNumber), "0170 99");
}

TEST_F(EditorSave, AFailedRewriteKeepsTheEditorOpenWithTheInputAndSaysSo) {
    auto editor = composed("555", "keep me");
    // A file stands where the Documents folder should be: the rewrite cannot write the list.
    const QString folder = containerPath() + "/Documents";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    log.clear();
    ASSERT_TRUE(tap(editor->saveButton));
    ASSERT_TRUE(QFile::remove(folder));

    EXPECT_TRUE(editorOpen(editor));
    EXPECT_EQ(changes->posts, 0);
    EXPECT_FALSE(QFile::exists(pendingFile()));
    EXPECT_EQ(filled(editor->content).text(), "keep me");
    EXPECT_EQ(filled(editor->numberField).text(), "555");
    ASSERT_TRUE(editor->saveErrorlb);
    EXPECT_FALSE(filled(editor->saveErrorlb).isHidden());
    EXPECT_EQ(filled(editor->saveErrorlb).text(), "The message could not be saved.");
    EXPECT_FALSE(log.lines().filter("error: ").isEmpty()) << log.lines().join('\n');

    // Once the folder takes files again, the same save goes through.
    ASSERT_TRUE(tap(editor->saveButton));
    EXPECT_EQ(top(), root);
    EXPECT_EQ(readPending(), (plat::Array{rec("2027-03-28T11:00:00Z", "555", "", "keep me")}));
    EXPECT_EQ(changes->posts, 1);
}

TEST_F(EditorSave, AnUnreadableListIsLeftAloneAndTheMessageIsNotLost) {
    {
        QFile f(pendingFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no property list");
    }
    auto editor = composed("555", "keep me");
    ASSERT_TRUE(tap(editor->saveButton));
    EXPECT_TRUE(editorOpen(editor));
    EXPECT_EQ(changes->posts, 0);
    EXPECT_EQ(filled(editor->saveErrorlb).text(), "The message could not be saved.");
    QFile f(pendingFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "this is no property list");
}

// Show mode: the save replaces the tapped record and nothing else, and keeps what the user
// did not change in this editor.
TEST_F(EditorSave, ShowModeKeepsTheStoredTimeNumberAndNameAndTakesTheNewText) {
    const plat::Array before = {
        rec("2027-04-01T08:00:00Z", "111", "", "first"),
        rec("2027-04-02T09:45:00Z", "+1 (555) 010-0", "Miller Anna", "second"),
        rec("2027-04-03T08:00:00Z", "333", "", "third")};
    writePending(before);
    for (bool giveRecord : {true, false}) {
        writePending(before);
        auto editor = openShowEditor(before, 1, false, giveRecord);
        ASSERT_TRUE(typeInto(editor->content, " (edited)"));
        ASSERT_TRUE(typeInto(editor->numberField, "")); // in and out: the name stays
        editor->dismiskeybd();
        ASSERT_TRUE(tap(editor->saveButton));
        plat::Array expected = before;
        expected[1] =
            rec("2027-04-02T09:45:00Z", "+1 (555) 010-0", "Miller Anna", "second (edited)");
        EXPECT_EQ(readPending(), expected) << (giveRecord ? "with the record" : "by its texts");
        EXPECT_EQ(top(), root);
    }
}

TEST_F(EditorSave, ShowModeTakesWhatTheUserChoseInThisEditor) {
    const plat::Array before = {rec("2027-04-02T09:45:00Z", "111", "Adams Bo", "hello")};
    writePending(before);
    auto editor = openShowEditor(before, 0);
    pickTime(*editor, at("2027-05-01T07:30:00Z"));
    ASSERT_TRUE(clearInto(editor->numberField, "0170 555"));
    editor->dismiskeybd();
    ASSERT_TRUE(tap(editor->saveButton));
    EXPECT_EQ(readPending(), (plat::Array{rec("2027-05-01T07:30:00Z", "0170 555", "", "hello")}));
}

TEST_F(EditorSave, ShowModeFindsTheRecordWhereverItIsNowOrRefuses) {
    const plat::Value a = rec("2027-04-01T08:00:00Z", "111", "", "a");
    const plat::Value b = rec("2027-04-02T08:00:00Z", "222", "", "b");
    const plat::Value c = rec("2027-04-03T08:00:00Z", "333", "", "c");
    const plat::Value edited = rec("2027-04-03T08:00:00Z", "333", "", "c!");
    struct Case {
        const char* what;
        plat::Array shownList; // what the list screen showed
        int row;
        bool fromHistory;
        plat::Array atSave; // the pending list when the user saves
        plat::Array after;  // null array: refused, the file untouched
        bool refused;
    };
    const Case cases[] = {
        {"still at its row", {a, b, c}, 2, false, {a, b, c}, {a, b, edited}, false},
        {"moved up: the sender removed an earlier record",
         {a, b, c},
         2,
         false,
         {b, c},
         {b, edited},
         false},
        {"another record at its row", {a, b, c}, 1, false, {a, c}, {a, c}, true},
        {"sent in the meantime", {a, b, c}, 2, false, {a, b}, {a, b}, true},
        {"opened from the sent history", {c}, 0, true, {c, a}, {c, a}, true},
    };
    for (const Case& k : cases) {
        auto editor = openShowEditor(k.shownList, k.row, k.fromHistory);
        writePending(k.atSave); // what passes and other saves did since the list was shown
        ASSERT_TRUE(typeInto(editor->content, "!"));
        editor->dismiskeybd();
        changes->posts = 0;
        if (k.fromHistory) {
            // A sent message is not pending: no Save is offered, not even once a time and a
            // number are given, and nothing reaches the pending list.
            EXPECT_TRUE(filled(editor->saveButton).isHidden()) << k.what;
            pickTime(*editor, at("2027-05-01T07:30:00Z"));
            ASSERT_TRUE(clearInto(editor->numberField, "0170 555"));
            editor->dismiskeybd();
            EXPECT_TRUE(filled(editor->saveButton).isHidden()) << k.what;
            EXPECT_FALSE(tap(editor->saveButton)) << k.what;
            editor->saveSms(); // and were a save reached anyway, it stores nothing
        } else {
            ASSERT_TRUE(tap(editor->saveButton)) << k.what;
        }
        EXPECT_EQ(readPending(), k.after) << k.what;
        if (k.refused) {
            EXPECT_EQ(top(), editor) << k.what;
            EXPECT_EQ(changes->posts, 0) << k.what;
            EXPECT_EQ(filled(editor->saveErrorlb).text(),
                      "This message is no longer waiting to be sent.")
                << k.what;
            nav->popViewControllerAnimated(false);
            settle();
        } else {
            EXPECT_EQ(top(), root) << k.what;
            EXPECT_EQ(changes->posts, 1) << k.what;
        }
    }
}

TEST_F(EditorSave, ShowModeKeepsATypedPlaceholderButNotTheOneTheEditorPutBack) {
    const plat::Array before = {rec("2027-04-01T08:00:00Z", "111", "", "")};
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case c :
         {Case{"Enter Your SMS content Here", "Enter Your SMS content Here"}, Case{"", ""}}) {
        writePending(before);
        auto editor = openShowEditor(before, 0);
        ASSERT_TRUE(typeInto(editor->content, QString::fromUtf8(c.typed)));
        editor->dismiskeybd(); // an empty text gets the placeholder back
        ASSERT_TRUE(tap(editor->saveButton));
        auto list = readPending();
        ASSERT_TRUE(list && list->size() == 1);
        EXPECT_EQ(messages::recordString(list->front(), messages::kText), c.stored);
    }
}

TEST_F(EditorSave, TheRowReachesTheSaveAsItsIndex) {
    plat::Array list;
    for (int i = 0; i < 40; ++i)
        list.push_back(record("2027-04-01T08:00:00Z", QString::number(i), "", "same text"));
    for (int row : {0, 1, 39}) {
        writePending(list);
        auto editor = openShowEditor(list, row, false, false);
        EXPECT_EQ(editor->recordNum, float(row));
        filled(editor->content).setText("changed");
        ASSERT_TRUE(tap(editor->saveButton));
        auto after = readPending();
        ASSERT_TRUE(after);
        EXPECT_EQ(messages::recordString(after->at(std::size_t(row)), messages::kText), "changed");
        (*after)[std::size_t(row)] = list[std::size_t(row)];
        EXPECT_EQ(*after, list) << "row " << row << ": no other record changes";
    }
}

// Clearing the number and pressing Save while the field still edits (the button then shows),
// in either mode: nothing is stored, the editor stays open and says why, and a number given
// afterwards saves as usual.
TEST_F(EditorSave, NoRecordWithoutANumberIsStoredInEitherMode) {
    const plat::Value stored = rec("2027-04-02T09:45:00Z", "+1 555 0100", "Miller Anna", "hi");
    struct Case {
        const char* what;
        bool addMode;
        const char* typed; // what the number field holds at the save
    };
    for (const Case c :
         {Case{"add mode, emptied", true, ""}, Case{"add mode, blanks", true, "  "},
          Case{"show mode, emptied", false, ""}, Case{"show mode, blanks", false, " "}}) {
        SCOPED_TRACE(c.what);
        writePending({stored});
        const QByteArray bytes = [&] {
            QFile f(pendingFile());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        auto editor = c.addMode ? composed("555", "text") : openShowEditor({stored}, 0);
        changes->posts = 0;
        ASSERT_TRUE(clearInto(editor->numberField, QString::fromUtf8(c.typed)));
        ASSERT_TRUE(filled(editor->numberField).isEditing());
        ASSERT_TRUE(tap(editor->saveButton));

        QFile f(pendingFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << "the pending list is not rewritten";
        EXPECT_TRUE(editorOpen(editor));
        EXPECT_EQ(changes->posts, 0);
        EXPECT_FALSE(filled(editor->saveErrorlb).isHidden());
        EXPECT_EQ(filled(editor->saveErrorlb).text(),
                  "No recipient: enter a number or pick a contact.");

        ASSERT_TRUE(clearInto(editor->numberField, "0170 42"));
        editor->dismiskeybd();
        ASSERT_TRUE(tap(editor->saveButton));
        EXPECT_EQ(top(), root);
        auto after = readPending();
        ASSERT_TRUE(after && !after->empty());
        EXPECT_EQ(messages::recordString(after->back(), messages::kNumber), "0170 42");
        EXPECT_EQ(after->size(), c.addMode ? 2u : 1u);
    }
}

// Whichever reason a save was refused for, and in either language, the editor says it whole
// (wrapped, not cut) under the number field, where it stays in view above the keyboard while
// the user puts things right; the indicators read whole too.
TEST_F(EditorSave, EveryRefusalIsShownWholeAboveTheKeyboardInEnglishAndGerman) {
    enum class Why { NoRecipient, Unreadable, NoLongerPending };
    struct Language {
        const char* locale;
        std::map<Why, QString> texts;
    };
    const Language languages[] = {
        {"en_US.UTF-8",
         {{Why::NoRecipient, "No recipient: enter a number or pick a contact."},
          {Why::Unreadable, "The message could not be saved."},
          {Why::NoLongerPending, "This message is no longer waiting to be sent."}}},
        {"de_DE.UTF-8",
         {{Why::NoRecipient, QString::fromUtf8("Kein Empfänger: Nummer oder Kontakt angeben.")},
          {Why::Unreadable, "Die Nachricht konnte nicht gesichert werden."},
          {Why::NoLongerPending, "Diese Nachricht wartet nicht mehr auf den Versand."}}},
    };
    const plat::Value stored = rec("2027-04-01T08:00:00Z", "111", "", "stored");
    for (const Language& language : languages) {
        testing_support::ScopedEnv lang("LANG", QByteArray(language.locale));
        testing_support::ScopedEnv all("LC_ALL", QByteArray(language.locale));
        plat::Bundle::mainBundle().reload();
        for (const auto& [why, expected] : language.texts) {
            SCOPED_TRACE(language.locale + (": " + expected.toStdString()));
            QFile::remove(pendingFile());
            std::shared_ptr<addSMSVc> editor;
            if (why == Why::NoLongerPending) {
                editor = openShowEditor({stored}, 0);
                writePending({}); // sent in the meantime
            } else {
                editor = composed("555", "text");
                if (why == Why::NoRecipient) {
                    // Emptied, and Save tapped before the field's editing ends.
                    ASSERT_TRUE(clearInto(editor->numberField, ""));
                } else {
                    QFile f(pendingFile());
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write("this is no property list");
                }
            }
            ASSERT_TRUE(tap(editor->saveButton));
            ASSERT_TRUE(editorOpen(editor));
            plat::Label& error = filled(editor->saveErrorlb);
            EXPECT_EQ(error.text(), expected);
            EXPECT_TRUE(error.isVisible());
            const QRect needed = error.fontMetrics().boundingRect(QRect(0, 0, error.width(), 1000),
                                                                  Qt::TextWordWrap, error.text());
            EXPECT_LE(needed.height(), error.height()) << "its lines fit";
            EXPECT_TRUE(error.wordWrap() || error.displayedText() == error.text())
                << "wrapped, not cut";
            const QRect onScreen(error.mapTo(window.get(), QPoint(0, 0)), error.size());
            for (const plat::Label* indicator :
                 {&filled(editor->indiSetTimelb), &filled(editor->indiPhoneNumberlb)})
                EXPECT_EQ(indicator->displayedText(), indicator->text());

            // The user goes to put it right: the keyboard comes up and leaves it in view.
            ASSERT_TRUE(tap(editor->numberField));
            ASSERT_TRUE(plat::Keyboard::shared().isShown());
            EXPECT_FALSE(onScreen.intersects(plat::Keyboard::frame()))
                << "at " << onScreen.y() << ".." << onScreen.bottom();
            plat::Button* dismiss = addSMSVc::disKeyBtnValue();
            ASSERT_TRUE(dismiss);
            plat::ViewAnimation::finishAll();
            EXPECT_FALSE(onScreen.intersects(plat::presentationFrame(dismiss)))
                << "the raised keyboard-dismiss button covers none of it";
            EXPECT_TRUE(error.isVisible());
            editor->dismiskeybd();
            nav->popToRootViewControllerAnimated(false);
            settle();
        }
    }
    plat::Bundle::mainBundle().reload();
}
