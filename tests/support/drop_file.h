#pragma once

#include "components/dotted_border_container.h"
#include "support/scripted_conversion_service.h"
#include "support/task_outcome.h"

#include <QUrl>

// Writes `bytes` to `path` and drops that file on `zone`, as a drag from the
// desktop would. Returns once the zone has read it and handed it on or
// refused it; false when the file could not be written or the drop hung.
inline bool dropFile(DottedBorderContainer *zone, const QString &path, const QByteArray &bytes)
{
    if (!writeFileBytes(path, bytes))
        return false;
    QList<QUrl> items;
    items.append(QUrl::fromLocalFile(path));
    return runTask(zone->handleDragDone(items)).finished;
}
