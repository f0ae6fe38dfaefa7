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
#include "services/ui/conversion_download.h"
#include "support/drop_file.h"
#include "support/scripted_conversion_service.h"
#include "support/snapshot.h"

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Every visible child of the panel's column lies inside the panel's face.
bool fitsInPanel(ConversionHeroSection *hero)
{
    // Walks all descendants of the face, not just its direct children, and stops at the first one
    // that sticks out, after logging its class, name and box.
    QWidget *face = hero->panel()->face();
    const QRect inside = face->rect();
    const QList<QWidget *> children = face->findChildren<QWidget *>();
    for (const QWidget *child : children) {
        // Passes over widgets that would not be seen even with the face shown, those drawn through
        // a graphics effect of their own, and those with no area. Only the widget itself is
        // skipped; its children are still checked.
        if (!child->isVisibleTo(face) || child->graphicsEffect() || child->size().isEmpty())
            continue;
        // A widget's geometry is relative to its direct parent, so nested children are mapped to
        // the face before the rectangles are compared.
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
    // Made anew for each row by init() and dropped by cleanup(), so replies queued or held in one
    // row cannot reach the next.
    std::unique_ptr<ScriptedConversionService> m_service;

    void drop(ConversionHeroSection *hero, const QString &name)
    {
        // A failing QVERIFY returns from this helper only; the failure is recorded, but the
        // calling test goes on.
        QVERIFY(dropFile(hero->panel(), m_dir.filePath(name), "content"));
    }

private slots:
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    void init()
    {
        m_service = std::make_unique<ScriptedConversionService>();
        QVERIFY(m_service->start());
    }

    void cleanup() { m_service.reset(); }

    void states_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        // Three widths by five states give 15 rows, named like "390-error".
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
        ConversionPageRow row =
            *conversionPageRowForRoute(unavailable ? QStringLiteral("text-to-pdf") : QStringLiteral("pdf-to-word"));
        if (unavailable)
            row.availability = ConversionAvailability::unavailable; // as a page the service cannot serve shows it
        ConversionPage page(row);
        page.resize(width, 900);
        page.show();
        ConversionHeroSection *hero = page.hero();

        if (state == QLatin1String("converting")) {
            m_service->server.setHoldReplies(true);
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY(hero->button()->progress() > 0.6);
        } else if (state == QLatin1String("success")) {
            m_service->server.enqueue(TestHttpResponse::text(200, "docx"));
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        } else if (state == QLatin1String("error")) {
            m_service->server.enqueue(
                TestHttpResponse::json(500, R"({"detail":"The PDF could not be read: it is damaged or encrypted."})"));
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY_WITH_TIMEOUT(hero->errorMessage().has_value(), 10000);
        } else if (unavailable) {
            drop(hero, QStringLiteral("notes.txt"));
            QVERIFY(hero->errorMessage().has_value());
        }
        QTRY_VERIFY(!hero->faces()->isFading());
        QTRY_VERIFY(fitsInPanel(hero)); // once the height-for-width passes settle
        page.frame()->scrollArea()->ensureWidgetVisible(hero->panel(), 0, 40);
        QVERIFY(saveSnapshot(&page, QStringLiteral("conversion-%1-%2").arg(width).arg(state)));
        if (state == QLatin1String("idle"))
            QVERIFY(saveSnapshot(page.frame()->content(), QStringLiteral("conversion-%1-full").arg(width)));
        m_service->server.setHoldReplies(false);
        m_service->server.releaseHeld();
        // The held conversion ends before its page goes, so no request is
        // left waiting when the test program ends.
        QTRY_VERIFY_WITH_TIMEOUT(!hero->isConverting(), 10000);
    }

    // The panel with what the user chooses: several pictures listed under the
    // page options, the PDF to image choice, and the face after a save.
    void choiceStates_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        for (int width : {1920, 1280, 800, 390}) {
            for (const char *state : {"options", "text-options", "listed", "pdf-image-choice", "saved"})
                QTest::addRow("%d-%s", width, state) << width << QString::fromLatin1(state);
        }
    }

    void choiceStates()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        const QString route = state == QLatin1String("pdf-image-choice") ? QStringLiteral("pdf-to-image")
                              : state == QLatin1String("saved")          ? QStringLiteral("pdf-to-word")
                              : state == QLatin1String("text-options")   ? QStringLiteral("text-to-pdf")
                                                                         : QStringLiteral("png-to-pdf");
        ConversionPage page(*conversionPageRowForRoute(route));
        page.resize(width, 900);
        page.show();
        ConversionHeroSection *hero = page.hero();
        if (state == QLatin1String("listed")) {
            QList<PickedFile> files;
            for (const char *name :
                 {"holiday-beach-2026.png", "receipt.png", "scan of the signed contract, page 3.png"})
                files.append(PickedFile{QString::fromUtf8(name), 120000, std::nullopt, QByteArray(120000, 'x')});
            hero->onFilesSelected(files);
            QCOMPARE(hero->listedFiles().size(), 3);
        } else if (state == QLatin1String("saved")) {
            m_service->server.enqueue(TestHttpResponse::text(200, "docx"));
            drop(hero, QStringLiteral("report.pdf"));
            QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
            const QString target = m_dir.filePath(QStringLiteral("report.docx"));
            setSaveLocationChooser([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
            hero->button()->onButtonTap();
            QTRY_VERIFY(hero->savedPath().has_value());
            setSaveLocationChooser({});
        }
        QTRY_VERIFY(!hero->faces()->isFading());
        // The options wrap once their row's width is known, a layout pass or
        // two after showing; on a slow machine that is later than a fixed wait.
        QTRY_VERIFY(fitsInPanel(hero));
        page.frame()->scrollArea()->ensureWidgetVisible(hero->panel(), 0, 40);
        QVERIFY(saveSnapshot(&page, QStringLiteral("conversion-%1-%2").arg(width).arg(state)));
    }
};

QTEST_MAIN(TestConversionPageGallery)
#include "tst_conversion_page_gallery.moc"
