#pragma once
// Rows of a catalogue list carry their object in item data; the object is
// owned by the global catalogue lists, never by the row.

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVariant>

namespace kelto::ui {

inline void SetRowObject(QTreeWidgetItem* item, const void* object) {
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

template <class T>
T* RowObject(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<T*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// The row carrying object, or null.
inline QTreeWidgetItem* FindRowOf(QTreeWidget* list, const void* object) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (RowObject<const void>(list->topLevelItem(i)) == object) return list->topLevelItem(i);
    return nullptr;
}

// Makes the row carrying object current, else the first row (none in an
// empty list), without the list's signals; returns that row.
inline QTreeWidgetItem* SelectRowQuietly(QTreeWidget* list, const void* object) {
    QTreeWidgetItem* item = FindRowOf(list, object);
    if (!item && list->topLevelItemCount() > 0) item = list->topLevelItem(0);
    const QSignalBlocker blocker(list);
    list->setCurrentItem(item);
    return item;
}

// Forgets every row's object before the objects go.
inline void ClearRowObjects(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) SetRowObject(list->topLevelItem(i), nullptr);
}

} // namespace kelto::ui
