// What the interface files' reader builds from Designer's XML, what it refuses, and what it
// leaves out with a line in the log, through the loader as the program loads its files.
#include "platform/foundation/Bundle.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/automation/PlatformClasses.h"
#include "platform/ui/controls/Label.h"
#include "tests/support/ScopedEnv.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QFile>
#include <QTemporaryDir>

#include <tuple>

using namespace ui_core_test;
using testing_support::ScopedEnv;

namespace {

QByteArray file(const QByteArray& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Sample</class>
)" + body + "\n</ui>\n";
}

// A root View of 320 x 416 holding body.
QByteArray view(const QByteArray& body) {
    return file(R"( <widget class="View" name="root">
  <property name="geometry"><rect><x>5</x><y>7</y><width>320</width><height>416</height></rect></property>
)" + body + "\n </widget>");
}

class InterfaceReaderTest : public UiCoreTest {
protected:
    // The XML uses class names such as View and Label, and the loader can build them only once
    // they are registered.
    void SetUp() override {
        UiCoreTest::SetUp();
        plat::registerPlatformClasses();
    }
    // The file's single top-level widget (null when the file gave none).
    QWidget* load(const QByteArray& xml) {
        // Clearing first makes errors() speak of this load alone. The name is the same for every
        // load, so a new text has to take the place of the one before.
        log.clear();
        bundle.addInterface("sample", xml);
        // Assigning drops the previous result and the widgets it owns. A pointer returned by an
        // earlier load() must not be used after the next one.
        m_objects = plat::loadNibNamed("sample", nullptr);
        return m_objects.widget<QWidget>(0);
    }
    // Keeps only lines containing "error:", so other messages in the log do not disturb the
    // counts.
    QStringList errors() const { return log.lines().filter("error:"); }
    std::string logText() const { return log.lines().join("\n").toStdString(); }

    TestBundle bundle;
    // Owns what load() returns as a plain pointer, so it has to stay a member and not a local of
    // load().
    plat::InterfaceObjects m_objects;
};

} // namespace

