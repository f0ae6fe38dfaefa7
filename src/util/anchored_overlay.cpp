#include "util/anchored_overlay.h"

#include <algorithm>

#include <QEvent>

AnchoredOverlay::AnchoredOverlay(QWidget *anchor, QWidget *content, Placement placement, QObject *parent)
    : QObject(parent), m_anchor(anchor), m_content(content), m_placement(std::move(placement))
{
    m_content->hide();
    m_content->installEventFilter(this);
}

AnchoredOverlay::~AnchoredOverlay()
{
    // The content lives in the window, not under the anchor, so it goes with us.
    delete m_content;
}

void AnchoredOverlay::watchAncestors()
{
    // Filters from the previous chain go first, since after a reparenting those widgets may no
    // longer be ancestors. Entries that were destroyed meanwhile read as null.
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget *w = m_anchor; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (w->isWindow())
            break;
    }
}

void AnchoredOverlay::show()
{
    if (!m_anchor || !m_content)
        return;
    m_wanted = true;
    watchAncestors();
    QWidget *window = m_anchor->window();
    // setParent hides a widget, so it runs only on a real change of window, and reposition() shows
    // the content again.
    if (m_content->parentWidget() != window)
        m_content->setParent(window);
    reposition();
}

void AnchoredOverlay::hide()
{
    m_wanted = false;
    if (m_content)
        m_content->hide();
}

void AnchoredOverlay::reposition()
{
    if (!m_wanted || !m_anchor || !m_content)
        return;
    QWidget *window = m_anchor->window();
    if (!m_anchor->isVisible() || m_content->parentWidget() != window) {
        m_content->hide();
        return;
    }
    m_content->adjustSize();
    const QRect anchorRect(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
    // Whatever the placement asks, the content stays inside the window: a
    // wide panel under a button near the right edge would otherwise be cut.
    QPoint at = m_placement(anchorRect, m_content->size());
    at.setX(std::max(0, std::min(at.x(), window->width() - m_content->width())));
    m_content->move(at);
    m_content->show();
    m_content->raise();
}

bool AnchoredOverlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // reposition() itself moves, resizes and shows the content, so reacting to the content's
        // own events would make it call itself.
        if (watched != m_content)
            reposition();
        break;
    case QEvent::ParentChange:
        if (watched != m_content && m_wanted)
            show(); // the anchor may have moved into another window
        break;
    // The content's layout asks for this when its children change, so the panel is measured and
    // placed again.
    case QEvent::LayoutRequest:
        if (watched == m_content)
            reposition();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
