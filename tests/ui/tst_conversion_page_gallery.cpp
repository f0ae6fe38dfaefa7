// One conversion page in each of its five states at a desktop, a tablet and
// a phone width: checks that nothing in the panel is cut off or overlaps and,
// with PAPERLANE_SNAPSHOT_DIR set, keeps the pictures for a look.

#include "app/paperlane_app.h"
#include "components/conversion_hero_section.h"
#include "components/cross_fade_switcher.h"
#include "components/dotted_border_container.h"
#include "components/file_type_warning_banner.h"
#include "components/select_file_button.h"
#include "components/sticky_topbar_scroll_view.h"
#include "pages/convertion_pages/conversion_page.h"
#include "services/conversion/conversion_service.h"
#include "support/redirecting_manager.h"
#include "support/task_outcome.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Every visible child of the panel's column lies inside the panel's face.
bool fitsInPanel(ConversionHeroSection *hero)
{
    QWidget *face = hero->panel()->face();
    const QRect inside = face->rect();
    const QList<QWidget *> children = face->findChildren<QWidget *>();
    for (const QWidget *child : children) {
        if (!child->isVisibleTo(face) || child->graphicsEffect() || child->size().isEmpty())
            continue;
        const QRect box(child->mapTo(face, QPoint()), child->size());
        if (!inside.contains(box)) {
            qWarning() << child->metaObject()->className() << child->objectName() << box << "outside" << inside;
            return false;
        }
    }
    return true;
}

} // namespace

class TestConversionPageGallery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<RedirectingManager> m_manager;

    void drop(ConversionHeroSection *hero, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("content");
        file.close();
        QList<QUrl> items;
        items.append(QUrl::fromLocalFile(path));
        QVERIFY(runTask(hero->panel()->handleDragDone(items)).finished);
    }

    void save(QWidget *widget, const QString &name)
    {
        const QImage image = widget->grab().toImage();
        QVERIFY(!image.isNull());
        const QString dir = qEnvironmentVariable("PAPERLANE_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

private slots:
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    void init()
    {
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->listen());
        m_manager = std::make_unique<RedirectingManager>(m_server->port());
        setConversionNetworkManager(m_manager.get());
    }

    void cleanup()
    {
        setConversionNetworkManager(nullptr);
        m_manager.reset();
        m_server.reset();
    }

    void states_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        for (int width : {1280, 800, 390}) {
            for (const char *state : {"idle", "converting", "success", "error", "unavailable"})
                QTest::addRow("%d-%s", width, state) << width << QString::fromLatin1(state);
        }
    }

    void states()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        const bool unavailable = state == QLatin1String("unavailable");
        const ConversionPageRow *row =
            conversionPageRowForRoute(unavailable ? QStringLiteral("text-to-pdf") : QStringLiteral("pdf-to-word"));
        ConversionPage page(*row);
        page.resize(width, 900);
        page.show();
        ConversionHeroSection *hero = page.hero();

        if (state == QLatin1String("converting")) {
            m_server->setHoldReplies(true);
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY(hero->button()->progress() > 0.6);
        } else if (state == QLatin1String("success")) {
            m_server->enqueue(TestHttpResponse::text(200, "docx"));
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        } else if (state == QLatin1String("error")) {
            m_server->enqueue(
                TestHttpResponse::json(500, R"({"detail":"The PDF could not be read: it is damaged or encrypted."})"));
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY_WITH_TIMEOUT(hero->errorMessage().has_value(), 10000);
        } else if (unavailable) {
            drop(hero, QStringLiteral("notes.txt"));
            QVERIFY(hero->errorMessage().has_value());
        }
        QTRY_VERIFY(!hero->faces()->isFading());
        QTest::qWait(50); // let the height-for-width passes settle
        QVERIFY(fitsInPanel(hero));
        page.frame()->scrollArea()->ensureWidgetVisible(hero->panel(), 0, 40);
        save(&page, QStringLiteral("conversion-%1-%2").arg(width).arg(state));
        if (state == QLatin1String("idle"))
            save(page.frame()->content(), QStringLiteral("conversion-%1-full").arg(width));
        m_server->setHoldReplies(false);
        m_server->releaseHeld();
    }
};

QTEST_MAIN(TestConversionPageGallery)
#include "tst_conversion_page_gallery.moc"
