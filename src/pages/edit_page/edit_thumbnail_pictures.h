#pragma once

#include "models/pdf_editor/pdf_editor_page_filter.h"
#include "models/pdf_editor/pdf_editor_page_ref.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <unordered_map>

class EditPagePicture;
class PdfEditorController;
class PdfEditorRenderScheduler;

// The pictures of the thumbnails in sight, for a list of any length: a
// picture exists only for a source page that was painted lately, so a
// 3,000-page document holds a few hundred at most, and the pixels themselves
// are shared with the editor's render cache (whose budget bounds them).
//
// A paint of the list asks for the pictures it draws (picture()), then ends
// its pass (endPass()): pictures not drawn in that pass stop waiting for a
// drawing, and beyond `keptPictures` the least recently drawn are dropped.
class EditThumbnailPictures : public QObject
{
    Q_OBJECT

public:
    static constexpr int keptPictures = 240;

    EditThumbnailPictures(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QObject *parent = nullptr);
    ~EditThumbnailPictures() override;

    // The picture of `ref`, drawn at `pixelsPerPoint` (asked for now when it
    // is not that sharp yet).
    const EditPagePicture &picture(const PdfEditorPageRef &ref, double pixelsPerPoint);
    // The picture with `filter` burnt in by the export's own filter; the
    // picture itself for `none`. A picture not filtered yet is filtered on a
    // worker thread and shown unfiltered until then (changed() follows).
    QImage filtered(const EditPagePicture &picture, PdfEditorPageFilter filter);
    void endPass();

    int count() const { return int(m_pictures.size()); }
    // Whether a picture drawn in the last pass is still waiting.
    bool anyWaiting() const { return m_waiting; }

signals:
    // A picture arrived or failed: the list should paint again.
    void changed();

private:
    struct Entry {
        std::unique_ptr<EditPagePicture> picture;
        quint64 pass = 0;
    };
    struct FilterKey {
        qint64 image = 0;
        int filter = 0;
        friend bool operator==(const FilterKey &, const FilterKey &) = default;
        friend size_t qHash(const FilterKey &key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.image, key.filter);
        }
    };

    QPointer<PdfEditorController> m_editor;
    QPointer<PdfEditorRenderScheduler> m_scheduler;
    std::unordered_map<quint64, Entry> m_pictures;
    QCache<FilterKey, QImage> m_filtered;
    QSet<FilterKey> m_filtering;
    quint64 m_pass = 1;
    bool m_waiting = false;
    bool m_waitingThisPass = false;
};
