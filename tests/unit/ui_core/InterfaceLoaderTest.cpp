/*
 * Loads small interface texts and checks what the loader makes of them: outlets, actions and
 * delegates bound on an owner, top-level objects in file order, who owns the widgets, and which
 * log lines appear when something fails. The XML is put into a TestBundle under a name, and then
 * either a screen's view() or loadNibNamed() reads it back by that name. SetUp registers the test
 * classes the texts mention, since the loader finds classes by name. The checks on messages read
 * the captured log, so a load has to come before them.
 */
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/unit/ui_core/Dial.h"
#include "tests/unit/ui_core/RecordingScreen.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using loader_test::Dial;
using namespace ui_core_test;

namespace {

// A counted object of a file with outlets of its own (like an application delegate).
class Keeper : public plat::Object, public plat::InterfaceOwner {
public:
    // The names given here must equal the object names in kMain. Both setters capture this, so the
    // bindings must not be used after the Keeper is gone.
    void declareBindings(plat::InterfaceBindings& b) override {
        b.outletSetter<plat::Window>("window", [this](plat::Window* w) { window = w; });
        b.objectOutlet<plat::NavigationController>(
            "navController", [this](std::shared_ptr<plat::NavigationController> n) { nav = n; });
    }
    void awakeFromInterface() override { awake = true; }
    // The window is only watched, not owned, so that it can die with the loaded result while the
    // Keeper is still alive. The controller below is shared instead and lives at least as long as
    // the Keeper holds it.
    QPointer<plat::Window> window;
    std::shared_ptr<plat::NavigationController> nav;
    bool awake = false;
};

// Needs to be a type of its own so that it can be registered under the class name kMain uses.
class TitledScreen : public RecordingScreen {};

// A screen whose interface file is named after it.
class EditorScreen : public plat::ViewController {
public:
    // kEditor has no object called "missing", so that outlet provokes a log line. The delegate
    // setter hands each Dial it is given the address of marker, which the test can then compare.
    void declareBindings(plat::InterfaceBindings& b) override {
        b.outlet("numberField", numberField);
        b.outlet("saveButton", saveButton);
        b.outlet("missing", missing);
        b.action("saveSms", this, &EditorScreen::saveSms);
        b.delegate<Dial>([this](Dial& d) { d.delegate = &marker; });
    }
    // Keeps a snapshot of the outlets at this moment. Looking at them after view() returns could
    // not tell whether they were bound before or after this call.
    void viewDidLoad() override { outletsAtLoad = numberField && saveButton; }
    void saveSms() { ++saves; }
    QPointer<QLineEdit> numberField;
    QPointer<QPushButton> saveButton;
    QPointer<QLabel> missing;
    QObject marker;
    bool outletsAtLoad = false;
    int saves = 0;
};

// The button and the dial name the same action, so one counter shows both ways of sending it. The
// button "stray" names an action that EditorScreen never binds, which must cost one log line and
// not the load.
const QByteArray kEditor = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>EditorScreen</class>
 <widget class="View" name="root">
  <widget class="QLineEdit" name="numberField">
   <property name="tag" stdset="0"><number>7</number></property>
  </widget>
  <widget class="QPushButton" name="saveButton">
   <property name="action" stdset="0"><string>saveSms</string></property>
  </widget>
  <widget class="Dial" name="dial">
   <property name="action" stdset="0"><string>saveSms</string></property>
   <property name="delegate" stdset="0"><string>owner</string></property>
  </widget>
  <widget class="QPushButton" name="stray">
   <property name="action" stdset="0"><string>noSuchAction</string></property>
  </widget>
 </widget>
</ui>
)";

// The "Objects" root only groups its children and is not itself in the result. The two screens
// belong to the controller around them, so the load gives three top-level objects, not five.
const QByteArray kMain = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Main</class>
 <widget class="Objects" name="Main">
  <widget class="Keeper" name="keeper"/>
  <widget class="Window" name="window"/>
  <widget class="NavigationController" name="navController">
   <widget class="TitledScreen" name="first">
    <property name="title" stdset="0"><string>First</string></property>
   </widget>
   <widget class="TitledScreen" name="second">
    <property name="title" stdset="0"><string>Second</string></property>
   </widget>
  </widget>
 </widget>
</ui>
)";

