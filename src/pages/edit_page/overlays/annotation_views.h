#pragma once

#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

// What the text and signature overlays share: one view per annotation, kept
// by id across updates (so a drag in progress keeps its view and its pointer
// while the screen sends the moved annotation back), and the drag rule.

template <typename Annotation, typename View> class AnnotationViews
{
public:
    // Brings the views in line with `items`, in list order (later ones on
    // top): `make` creates the view of a new id, `place` updates a view.
    void sync(const QList<Annotation> &items, const std::function<View *(const Annotation &)> &make,
              const std::function<void(View *, const Annotation &)> &place)
    {
        QSet<QString> kept;
        for (const Annotation &item : items) {
            View *view = m_views.value(item.id());
            if (!view) {
                view = make(item);
                m_views.insert(item.id(), view);
                view->show();
            }
            kept.insert(item.id());
            place(view, item);
            view->raise();
        }
        for (auto it = m_views.begin(); it != m_views.end();) {
            if (kept.contains(it.key())) {
                ++it;
                continue;
            }
            delete it.value();
            it = m_views.erase(it);
        }
    }

    View *value(const QString &id) const { return m_views.value(id); }
    QList<View *> views() const { return m_views.values(); }

private:
    QHash<QString, View *> m_views;
};

// One drag of an annotation: which, where the pointer went down (a global
// position, fixed while the view moves), and where the annotation was.
struct AnnotationDrag {
    QString id;
    QPointF globalStart;
    QPointF startPosition;

    // None when the annotation is no longer on the page.
    template <typename Annotation>
    static std::optional<AnnotationDrag> begin(const QList<Annotation> &items, const QString &id, QPointF globalPress)
    {
        const auto it = std::find_if(items.cbegin(), items.cend(), [&id](const auto &a) { return a.id() == id; });
        if (it == items.cend())
            return std::nullopt;
        return AnnotationDrag{id, globalPress, QPointF(it->x(), it->y())};
    }

    // The list with the dragged annotation where the pointer now puts it,
    // kept `margin` inside the page box `box`; none when nothing moved.
    template <typename Annotation>
    std::optional<QList<Annotation>> moved(const QList<Annotation> &items, const QRectF &box, QPointF globalPosition,
                                           double margin) const
    {
        const QPointF at = draggedPosition(box, startPosition, globalPosition - globalStart, margin);
        QList<Annotation> next = items;
        for (Annotation &item : next) {
            if (item.id() == id)
                item = item.copyWith(std::nullopt, at.x(), at.y());
        }
        if (next == items)
            return std::nullopt;
        return next;
    }
};
