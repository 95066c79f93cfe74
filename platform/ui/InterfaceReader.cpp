/*
 * Turns the XML of a Designer interface file into a tree of widgets and layouts. read parses the
 * text, finds the single root widget and hands it to makeWidget, which recurses through child
 * widgets and, by way of makeLayout and addItem, through layouts; the widgets themselves come from
 * the m_make callback. Two kinds of trouble are kept apart: unread elements and properties only
 * add a line to m_problems, while m_failed stops the walk at every level and makes read return
 * null. Widgets belong to their parent as soon as they are made, so deleting the root clears a
 * half-built tree.
 */
#include "platform/ui/InterfaceReader.h"

#include "platform/ui/InterfaceValue.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMetaProperty>

#include <pugixml.hpp>

#include <cstring>

namespace plat {

namespace {

// A null node is not of type node_element, so the result of a search that found nothing can be
// passed in and gives false.
bool is(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Steps over text that stands before the first element; a null node comes back when there is no
// element.
pugi::xml_node firstElement(const pugi::xml_node& node) {
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

// The line of a byte offset, for a broken file's message.
int lineAt(const QByteArray& xml, std::ptrdiff_t offset) {
    return 1 + int(xml.left(qsizetype(offset)).count('\n'));
}

// The <ui> parts that declare things the reader has no use for.
bool isDeclaration(const pugi::xml_node& node) {
    for (const char* name : {"class", "customwidgets", "includes", "author", "comment",
                             "exportmacro", "pixmapfunction"})
        if (is(node, name))
            return true;
    // These two are passed over silently only while empty; with content they are reported as not
    // read, since that content has no effect here.
    return (is(node, "resources") || is(node, "connections")) && !node.first_child();
}

// A comma list of whole numbers (a layout's stretch attributes); empty when malformed.
std::optional<QList<int>> numbers(const char* list) {
    // "2, 1" gives 2 and 1, while "1,,2" gives nothing, because the empty part in the middle is
    // not a number.
    QList<int> values;
    for (const QByteArray& part : QByteArray(list).split(',')) {
        bool ok = false;
        values.append(part.trimmed().toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return values;
}

// A parent given to the constructor gets the layout installed on it at once; null makes a free
// layout, which is what nesting needs.
QLayout* newLayout(const char* className, QWidget* parent) {
    if (std::strcmp(className, "QGridLayout") == 0)
        return new QGridLayout(parent);
    if (std::strcmp(className, "QVBoxLayout") == 0)
        return new QVBoxLayout(parent);
    if (std::strcmp(className, "QHBoxLayout") == 0)
        return new QHBoxLayout(parent);
    return nullptr;
}

} // namespace

// Gives up the whole file, not just one element. The flag is what the recursion tests on its way
// back up, so a caller has to return soon after this.
void InterfaceReader::fail(const QString& why) {
    m_problems.append(QStringLiteral("cannot be loaded: ") + why);
    m_failed = true;
}

std::unique_ptr<QWidget> InterfaceReader::read(const QByteArray& xml) {
    // Cleared so that one reader can read several files in turn.
    m_problems.clear();
    m_failed = false;
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps white space that is an element's only content, so a string
    // value of one blank survives; the indentation between elements is still dropped.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.constData(), std::size_t(xml.size()),
                             pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        fail(QStringLiteral("%1 at line %2")
                 .arg(text(parsed.description()))
                 .arg(lineAt(xml, parsed.offset)));
        return nullptr;
    }
    const pugi::xml_node ui = document.document_element();
    if (!is(ui, "ui")) {
        fail(QStringLiteral("its root is <%1>, not <ui>").arg(text(ui.name())));
        return nullptr;
    }
    // Handed to readInterfaceValue with each property, so it has to be set before the first widget
    // is made.
    m_context = QByteArray(ui.child_value("class"));
    pugi::xml_node rootElement;
    // This loop only picks the root. Nothing is made until all parts have been looked at, so a
    // second root widget fails the file before any object exists.
    for (const pugi::xml_node& part : ui.children()) {
        if (part.type() != pugi::node_element || isDeclaration(part))
            continue;
        if (!is(part, "widget")) {
            m_problems.append(QStringLiteral("<%1> is not read").arg(text(part.name())));
            continue;
        }
        if (rootElement) {
            fail(QStringLiteral("it has more than one root widget"));
            return nullptr;
        }
        rootElement = part;
    }
    if (!rootElement) {
        fail(QStringLiteral("it has no widget"));
        return nullptr;
    }
    // makeWidget returns the widget even when something below it failed, so that it can be deleted
    // here with all it already holds.
    std::unique_ptr<QWidget> root(makeWidget(rootElement, nullptr));
    if (m_failed)
        root.reset();
    return root;
}

QWidget* InterfaceReader::makeWidget(const pugi::xml_node& element, QWidget* parent) {
    const QString className = text(element.attribute("class").value());
    const QString name = text(element.attribute("name").value());
    if (className.isEmpty()) {
        fail(QStringLiteral("a widget without a class (object %1)").arg(name));
        return nullptr;
    }
    QWidget* widget = m_make(className, parent, name);
    if (!widget) {
        // No problem is added here: the callback is expected to report its own reason, as the
        // loader's makeObject does in the log.
        m_failed = true;
        return nullptr;
    }
    // Owned by its parent from here, the root by the caller, also when the file fails.
    for (const pugi::xml_node& part : element.children()) {
        if (is(part, "property"))
            applyProperty(*widget, part, !parent);
        else if (part.type() == pugi::node_element && !is(part, "widget") && !is(part, "layout"))
            m_problems.append(
                QStringLiteral("<%1> in %2 is not read").arg(text(part.name()), name));
    }
    // The return value is not needed, as the new widget already belongs to its parent; m_failed
    // tells whether to go on.
    for (const pugi::xml_node& child : element.children("widget")) {
        makeWidget(child, widget);
        if (m_failed)
            return widget;
    }
    for (const pugi::xml_node& layout : element.children("layout")) {
        makeLayout(layout, *widget, false);
        if (m_failed)
            return widget;
    }
    return widget;
}

// Sets one property from its value element. What cannot be read or set is reported and passed
// over, so the object keeps the value it had and the load continues.
void InterfaceReader::applyProperty(QObject& target, const pugi::xml_node& property, bool isRoot) {
    const char* name = property.attribute("name").value();
    const QMetaObject* meta = target.metaObject();
    QString problem;
    const std::optional<QVariant> v =
        readInterfaceValue(firstElement(property), meta, name, m_context.constData(), problem);
    if (!v) {
        m_problems.append(QStringLiteral("property %1 of %2 is not set: %3")
                              .arg(text(name), target.objectName(), problem));
        return;
    }
    // As Qt's loader: the root keeps its place, whoever shows it places it.
    if (isRoot && std::strcmp(name, "geometry") == 0 && target.isWidgetType()) {
        // A geometry of 0, 20, 320, 460 thus gives a size of 320 by 460 and no move.
        static_cast<QWidget&>(target).resize(v->toRect().size());
        return;
    }
    // setProperty also returns false when it stores a dynamic property, so only a declared one
    // counts as refused. Names such as "action", "target" and "delegate", which the loader's
    // Binder reads later, are stored this way when the class does not declare them.
    const bool declared = meta->indexOfProperty(name) >= 0;
    if (!target.setProperty(name, *v) && declared)
        m_problems.append(QStringLiteral("property %1 of %2 is not set: it takes no %3")
                              .arg(text(name), target.objectName(), text(v->typeName())));
}

QLayout* InterfaceReader::makeLayout(const pugi::xml_node& element, QWidget& owner, bool nested) {
    const char* className = element.attribute("class").value();
    // Qt keeps a widget's first layout and only warns about another, so a second one would never
    // lay anything out.
    if (!nested && owner.layout()) {
        fail(QStringLiteral("%1 has more than one layout").arg(owner.objectName()));
        return nullptr;
    }
    // A widget's own layout is its from the start (its margins are then the style's); a nested
    // one is the caller's until it is added.
    std::unique_ptr<QLayout> made(newLayout(className, nested ? nullptr : &owner));
    if (!made) {
        fail(QStringLiteral("unknown layout class %1 (in %2)")
                 .arg(text(className), owner.objectName()));
        return nullptr;
    }
    QLayout* layout = made.get();
    layout->setObjectName(text(element.attribute("name").value()));
    // From here made is empty for a widget's own layout and still holds a nested one, so the early
    // return below deletes only what nobody owns yet. Widgets already placed in it are children of
    // owner and go with the tree.
    if (!nested)
        made.release(); // the owner's
    applyLayoutProperties(*layout, element);
    for (const pugi::xml_node& part : element.children()) {
        if (is(part, "item")) {
            if (!addItem(*layout, part, owner))
                return nullptr;
        } else if (part.type() == pugi::node_element && !is(part, "property")) {
            m_problems.append(QStringLiteral("<%1> in layout %2 is not read")
                                  .arg(text(part.name()), layout->objectName()));
        }
    }
    // Has to follow the items, because QBoxLayout::setStretch ignores an index that has no item
    // yet.
    applyStretches(*layout, element);
    made.release(); // the caller adds it
    return layout;
}

// The four side margins are not properties of QLayout, so setProperty would merely store them
// without effect; they and the spacings go through the layout's setters. Other names are left to
// applyProperty.
void InterfaceReader::applyLayoutProperties(QLayout& layout, const pugi::xml_node& element) {
    static const char* const sides[] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};
    auto* grid = qobject_cast<QGridLayout*>(&layout);
    for (const pugi::xml_node& property : element.children("property")) {
        const char* name = property.attribute("name").value();
        // -1 stands for "not a side margin"; 0 to 3 are places in sides.
        int side = -1;
        for (int i = 0; i < 4; ++i)
            if (std::strcmp(name, sides[i]) == 0)
                side = i;
        const bool margin = std::strcmp(name, "margin") == 0;
        const bool spacing = std::strcmp(name, "spacing") == 0;
        const bool horizontal = std::strcmp(name, "horizontalSpacing") == 0;
        const bool vertical = std::strcmp(name, "verticalSpacing") == 0;
        if (side < 0 && !margin && !spacing && !horizontal && !vertical) {
            applyProperty(layout, property, false);
            continue;
        }
        QString problem;
        const std::optional<QVariant> v = readInterfaceValue(
            firstElement(property), layout.metaObject(), name, m_context.constData(), problem);
        // The test after this relies on problem being filled whenever no value was read; a value
        // that is not an int gets its message here.
        if (v && v->typeId() != QMetaType::Int)
            problem = QStringLiteral("it wants a <number>");
        if (!problem.isEmpty() || ((horizontal || vertical) && !grid)) {
            m_problems.append(QStringLiteral("property %1 of layout %2 is not set: %3")
                                  .arg(text(name), layout.objectName(),
                                       problem.isEmpty() ? QStringLiteral("not a grid") : problem));
            continue;
        }
        const int n = v->toInt();
        // Starts from the margins in force, so one side can change alone and later entries win:
        // "margin" 10 followed by "topMargin" 0 gives left 10, top 0, right 10, bottom 10.
        QMargins m = layout.contentsMargins();
        if (margin)
            m = QMargins(n, n, n, n);
        else if (side == 0)
            m.setLeft(n);
        else if (side == 1)
            m.setTop(n);
        else if (side == 2)
            m.setRight(n);
        else if (side == 3)
            m.setBottom(n);
        if (margin || side >= 0)
            layout.setContentsMargins(m);
        else if (spacing)
            layout.setSpacing(n);
        else if (horizontal)
            grid->setHorizontalSpacing(n);
        else
            grid->setVerticalSpacing(n);
    }
}

// Returns false only when the whole file has failed. An item it cannot use is reported and
// answered with true, so the layout's other items are still read.
bool InterfaceReader::addItem(QLayout& layout, const pugi::xml_node& item, QWidget& owner) {
    const pugi::xml_node content = firstElement(item);
    Qt::Alignment alignment;
    if (const pugi::xml_attribute a = item.attribute("alignment")) {
        const std::optional<int> flags =
            readInterfaceFlags(Qt::staticMetaObject, "Alignment", a.value());
        // Flags that cannot be read leave the alignment empty, which in Qt lets the item fill its
        // cell.
        if (flags)
            alignment = Qt::Alignment(*flags);
        else
            m_problems.append(QStringLiteral("alignment %1 in layout %2 is not read")
                                  .arg(text(a.value()), layout.objectName()));
    }
    QWidget* widget = nullptr;
    std::unique_ptr<QLayout> nested;
    if (is(content, "widget")) {
        // The parent is the widget that owns the outermost layout, also for items of nested
        // layouts, since a layout cannot be a widget's parent.
        widget = makeWidget(content, &owner);
        if (m_failed)
            return false;
    } else if (is(content, "layout")) {
        // The pointer holds the nested layout until addLayout below takes it over, hence the
        // release() calls there.
        nested.reset(makeLayout(content, owner, true));
        if (m_failed)
            return false;
    } else {
        // Designer's spacer elements end up here as well.
        m_problems.append(QStringLiteral("%1 in layout %2 is not read")
                              .arg(content ? QStringLiteral("<%1>").arg(text(content.name()))
                                           : QStringLiteral("an empty item"),
                                   layout.objectName()));
        return true;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        // Absent attributes give row 0 and column 0, and a span of one cell.
        const int row = item.attribute("row").as_int(), column = item.attribute("column").as_int();
        const int rows = item.attribute("rowspan").as_int(1);
        const int columns = item.attribute("colspan").as_int(1);
        if (widget)
            grid->addWidget(widget, row, column, rows, columns, alignment);
        else
            grid->addLayout(nested.release(), row, column, rows, columns, alignment);
    } else if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
        // The stretch is 0 for now; applyStretches sets it once all items are in.
        if (widget)
            box->addWidget(widget, 0, alignment);
        else
            box->addLayout(nested.release());
    }
    return true;
}

// Each attribute holds one number per index, counted from 0. A "stretch" of 2,1 gives the first
// item of a box two parts of the spare room and the second one part; a "rowminimumheight" of 0,40
// keeps row 1 at least 40 pixels high.
void InterfaceReader::applyStretches(QLayout& layout, const pugi::xml_node& element) {
    auto* grid = qobject_cast<QGridLayout*>(&layout);
    auto* box = qobject_cast<QBoxLayout*>(&layout);
    // forGrid tells which layout type apply casts to. The casts are not checked, so the loop has
    // to compare it with the real layout before calling apply.
    static const struct {
        const char* attribute;
        bool forGrid;
        void (*apply)(QLayout&, int index, int value);
    } kinds[] = {
        {"stretch", false,
         [](QLayout& l, int i, int v) { static_cast<QBoxLayout&>(l).setStretch(i, v); }},
        {"rowstretch", true,
         [](QLayout& l, int i, int v) { static_cast<QGridLayout&>(l).setRowStretch(i, v); }},
        {"columnstretch", true,
         [](QLayout& l, int i, int v) { static_cast<QGridLayout&>(l).setColumnStretch(i, v); }},
        {"rowminimumheight", true,
         [](QLayout& l, int i, int v) { static_cast<QGridLayout&>(l).setRowMinimumHeight(i, v); }},
        {"columnminimumwidth", true,
         [](QLayout& l, int i, int v) {
             static_cast<QGridLayout&>(l).setColumnMinimumWidth(i, v);
         }},
    };
    for (const auto& kind : kinds) {
        const pugi::xml_attribute a = element.attribute(kind.attribute);
        if (!a)
            continue;
        const std::optional<QList<int>> values = numbers(a.value());
        // A bad list or the wrong kind of layout costs only this attribute; the others are still
        // applied.
        if (!values || (kind.forGrid ? !grid : !box)) {
            m_problems.append(QStringLiteral("%1 of layout %2 is not read")
                                  .arg(text(kind.attribute), layout.objectName()));
            continue;
        }
        for (int i = 0; i < values->size(); ++i)
            kind.apply(layout, i, values->at(i));
    }
}

} // namespace plat