// Every kind of value the files use lands on its property as Qt's own loader set it.
TEST_F(InterfaceReaderTest, PropertiesOfEveryKindTheFilesUseAreSet) {
    // The last two properties of the label carry stdset="0", Designer's mark for a property the
    // class has no setter for. The tag is read back through tagOf() and the note as a dynamic
    // property.
    QWidget* root = load(view(R"(
  <property name="autoFillBackground"><bool>true</bool></property>
  <widget class="Label" name="caption">
   <property name="geometry"><rect><x>20</x><y>52</y><width>70</width><height>21</height></rect></property>
   <property name="text"><string>Tom &amp; Jerry</string></property>
   <property name="textColor"><color><red>204</red><green>0</green><blue>10</blue></color></property>
   <property name="font"><font><pointsize>11</pointsize><bold>true</bold></font></property>
   <property name="alignment"><set>Qt::AlignRight|Qt::AlignVCenter</set></property>
   <property name="numberOfLines"><number>0</number></property>
   <property name="visible"><bool>false</bool></property>
   <property name="sizePolicy"><sizepolicy hsizetype="Ignored" vsizetype="Preferred"><horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy></property>
   <property name="textFormat"><enum>Qt::PlainText</enum></property>
   <property name="tag" stdset="0"><number>3</number></property>
   <property name="note" stdset="0"><string notr="true">kept</string></property>
  </widget>
  <widget class="QLineEdit" name="field">
   <property name="text"><string> </string></property>
   <property name="placeholderText"><string notr="true">Phone number</string></property>
  </widget>)"));
    ASSERT_TRUE(root) << logText();
    EXPECT_EQ(root->size(), QSize(320, 416));
    // The file places the root at 5, 7, yet it stays at 0, 0. The label below gets its whole
    // rectangle, position included.
    EXPECT_EQ(root->pos(), QPoint(0, 0)) << "the root keeps its place: only its size is read";
    EXPECT_TRUE(root->autoFillBackground());

    auto* caption = root->findChild<plat::Label*>("caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->geometry(), QRect(20, 52, 70, 21));
    // The file holds &amp;, the XML escape, and the label must get the plain character.
    EXPECT_EQ(caption->text(), "Tom & Jerry");
    EXPECT_EQ(caption->textColor(), QColor(204, 0, 10));
    EXPECT_EQ(caption->font().pointSize(), 11);
    EXPECT_TRUE(caption->font().bold());
    // The <font> element gives only a point size and bold. The family must still be the one the
    // label shares with its root, so the reader has to change the existing font and not start from
    // a new one.
    EXPECT_EQ(caption->font().family(), root->font().family()) << "what the file leaves, stays";
    EXPECT_EQ(caption->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(caption->numberOfLines(), 0);
    // isVisible() would prove nothing, because it is false for every child as long as the root has
    // not been shown. isHidden() is true for a child only when it was hidden explicitly.
    EXPECT_TRUE(caption->isHidden());
    EXPECT_EQ(caption->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(caption->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(caption->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    EXPECT_EQ(plat::tagOf(caption), 3);
    EXPECT_EQ(caption->property("note").toString(), "kept");

    auto* field = root->findChild<QLineEdit*>("field");
    ASSERT_TRUE(field);
    // An XML reader that drops text made only of white space would lose this one and leave the
    // field empty.
    EXPECT_EQ(field->text(), " ") << "a text of one space is a text";
    EXPECT_EQ(field->placeholderText(), "Phone number");
    EXPECT_TRUE(errors().isEmpty()) << logText();
}

// Layouts as Designer writes them: a grid with its margins, spacings, spans and stretches, a box
// with its stretch, one nested in an item, items aligned.
TEST_F(InterfaceReaderTest, LayoutsPlaceTheirItemsAsTheFileSays) {
    // The four margins differ from one another, and so do the two spacings, so a mix-up of sides
    // or directions fails a check. A list such as columnstretch="1,0" goes by position: column 0
    // gets 1 and column 1 gets 0.
    QWidget* root = load(view(R"(
  <layout class="QGridLayout" name="grid" columnstretch="1,0">
   <property name="leftMargin"><number>10</number></property>
   <property name="topMargin"><number>6</number></property>
   <property name="rightMargin"><number>8</number></property>
   <property name="bottomMargin"><number>4</number></property>
   <property name="horizontalSpacing"><number>8</number></property>
   <property name="verticalSpacing"><number>2</number></property>
   <item row="0" column="0"><widget class="Label" name="a"/></item>
   <item row="0" column="1" alignment="Qt::AlignRight|Qt::AlignTop"><widget class="QLabel" name="b"/></item>
   <item row="1" column="0" colspan="2">
    <layout class="QVBoxLayout" name="column" stretch="0,1">
     <property name="spacing"><number>3</number></property>
     <item><widget class="QPushButton" name="c"/></item>
     <item><widget class="QLabel" name="d"/></item>
    </layout>
   </item>
  </layout>)"));
    ASSERT_TRUE(root) << logText();
    EXPECT_TRUE(errors().isEmpty()) << logText();
    auto* grid = qobject_cast<QGridLayout*>(root->layout());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->objectName(), "grid");
    // QMargins takes left, top, right, bottom, the same order as in the file.
    EXPECT_EQ(grid->contentsMargins(), QMargins(10, 6, 8, 4));
    EXPECT_EQ(grid->horizontalSpacing(), 8);
    EXPECT_EQ(grid->verticalSpacing(), 2);
    EXPECT_EQ(grid->columnStretch(0), 1);
    EXPECT_EQ(grid->columnStretch(1), 0);

    // The cell and span expected for one widget of the grid.
    struct Place {
        const char* name;
        int row, column, rows, columns;
    };
    // Neither item gives a span in the file, so both must come out as one row by one column.
    for (const Place& p : {Place{"a", 0, 0, 1, 1}, Place{"b", 0, 1, 1, 1}}) {
        auto* w = root->findChild<QWidget*>(p.name);
        ASSERT_TRUE(w) << p.name;
        // A layout is never the parent of a widget. The widgets it places belong to the widget the
        // layout is installed on, which also holds for the nested layout's button further down.
        EXPECT_EQ(w->parentWidget(), root) << p.name;
        // No cell has the value -1. If the widget is not in the grid, indexOf() gives -1,
        // getItemPosition() leaves these as they are, and the comparison fails.
        int row = -1, column = -1, rows = -1, columns = -1;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        EXPECT_EQ(std::tie(row, column, rows, columns),
                  std::tie(p.row, p.column, p.rows, p.columns))
            << p.name;
    }
    // The alignment belongs to the layout's item and not to the widget, so it is read through
    // itemAt().
    EXPECT_EQ(grid->itemAt(grid->indexOf(root->findChild<QWidget*>("b")))->alignment(),
              Qt::AlignRight | Qt::AlignTop);

    // A nested layout is a child object of the outer one, so the recursive search from the root
    // finds it by name.
    auto* column = root->findChild<QVBoxLayout*>("column");
    ASSERT_TRUE(column);
    int row = -1, col = -1, rows = -1, columns = -1;
    grid->getItemPosition(grid->indexOf(column), &row, &col, &rows, &columns);
    // Row 1, column 0, one row high and, from colspan="2", two columns wide.
    EXPECT_EQ(std::tie(row, col, rows, columns), std::make_tuple(1, 0, 1, 2));
    EXPECT_EQ(column->spacing(), 3);
    EXPECT_EQ(column->count(), 2);
    // From stretch="0,1", where the second entry belongs to the second item.
    EXPECT_EQ(column->stretch(1), 1);
    EXPECT_EQ(column->itemAt(0)->widget(), root->findChild<QPushButton*>("c"));
    EXPECT_EQ(root->findChild<QWidget*>("c")->parentWidget(), root);

    // Laid out at the file's size: the spanning column below both cells, inside the margins.
    root->show();
    // Does the layout at once. Without it the geometry read next could still be from before, as Qt
    // may leave the work to a later event.
    grid->activate();
    const QRect a = root->findChild<QWidget*>("a")->geometry();
    const QRect c = root->findChild<QWidget*>("c")->geometry();
    EXPECT_EQ(a.left(), 10);
    EXPECT_EQ(c.left(), 10);
    // QRect::right() is the last column inside the rectangle. With a width of 320 and a right
    // margin of 8, the content covers columns 10 to 311.
    EXPECT_EQ(c.right(), 320 - 8 - 1);
    EXPECT_GT(c.top(), a.bottom());
}

namespace {

// A case of the tables below: the XML, and the error line it gives.
struct Case {
    // Printed when a check fails, since the loops run many cases through the same lines.
    const char* name;
    QByteArray xml;
    // Only a part of the expected line, because filter() looks for it anywhere in the text.
    const char* error;
};

} // namespace

// A file it cannot read whole gives nothing, and one line that says why.
TEST_F(InterfaceReaderTest, WhatItCannotReadGivesNothingAndOneLine) {
    // Each text has one fault that makes the whole file unusable. In "unknown deep in a layout" a
    // good label stands before the unknown class, so what was already read must be dropped as
    // well.
    const Case cases[] = {
        {"not a form", R"(<plist version="1.0"><dict/></plist>)", "its root is <plist>, not <ui>"},
        {"no widget", file(" <resources/>"), "it has no widget"},
        {"two roots", file(R"( <widget class="View" name="a"/><widget class="View" name="b"/>)"),
         "more than one root widget"},
        {"no class", file(R"( <widget name="a"/>)"), "a widget without a class (object a)"},
        {"unknown deep in a layout",
         view(R"(<layout class="QVBoxLayout"><item><layout class="QHBoxLayout">
             <item><widget class="QLabel" name="fine"/></item>
             <item><widget class="Gauge" name="gauge"/></item></layout></item></layout>)"),
         "unknown class Gauge (object gauge)"},
        {"unknown layout", view(R"(<layout class="QFormLayout" name="form"/>)"),
         "unknown layout class QFormLayout"},
        {"two layouts", view(R"(<layout class="QVBoxLayout"/><layout class="QHBoxLayout"/>)"),
         "root has more than one layout"},
        {"cut short", view("<widget class=\"Label\" name=\"a\"><property name=\"text\">"),
         "cannot be loaded"},
        {"not well formed", view(R"(<widget class=Label name="a"/>)"),
         "cannot be loaded: Error parsing element attribute at line 6"},
    };
    for (const Case& c : cases) {
        // The result is empty after such a failure, so there is no widget at index 0 and load()
        // returns null.
        EXPECT_EQ(load(c.xml), nullptr) << c.name;
        EXPECT_TRUE(m_objects.isEmpty()) << c.name;
        // The two counts work together: there is one error line in all, and it is the expected
        // one. A second message caused by the first fault would fail here.
        EXPECT_EQ(errors().size(), 1) << c.name << ":\n" << logText();
        EXPECT_EQ(errors().filter(c.error).size(), 1) << c.name << ":\n" << logText();
    }
}

// What it does not read is left out with a line naming it; the rest of the file loads.
TEST_F(InterfaceReaderTest, WhatItLeavesOutIsNamedAndTheRestLoads) {
    // Every fragment is placed inside the label "a", which is why the messages name a or
    // plat::Label. The faults range from an unknown kind of value, through a value that cannot be
    // parsed, to one that does not fit its property.
    const Case cases[] = {
        // the XML: what the label "a" holds
        {"palette", R"(<property name="palette"><palette/></property>)",
         "property palette of a is not set: values of kind <palette> are not read"},
        {"no number", R"(<property name="numberOfLines"><number>two</number></property>)",
         "property numberOfLines of a is not set: <number> holds \"two\""},
        {"no such flag", R"(<property name="alignment"><set>Qt::AlignNowhere</set></property>)",
         "property alignment of a is not set: Alignment has no value \"Qt::AlignNowhere\""},
        {"a flag as a number's",
         R"(<property name="numberOfLines"><set>Qt::AlignLeft</set></property>)",
         "numberOfLines is not a property of plat::Label with flags"},
        {"wrong type", R"(<property name="textColor"><bool>true</bool></property>)",
         "property textColor of a is not set: it takes no bool"},
        {"rect cut short",
         R"(<property name="geometry"><rect><x>1</x><y>2</y><width>3</width></rect></property>)",
         "<rect> wants a whole number in <height>"},
        {"unknown font part", R"(<property name="font"><font><shadow>1</shadow></font></property>)",
         "<font> part <shadow> is not read"},
        {"bad size type",
         R"(<property name="sizePolicy"><sizepolicy hsizetype="Huge" vsizetype="Fixed"><horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy></property>)",
         "<sizepolicy> has no size type hsizetype \"Huge\""},
        {"action element", R"(<addaction name="quit"/>)", "<addaction> in a is not read"},
    };
    for (const Case& c : cases) {
        // The label "after" follows the one with the fault. It is found only if the reader skips
        // exactly the part it cannot use, nested elements included, and then goes on at the right
        // place.
        QWidget* root = load(view(R"(<widget class="Label" name="a">)" + c.xml +
                                  R"(</widget><widget class="QLabel" name="after"/>)"));
        // The root must be there before its children can be searched. As an ASSERT this ends the
        // whole test, so later cases do not run after a failure here.
        ASSERT_TRUE(root) << c.name << ":\n" << logText();
        EXPECT_TRUE(root->findChild<plat::Label*>("a")) << c.name;
        EXPECT_TRUE(root->findChild<QLabel*>("after")) << c.name;
        EXPECT_EQ(errors().size(), 1) << c.name << ":\n" << logText();
        EXPECT_EQ(errors().filter(c.error).size(), 1) << c.name << ":\n" << logText();
    }

    // The same for the parts of a file around its widgets and layouts.
    QWidget* root = load(file(R"( <widget class="View" name="root">
  <layout class="QVBoxLayout" name="box" stretch="1,x">
   <item><spacer name="gap"/></item>
   <item><widget class="QLabel" name="kept"/></item>
  </layout>
 </widget>
 <connections><connection><sender>kept</sender></connection></connections>)"));
    ASSERT_TRUE(root) << logText();
    // This label stands behind the spacer in the same layout, so leaving out one item must not end
    // the reading of the others.
    EXPECT_TRUE(root->findChild<QLabel*>("kept"));
    // One file with three separate faults. In stretch="1,x" a single bad entry is enough to bring
    // the message.
    for (const char* error : {"<spacer> in layout box is not read",
                              "stretch of layout box is not read", "<connections> is not read"})
        EXPECT_EQ(errors().filter(error).size(), 1) << error << ":\n" << logText();
    // With each of the three found once above, a total of three rules out further errors.
    EXPECT_EQ(errors().size(), 3) << logText();
}

// Texts are looked up in the strings table unless marked notr="true"; a comment tells two
// uses of one text apart and is no reason to leave it untranslated.
TEST_F(InterfaceReaderTest, TextsAreTranslatedUnlessTheFileSaysNot) {
    // LC_ALL takes precedence over LANG, so setting LANG alone would not help where the
    // environment already has an LC_ALL of its own. Both must be set before the load, which is
    // when the texts are looked up.
    ScopedEnv lang("LANG", QByteArray("de_DE.UTF-8"));
    ScopedEnv all("LC_ALL", QByteArray("de_DE.UTF-8"));
    const QString resources = QStringLiteral(VELLORO_BINARY_DIR "/resources");
    // The main bundle is shared by the whole process, so its old path is kept here to be put back.
    const QString before = plat::Bundle::mainBundle().resourcePath();
    plat::Bundle::mainBundle().setResourcePath(resources);
    QTemporaryDir dir;
    // A real file is loaded by its path here, while the bundle's resource path points to the
    // strings table.
    QFile ui(dir.filePath("texts.ui"));
    ASSERT_TRUE(ui.open(QIODevice::WriteOnly));
    // The first two buttons hold the same word and differ only in notr, so any difference in the
    // result comes from that mark.
    ui.write(view(R"(
  <widget class="QPushButton" name="translated"><property name="text"><string>Contacts</string></property></widget>
  <widget class="QPushButton" name="asIs"><property name="text"><string notr="true">Contacts</string></property></widget>
  <widget class="QPushButton" name="commented"><property name="text"><string comment="the save button">Save</string></property></widget>)"));
    // Closing writes out what is still buffered. The loader opens the file by name and could
    // otherwise find it incomplete.
    ui.close();
    auto objects = plat::InterfaceLoader::loadFile(ui.fileName(), nullptr);
    // The load was the only step that needed the table. The widgets hold their finished texts by
    // now, so the checks below do not depend on the path.
    plat::Bundle::mainBundle().setResourcePath(before);
    QWidget* root = objects.widget<QWidget>(0);
    ASSERT_TRUE(root) << logText();
    EXPECT_EQ(root->findChild<QPushButton*>("translated")->text(), "Kontakte");
    EXPECT_EQ(root->findChild<QPushButton*>("asIs")->text(), "Contacts");
    EXPECT_EQ(root->findChild<QPushButton*>("commented")->text(), "Sichern");
}
