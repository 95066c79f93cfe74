#include "platform/ui/table/TableClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/table/TableViewController.h"

namespace plat {

void registerTableClasses() {
    auto& registry = ClassRegistry::shared();
    registry.registerWidgetClass<TableView>(QStringLiteral("TableView"));
    registry.registerWidgetClass<TableViewCell>(QStringLiteral("TableViewCell"));
    registry.registerObjectClass<TableViewController>(QStringLiteral("TableViewController"));
}

} // namespace plat
