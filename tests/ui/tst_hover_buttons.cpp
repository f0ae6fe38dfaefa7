/*
 * Moves the pointer onto and off one button per data row and compares pictures of it taken idle,
 * hovered and idle again. Each row carries a factory, so its button is built inside the test and
 * put in a window beside a plain widget that gives the pointer somewhere else to go. A
 * PaintCounter installed as an event filter shows that the crossing itself caused a repaint, which
 * a grabbed picture alone could not prove.
 */
#include "app/paperlane_app.h"
#include "components/conversion_tool_nav_button.h"
#include "components/custom_button.h"
#include "components/topbar_searchbox.h"
#include "data/content.h"
#include "data/search_registry.h"
#include "util/topbar_menu_panels.h"
#include "util/topbar_nav_button.h"

#include <QHBoxLayout>
#include <QtTest>

#include <functional>

using ButtonFactory = std::function<QAbstractButton *()>;
// QtTest keeps column values as QVariant, so the function type has to be known to the meta-type
// system.
Q_DECLARE_METATYPE(ButtonFactory)

namespace {

// Counts the paints a widget gets after the pointer entered or left it.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            // The filter sees the event before the button does, so repaints that the button makes
            // in answer to it are counted from zero.
            paints = 0;
            m_crossed = true;
            break;
        case QEvent::Paint:
            // Paints before the first crossing, such as those from showing the window, say nothing
            // about hovering and are left out.
            if (m_crossed)
                ++paints;
            break;
        default:
            break;
        }
        // Passes the event on; returning true would keep it from the button.
        return false;
    }

private:
    bool m_crossed = false;
};

} // namespace

// The site's hand-painted buttons take their hover state from the toolkit: the
// pointer entering or leaving repaints them, and they paint what underMouse() says.
class TstHoverButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    void pointerRepaintsButton_data()
    {
        QTest::addColumn<ButtonFactory>("make");
        QTest::newRow("outlined site button") << ButtonFactory([] {
            return new CustomButton(
                {QStringLiteral("Learn More"), 24, 14, 16, 8, CustomButtonVariant::outlined, QString(), 8});
        });
        QTest::newRow("filled site button") << ButtonFactory([] {
            return new CustomButton(
                {QStringLiteral("Start"), 24, 14, 16, 8, CustomButtonVariant::filled, QString(), 8});
        });
        QTest::newRow("top bar label") << ButtonFactory(
            [] { return new TopbarNavButton(QStringLiteral("PDF Converter")); });
        QTest::newRow("menu entry") << ButtonFactory(
            [] { return new TopbarMenuEntry(Content::editSignTools().first(), 24); });
        QTest::newRow("search result") << ButtonFactory(
            [] { return new SearchResultTile(SearchRegistry::items().first(), false); });
        QTest::newRow("converter tile") << ButtonFactory([] {
            return new ConversionToolNavButton(QStringLiteral("PDF To Word"), QString(), false, {}, 24, 14, 10, 10);
        });
    }
    void pointerRepaintsButton()
    {
        QFETCH(ButtonFactory, make);
        // Declared first, as the layout makes it the parent of both widgets and it deletes them at
        // the end.
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        QAbstractButton *button = make();
        button->setMinimumSize(180, 40);
        auto *elsewhere = new QWidget;
        elsewhere->setFixedSize(60, 40);
        row->addWidget(button);
        row->addWidget(elsewhere);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // In and out first: a window shown under a resting pointer starts with
        // a stale enter, which only real moves put right.
        QTest::mouseMove(button, QPoint(3, 3));
        QTest::mouseMove(elsewhere, QPoint(5, 5));
        QTRY_VERIFY(!button->underMouse());
        const QImage idle = button->grab().toImage();

        PaintCounter counter;
        button->installEventFilter(&counter);
        QTest::mouseMove(button, button->rect().center());
        // Has to be checked before the grab below, since grabbing makes the button paint as well.
        QTRY_VERIFY(counter.paints > 0);
        QVERIFY(button->underMouse());
        QVERIFY(button->grab().toImage() != idle);

        QTest::mouseMove(elsewhere, QPoint(5, 5));
        QTRY_VERIFY(counter.paints > 0);
        // Pixel for pixel the same as before, so no trace of the hover stays behind.
        QCOMPARE(button->grab().toImage(), idle);
    }
};

QTEST_MAIN(TstHoverButtons)
#include "tst_hover_buttons.moc"
