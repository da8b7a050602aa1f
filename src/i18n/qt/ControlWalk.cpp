#include "i18n/qt/ControlWalk.h"

#include "i18n/qt/QtTranslate.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

namespace zrv {
namespace {

// Item data role that keeps an item's remembered text (key text, shown text).
constexpr int kRememberedRole = Qt::UserRole + 0x5A17;
// Dynamic property prefix for the remembered texts of an object.
constexpr char kRememberedPrefix[] = "_zrv_i18n_";

class Walk {
public:
    Walk(const ControlWalkOptions& options, QStringList& collected)
        : options_(options), collected_(collected) {}

    void Component(QObject* component, const QString& path);

private:
    // One text slot: returns the text to write, or a null string when nothing is written.
    // `remembered` holds {key text, shown text} and is updated when writing.
    QString NextText(const QString& current, QVariant& remembered);
    void Properties(QObject* component);
    void Child(QObject* parent, QObject* child, const QString& path);
    void Special(QObject* component);
    void Actions(QWidget* widget);
    void ComboItems(QComboBox* combo);
    void ListItems(QListWidget* list);
    void TreeItems(QTreeWidget* tree);
    void TabTexts(QTabBar* tabs);
    void HeaderTexts(QTableWidget* table);
    bool IsListed(QObject* component, const QStringList& classes) const;
    bool FirstVisit(QObject* component);