// Two top-level objects: "cell", which the test takes, and "spare", which it leaves in the result
// to see it deleted.
const QByteArray kCell = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>cell</class>
 <widget class="Objects" name="cellFile">
  <widget class="View" name="cell">
   <widget class="QLabel" name="a"><property name="tag" stdset="0"><number>1</number></property></widget>
   <widget class="QLabel" name="b"><property name="tag" stdset="0"><number>2</number></property></widget>
  </widget>
  <widget class="QLabel" name="spare"/>
 </widget>
</ui>
)";

class InterfaceLoaderTest : public UiCoreTest {
protected:
    // Dial is a widget and goes in as a widget class. Keeper and TitledScreen go in as object
    // classes, which is why the main test reads the Keeper with object() but the window with
    // widget().
    void SetUp() override {
        UiCoreTest::SetUp();
        auto& r = plat::ClassRegistry::shared();
        r.registerWidgetClass<Dial>("Dial");
        r.registerObjectClass<Keeper>("Keeper");
        r.registerObjectClass<TitledScreen>("TitledScreen");
    }
    TestBundle bundle;
};

} // namespace

TEST_F(InterfaceLoaderTest, AScreensViewComesFromTheFileNamedLikeItsClass) {
    bundle.addInterface("EditorScreen", kEditor);
    auto editor = std::make_shared<EditorScreen>();
    EXPECT_EQ(editor->className(), "EditorScreen");
    EXPECT_EQ(editor->nibName(), "EditorScreen");
    // The first request for the view loads the file, so the bindings and log lines checked below
    // exist only from here on.
    QWidget* view = editor->view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(editor->outletsAtLoad) << "outlets are bound before viewDidLoad";
    EXPECT_EQ(plat::viewWithTag(view, 7), editor->numberField.data());
    // An outlet without an object stays null, and an action without a binding is skipped. Each of
    // the two leaves one line in the log, and the view is still built.
    EXPECT_FALSE(editor->missing);
    EXPECT_EQ(log.lines().filter("no object named missing").size(), 1);
    EXPECT_EQ(log.lines().filter("noSuchAction").size(), 1);

    QTest::mouseClick(editor->saveButton, Qt::LeftButton);
    EXPECT_EQ(editor->saves, 1) << "clicked() sends the action";
    auto* dial = view->findChild<Dial*>("dial");
    ASSERT_TRUE(dial);
    // A Dial is no button and has no clicked(), so this goes through the action signal of its
    // class. It takes saves from 1 to 2.
    dial->turn();
    EXPECT_EQ(editor->saves, 2) << "the class's own action signal sends it";
    EXPECT_EQ(dial->delegate, &editor->marker);
}

TEST_F(InterfaceLoaderTest, ActionsHoldTheirOwnerWithoutOwnership) {
    bundle.addInterface("EditorScreen", kEditor);
    auto editor = std::make_shared<EditorScreen>();
    // The view must be loaded before the reset, or there would be no actions to test. If an action
    // held a strong reference, screen, view and action would form a cycle, and neither weak nor
    // view would let go.
    QPointer<QWidget> view = editor->view();
    std::weak_ptr<EditorScreen> weak = editor;
    editor.reset();
    EXPECT_TRUE(weak.expired()) << "the view's actions do not keep the screen alive";
    EXPECT_TRUE(view.isNull()) << "the view goes with its screen";
}

TEST_F(InterfaceLoaderTest, AScreenWithoutAFileGetsAPlainView) {
    auto screen = std::make_shared<RecordingScreen>();
    EXPECT_EQ(screen->className(), "RecordingScreen");
    ASSERT_TRUE(screen->view());
    EXPECT_TRUE(qobject_cast<plat::View*>(screen->view()));
    EXPECT_EQ(screen->view()->size(), QSize(320, 460));
    // view() has been called three times by now, yet the screen has loaded only once.
    EXPECT_EQ(screen->loads, 1);
    // For a screen, a missing file is a normal case and logs no error. Asking loadNibNamed() for
    // an unknown name does log one.
    EXPECT_TRUE(log.lines().filter("error:").isEmpty());
}

