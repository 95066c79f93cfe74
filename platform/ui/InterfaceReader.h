#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace pugi {
class xml_node;
}

class QLayout;

namespace plat {

// Reads a Qt Designer interface file (.ui) and builds its widgets, as Qt's own loader would
// for what our files use, without its libraries (they brought Qt's OpenGL ones into every
// launch):
// - each <widget> is made by the caller's MakeWidget, with its parent and object name; its
//   properties are set before its children are made, then its child widgets, then its layout;
// - property values: string (translated in the file's <class> context unless notr="true"),
//   number, double, bool, rect, size, color, font, enum, set and sizepolicy; on the root widget
//   a geometry gives only its size; dynamic properties (stdset="0") are set the same way;
// - layouts: QGridLayout, QVBoxLayout and QHBoxLayout, nested or not, with margins, spacings,
//   the items' row, column, spans and alignment, and the stretch attributes.
// What it cannot read (a broken file, no root widget, an unknown layout class, a widget its
// maker does not make) gives no widgets at all; what it leaves out (a value of a kind it does
// not read, a spacer, connections) is skipped, and each such thing is one line in problems().
class InterfaceReader {
public:
    // The widget of className for the object named name, with parent (null for the root);
    // null when it cannot make one (it says why itself): the file then gives nothing.
    using MakeWidget =
        std::function<QWidget*(const QString& className, QWidget* parent, const QString& name)>;

    explicit InterfaceReader(MakeWidget make) : m_make(std::move(make)) {}

    // The file's root widget, parentless and the caller's; null when the file cannot be read.
    std::unique_ptr<QWidget> read(const QByteArray& xml);

    // What went wrong, or was left out, one line each, to be logged with the file's name.
    const QStringList& problems() const { return m_problems; }

private:
    // The widget made (owned by its parent; the root by the caller), also when the file fails
    // below it (m_failed); null when it could not be made.
    QWidget* makeWidget(const pugi::xml_node& element, QWidget* parent);
    void applyProperty(QObject& target, const pugi::xml_node& property, bool isRoot);
    // A widget's own layout (owned by it) or, nested, one the caller adds; null on failure.
    QLayout* makeLayout(const pugi::xml_node& element, QWidget& owner, bool nested);
    void applyLayoutProperties(QLayout& layout, const pugi::xml_node& element);
    bool addItem(QLayout& layout, const pugi::xml_node& item, QWidget& owner);
    void applyStretches(QLayout& layout, const pugi::xml_node& element);
    void fail(const QString& why);

    MakeWidget m_make;
    QByteArray m_context; // the file's <class>, the context of its texts' translations
    QStringList m_problems;
    bool m_failed = false;
};

} // namespace plat