    const ControlWalkOptions& options_;
    QStringList& collected_;
    QList<QObject*> visited_;
};

QString Walk::NextText(const QString& current, QVariant& remembered) {
    if (current.isEmpty())
        return {};
    QStringList memory = remembered.toStringList();
    bool ours = memory.size() == 2 && current == memory[1];
    QString key = ours ? memory[0] : current;
    collected_.push_back(key);
    if (!options_.apply)
        return {};
    QString translated = translateQ(key);
    if (translated.isEmpty())
        return {};
    remembered = QStringList{key, translated};
    return translated;
}

bool IsEditableContent(QObject* component, const QString& property) {
    // The text of an edit box is what the user typed, not a caption.
    return property == QLatin1String("text") &&
           (qobject_cast<QLineEdit*>(component) || qobject_cast<QAbstractSpinBox*>(component));
}

void Walk::Properties(QObject* component) {
    const QMetaObject* meta = component->metaObject();
    for (const QString& name : options_.properties) {
        QByteArray property = name.toLatin1();
        int index = meta->indexOfProperty(property.constData());
        if (index < 0 || IsEditableContent(component, name))
            continue;
        QMetaProperty metaProperty = meta->property(index);
        if (!metaProperty.isWritable() || metaProperty.typeId() != QMetaType::QString)
            continue;
        QByteArray memoryName = kRememberedPrefix + property;
        QVariant remembered = component->property(memoryName.constData());
        QString next = NextText(metaProperty.read(component).toString(), remembered);
        if (next.isNull())
            continue;
        metaProperty.write(component, next);
        component->setProperty(memoryName.constData(), remembered);
    }
}

void Walk::Actions(QWidget* widget) {
    for (QAction* action : widget->actions()) {
        if (!FirstVisit(action))
            continue;
        Properties(action);
        if (QMenu* menu = action->menu(); menu && FirstVisit(menu))
            Special(menu);
    }
}

void Walk::ComboItems(QComboBox* combo) {
    for (int i = 0; i < combo->count(); ++i) {
        QVariant remembered = combo->itemData(i, kRememberedRole);
        QString next = NextText(combo->itemText(i), remembered);
        if (next.isNull())
            continue;
        combo->setItemText(i, next);
        combo->setItemData(i, remembered, kRememberedRole);
    }
}

void Walk::ListItems(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        QVariant remembered = item->data(kRememberedRole);
        QString next = NextText(item->text(), remembered);
        if (next.isNull())
            continue;
        item->setText(next);
        item->setData(kRememberedRole, remembered);
    }
}

void Walk::TreeItems(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> pending{tree->headerItem()};
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending.push_back(tree->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeFirst();
        for (int column = 0; column < item->columnCount(); ++column) {
            QVariant remembered = item->data(column, kRememberedRole);
            QString next = NextText(item->text(column), remembered);
            if (next.isNull())
                continue;
            item->setText(column, next);
            item->setData(column, kRememberedRole, remembered);
        }
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
}

void Walk::TabTexts(QTabBar* tabs) {
    const char* memoryName = "_zrv_i18n_tabs";
    QVariantList memory = tabs->property(memoryName).toList();
    memory.resize(tabs->count());
    for (int i = 0; i < tabs->count(); ++i) {
        QString next = NextText(tabs->tabText(i), memory[i]);
        if (!next.isNull())
            tabs->setTabText(i, next);
    }
    tabs->setProperty(memoryName, memory);
}

// Column and row headers; the cells are data and stay as they are.
void Walk::HeaderTexts(QTableWidget* table) {
    QList<QTableWidgetItem*> headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers.push_back(table->horizontalHeaderItem(column));
    for (int row = 0; row < table->rowCount(); ++row)
        headers.push_back(table->verticalHeaderItem(row));
    for (QTableWidgetItem* header : headers) {
        if (!header)
            continue;
        QVariant remembered = header->data(kRememberedRole);
        QString next = NextText(header->text(), remembered);
        if (next.isNull())
            continue;
        header->setText(next);
        header->setData(kRememberedRole, remembered);
    }
}

// Item-list controls: their own caption and hint, then every item text.
void Walk::Special(QObject* component) {
    Properties(component);
    if (auto* widget = qobject_cast<QWidget*>(component))
        Actions(widget);
    if (auto* combo = qobject_cast<QComboBox*>(component))
        ComboItems(combo);
    else if (auto* list = qobject_cast<QListWidget*>(component))
        ListItems(list);
    else if (auto* tree = qobject_cast<QTreeWidget*>(component))
        TreeItems(tree);
    else if (auto* tabs = qobject_cast<QTabBar*>(component))
        TabTexts(tabs);
    else if (auto* table = qobject_cast<QTableWidget*>(component))
        HeaderTexts(table);
}

bool Walk::IsListed(QObject* component, const QStringList& classes) const {
    for (const QString& name : classes)
        if (component->inherits(name.toLatin1().constData()))
            return true;
    return false;
}

bool Walk::FirstVisit(QObject* component) {
    if (visited_.contains(component))
        return false;
    visited_.push_back(component);
    return true;
}

void Walk::Child(QObject* parent, QObject* child, const QString& path) {
    if (IsListed(child, options_.specialClasses)) {
        if (FirstVisit(child))
            Special(child);
        return;
    }
    if (IsListed(child, options_.customClasses)) {
        if (options_.customTranslate)
            options_.customTranslate(child, collected_, visited_, path, options_.apply);
        return;
    }
    if (!FirstVisit(child))
        return;
    auto* parentWidget = qobject_cast<QWidget*>(parent);
    bool parentIsWindow = parentWidget && parentWidget->isWindow();
    QString childPath = parentIsWindow ? path : path + QLatin1Char('.') + parent->objectName();
    Component(child, childPath);
}

void Walk::Component(QObject* component, const QString& path) {
    if (visited_.isEmpty())
        visited_.push_back(component);
    if (IsListed(component, options_.specialClasses)) {
        Special(component);
        return;
    }
    Properties(component);
    for (QObject* child : component->children())
        Child(component, child, path);
}

} // namespace

void WalkControls(QObject* window, const ControlWalkOptions& options, QStringList& collected) {
    if (!window)
        return;
    Walk walk(options, collected);
    walk.Component(window, QString::fromLatin1(window->metaObject()->className()));
}

} // namespace zrv