TEST_F(InterfaceLoaderTest, AMainFileMakesItsObjectsInOrderAndFillsTheirOutlets) {
    bundle.addInterface("Main", kMain);
    auto objects = plat::loadNibNamed("Main", nullptr);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects.at(0).className, "Keeper");
    EXPECT_EQ(objects.at(1).className, "Window");
    EXPECT_EQ(objects.at(2).className, "NavigationController");

    auto keeper = objects.object<Keeper>(0);
    ASSERT_TRUE(keeper);
    auto* window = objects.widget<plat::Window>(1);
    ASSERT_TRUE(window);
    // The outlet and the result must refer to the same window, not to two built from one element.
    EXPECT_EQ(keeper->window.data(), window);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(app().windows().front(), window);
    ASSERT_TRUE(keeper->nav);
    EXPECT_EQ(keeper->nav, objects.object<plat::NavigationController>(2));
    // Nested screens go onto the stack in file order, so the first is at the bottom and the last
    // is on top.
    ASSERT_EQ(keeper->nav->viewControllers().size(), 2u);
    EXPECT_EQ(keeper->nav->viewControllers()[0]->title(), "First");
    EXPECT_EQ(keeper->nav->topViewController()->title(), "Second");
    EXPECT_TRUE(keeper->awake);
    EXPECT_TRUE(log.lines().filter("error:").isEmpty()) << log.lines().join("\n").toStdString();

    QPointer<plat::Window> watch(window);
    // Assigning an empty result drops the old one. The window has no parent and the Keeper only
    // watches it, so nothing else keeps it.
    objects = plat::InterfaceObjects();
    EXPECT_TRUE(watch.isNull()) << "an unclaimed top-level widget goes with the result";
}

TEST_F(InterfaceLoaderTest, ACellFilesTopLevelObjectsComeInOrderAndCanBeTaken) {
    bundle.addInterface("cellFile", kCell);
    // These watchers are declared outside the inner scope because they are read after the result
    // has been destroyed.
    QPointer<QWidget> cell;
    QPointer<QWidget> spare;
    auto table = std::make_unique<QWidget>();
    {
        auto objects = plat::loadNibNamed("cellFile", nullptr);
        ASSERT_EQ(objects.size(), 2u);
        // take() moves ownership to the caller, while widget() below only looks and leaves the
        // object with the result.
        cell = objects.take<QWidget>(0);
        spare = objects.widget<QWidget>(1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(plat::tagOf(plat::viewWithTag(cell, 2)), 2);
        EXPECT_EQ(plat::viewWithTag(cell, 2)->objectName(), "b");
        EXPECT_EQ(plat::viewWithTag(cell, 9), nullptr);
        // A taken widget needs a new owner. As a child of table it is deleted with table at the
        // end of the test.
        cell->setParent(table.get());
    }
    EXPECT_TRUE(cell) << "a taken widget belongs to whoever took it";
    EXPECT_FALSE(spare) << "the rest goes with the result";
}

TEST_F(InterfaceLoaderTest, BrokenFilesGiveAnErrorAndNothingElse) {
    struct Case {
        const char* name;
        QByteArray xml;
        const char* error;
    } cases[] = {
        {"unknown", R"(<ui version="4.0"><widget class="NoSuchClass" name="x"/></ui>)",
         "unknown class NoSuchClass"},
        {"broken", "<ui version=\"4.0\"><widget class=\"View\"", "cannot be loaded"},
        {"", "", "no such file"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one below covers this load alone.
        log.clear();
        if (c.xml.size())
            bundle.addInterface(c.name, c.xml);
        auto objects = plat::loadNibNamed(c.name, nullptr);
        EXPECT_TRUE(objects.isEmpty()) << c.name;
        EXPECT_EQ(log.lines().filter(c.error).size(), 1)
            << c.name << ": " << log.lines().join("\n").toStdString();
    }
}

// The loader wants no Designer plugin (Qt Quick's would come with one), and the application's
// library paths are as they were after a load.
TEST_F(InterfaceLoaderTest, ALoadBringsInNoDesignerPlugin) {
    // Read before the load, because the check compares the paths from before and after.
    const QStringList paths = QCoreApplication::libraryPaths();
    bundle.addInterface("cellFile", kCell);
    EXPECT_EQ(plat::loadNibNamed("cellFile", nullptr).size(), 2u);
    EXPECT_EQ(QCoreApplication::libraryPaths(), paths);
    // On Linux this lists every file mapped into the process, plugins included. It covers the
    // whole process, so a Designer plugin loaded before this test would show up here too.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("/designer/"));
}
