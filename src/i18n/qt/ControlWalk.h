// The walk over a window's controls that puts their captions, hints and item texts into the
// current language. Each text slot remembers the key text it showed last, so a walk after a
// language switch starts again from the key text (switching back restores it, and a text is
// never translated twice); a text that the program set since is taken as the new key text.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace zrv {

// (component, collected texts, the walk's visited list, dotted name path, apply)
using CustomTranslateHandler =
    std::function<void(QObject*, QStringList&, QList<QObject*>&, const QString&, bool)>;

struct ControlWalkOptions {
    QStringList properties;     // translated properties, e.g. "text", "toolTip"
    QStringList specialClasses; // item-list widgets: their items are translated, no descent
    QStringList customClasses;  // handed to customTranslate, no descent
    CustomTranslateHandler customTranslate;
    bool apply = true; // false only collects the key texts
};

// Walks `window` and its descendants; the key texts found are appended to `collected`.
void WalkControls(QObject* window, const ControlWalkOptions& options, QStringList& collected);

} // namespace zrv
