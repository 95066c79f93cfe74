#include "ComposeScreen.h"

namespace controls_test {

void ComposeScreen::declareBindings(plat::InterfaceBindings& b) {
    b.outlet("numberField", numberField);
    b.outlet("notesField", notesField);
    b.outlet("content", content);
    b.outlet("countlb", countlb);
    b.outlet("indiPhoneNumberlb", indiPhoneNumberlb);
    b.outlet("saveButton", saveButton);
    b.outlet("dtPicker", dtPicker);
    b.action("saveSms", this, &ComposeScreen::saveSms);
    b.action("dateChanged", this, &ComposeScreen::dateChanged);
    b.delegate<plat::TextField>([this](plat::TextField& f) { f.setDelegate(plat::weakly(this)); });
    b.delegate<plat::TextView>([this](plat::TextView& v) { v.setDelegate(plat::weakly(this)); });
}

void ComposeScreen::textFieldDidBeginEditing(plat::TextField& f) {
    note("begin:" + f.objectName());
}
void ComposeScreen::textFieldDidEndEditing(plat::TextField& f) {
    note("end:" + f.objectName());
}
bool ComposeScreen::textFieldShouldReturn(plat::TextField& f) {
    note("return:" + f.objectName());
    f.resignFirstResponder();
    return true;
}
void ComposeScreen::textViewDidBeginEditing(plat::TextView& v) {
    note("begin:" + v.objectName());
}
void ComposeScreen::textViewDidChange(plat::TextView& v) {
    note("change:" + v.objectName());
    if (auto* label = countlb.data())
        label->setText(QString::number(v.text().size()));
}
void ComposeScreen::textViewDidEndEditing(plat::TextView& v) {
    note("end:" + v.objectName());
}

void ComposeScreen::note(const QString& line) {
    log << line;
    if (journal)
        *journal << line;
}

const QByteArray kComposeScreenUi = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>ComposeScreen</class>
 <widget class="View" name="view">
  <property name="geometry"><rect><x>0</x><y>0</y><width>320</width><height>416</height></rect></property>
  <widget class="TextField" name="numberField">
   <property name="geometry"><rect><x>10</x><y>10</y><width>300</width><height>31</height></rect></property>
   <property name="delegate" stdset="0"><string>owner</string></property>
  </widget>
  <widget class="TextField" name="notesField">
   <property name="geometry"><rect><x>10</x><y>50</y><width>300</width><height>31</height></rect></property>
   <property name="userInteractionEnabled"><bool>false</bool></property>
   <property name="delegate" stdset="0"><string>owner</string></property>
  </widget>
  <widget class="TextView" name="content">
   <property name="geometry"><rect><x>10</x><y>90</y><width>300</width><height>100</height></rect></property>
   <property name="textColor"><color><red>170</red><green>170</green><blue>170</blue></color></property>
   <property name="delegate" stdset="0"><string>owner</string></property>
  </widget>
  <widget class="Label" name="countlb">
   <property name="geometry"><rect><x>10</x><y>196</y><width>60</width><height>20</height></rect></property>
   <property name="text"><string>0</string></property>
  </widget>
  <widget class="Label" name="indiPhoneNumberlb">
   <property name="geometry"><rect><x>80</x><y>196</y><width>200</width><height>20</height></rect></property>
   <property name="text"><string>Choose a number</string></property>
   <property name="visible"><bool>false</bool></property>
  </widget>
  <widget class="Button" name="saveButton">
   <property name="geometry"><rect><x>10</x><y>220</y><width>100</width><height>37</height></rect></property>
   <property name="title"><string>Save</string></property>
   <property name="action" stdset="0"><string>saveSms</string></property>
  </widget>
  <widget class="DatePicker" name="dtPicker">
   <property name="geometry"><rect><x>0</x><y>270</y><width>320</width><height>60</height></rect></property>
   <property name="datePickerMode"><number>2</number></property>
   <property name="action" stdset="0"><string>dateChanged</string></property>
  </widget>
 </widget>
</ui>
)";

} // namespace controls_test
