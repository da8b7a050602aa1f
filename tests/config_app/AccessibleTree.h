// What a screen reader sees: the accessible objects of the programs on the accessibility
// bus, read from the registry's root down, by name.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zrvtest {

// One accessible object: the bus name of its program and its object path.
struct AccessibleRef {
    QString service;
    QString path;
};

class AccessibleTree {
public:
    explicit AccessibleTree(const QString& busAddress);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    bool Connected() const;
    // The registry's children: one per program that announced itself.
    std::vector<AccessibleRef> Applications() const;
    // The program's object whose name is `name`.
    std::optional<AccessibleRef> FindApplication(const QString& name) const;
    std::vector<AccessibleRef> Children(const AccessibleRef& node) const;
    // "Name" of "org.a11y.atspi.Accessible"; empty when the object does not answer.
    QString Name(const AccessibleRef& node) const;
    // The names below `node`, `depth` levels down.
    QStringList NamesBelow(const AccessibleRef& node, int depth) const;

private:
    QString connectionName_;
};

} // namespace zrvtest
