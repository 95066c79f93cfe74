#pragma once

#include "platform/contacts/picker/PeoplePickerDelegate.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "screens/setdatedelegate.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

// The message editor: writes a new scheduled message (add mode) or shows a stored one and saves
// it in its place (show mode). The list screen makes one per use:
//
//     auto editor = addSMSVc::init();
//     editor->setIfCanEdit(false);                  // show mode; true: add mode
//     editor->setNumbers(...);  editor->setContents(...);  editor->setCountlbs(...);
//     editor->setRecordNum(float(row));
//     editor->setDatefields(...);  editor->setTimefields(...);
//     editor->setShownRecord(record, inSentHistory); // lets the save find that record again
//     navigationController()->pushViewControllerAnimated(editor, true);
//
// The view comes from the interface file "addSMSVc"; the outlets below are filled from it.
class addSMSVc : public plat::ViewController,
                 public plat::ABPeoplePickerNavigationControllerDelegate,
                 public setdatedelegate,
                 public plat::TextViewDelegate,
                 public plat::TextFieldDelegate {
public:
    // Creation (initWithNibName:bundle: with no file and no bundle): presetDate becomes now,
    // nameString and numberString empty, the five show-mode texts empty; logs "init add sms".
    addSMSVc();
    ~addSMSVc() override;
    static std::shared_ptr<addSMSVc> init();

    // Outlets, filled from the interface file; null while the view is not loaded.
    QPointer<plat::TextView> content;
    QPointer<plat::TextField> numberField;
    QPointer<plat::TextField> notesField;
    QPointer<plat::TextField> dateField;
    QPointer<plat::TextField> timeField;
    QPointer<plat::Label> countlb;
    QPointer<plat::Label> indiSetTimelb;
    QPointer<plat::Label> indiPhoneNumberlb;
    QPointer<plat::Button> saveButton;
    QPointer<plat::Button> setTimeButton;
    QPointer<plat::Button> addContactButton;
    // Where the editor tells the user that a save did not go through (hidden otherwise).
    QPointer<plat::Label> saveErrorlb;

    // Show mode: the tapped record's texts, as the list screen made them.
    QString contents;
    QString numbers;
    QString datefields;
    QString timefields;
    QString countlbs;
    // Show mode: the tapped row, as a float; the save truncates it back to an index.
    float recordNum = 0;
    // true: add mode; false: show mode.
    bool ifCanEdit = false;

    void setContents(const QString& text) { contents = text; }
    void setNumbers(const QString& text) { numbers = text; }
    void setDatefields(const QString& text) { datefields = text; }
    void setTimefields(const QString& text) { timefields = text; }
    void setCountlbs(const QString& text) { countlbs = text; }
    void setRecordNum(float row) { recordNum = row; }
    void setIfCanEdit(bool canEdit) { ifCanEdit = canEdit; }

    // Show mode: the tapped record itself and whether it came from the sent history. The save
    // replaces that record in the pending list and no other; without it, the save recognises
    // the record by the texts above. A record of the sent history is never replaced.
    void setShownRecord(const plat::Value& record, bool inSentHistory);

    // The pending list file.
    QString dataFilePath() const;

    // Actions.
    void saveSms();
    void editTime();
    void addNumber();
    void dismiskeybd();

    // setdatedelegate: the picked minute.
    void dateChanged(const plat::Date& date) override;

    // The people picker.
    void peoplePickerNavigationControllerDidCancel(
        plat::PeoplePickerNavigationController& picker) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        plat::PeoplePickerNavigationController& picker, const plat::ABRecordRef& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        plat::PeoplePickerNavigationController& picker, const plat::ABRecordRef& person,
        plat::ABPropertyID property, plat::ABMultiValueIdentifier identifier) override;

    // The text view and the number field.
    void textViewDidBeginEditing(plat::TextView& view) override;
    void textViewDidChange(plat::TextView& view) override;
    void textViewDidEndEditing(plat::TextView& view) override;
    void textFieldDidBeginEditing(plat::TextField& field) override;
    bool textFieldShouldReturn(plat::TextField& field) override;
    void textFieldDidEndEditing(plat::TextField& field) override;

    // The screen.
    void declareBindings(plat::InterfaceBindings& b) override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;

    // The editor's file-scope values, shared by every editor of the run (one is in use at a
    // time): the send time, the recipient number and name the save stores, and the newest
    // keyboard-dismiss button.
    static plat::Date presetDateValue();
    static QString numberStringValue();
    static QString nameStringValue();
    static plat::Button* disKeyBtnValue();

    // The keyboard-dismiss button's place and slide.
    static constexpr int kDismissX = 275;
    static constexpr int kDismissY = 480;
    static constexpr int kDismissWidth = 40;
    static constexpr int kDismissHeight = 30;
    static constexpr double kDismissShift = 250;
    static constexpr double kDismissSeconds = 0.3;

private:
    bool sendTimeTest();
    void raiseDismissButton();
    void lowerDismissButton();
    void showPlaceholder();
    bool storeSaved(plat::Array& list, QString* failure);
    static bool hasRecipient(const QString& number, QString* failure);
    void showSaveFailure(const QString& message);
    // Whether a save can store anything: not for a message shown from the sent history.
    bool canBeSaved() const;

    // Show mode: the record the list screen gave, and where it came from.
    std::optional<plat::Value> m_shownRecord;
    bool m_shownFromHistory = false;
    // The user chose a send time or a recipient in this editor.
    bool m_timeChosen = false;
    bool m_recipientChosen = false;
    // While numberField still shows this text, the recipient it stands for stays (a picked
    // contact's name, or show mode's stored recipient); none: no such recipient.
    std::optional<QString> m_recipientShown;
    // The text view shows the placeholder that the editor put in (not the user's text).
    bool m_placeholderShown = false;
};

