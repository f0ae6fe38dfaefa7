/*
 * Sends hand-made drags and drops to a drop zone and checks what reaches its callbacks and its
 * warning slot; the painter of its dashed outline is checked separately, by geometry. A test that
 * needs the widget builds a Zone, whose callbacks append what they are handed to lists the test
 * then reads. Dropped files come from one temporary folder, filled once before the first test.
 * File contents arrive after the drop that asked for them, so the drop tests poll for the expected
 * outcome instead of reading it straight away.
 */
#include "components/dashed_rounded_border_painter.h"
#include "components/dotted_border_container.h"
#include "components/file_pick_warning_scope.h"
#include "components/file_type_warning_banner.h"
#include "components/select_file_button.h"
#include "support/widget_events.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <numbers>

using OptList = std::optional<QStringList>;
// Lets the enum travel as a test data column, which stores its values by meta type.
Q_DECLARE_METATYPE(PickableFileType)

namespace {

// One shown drop zone with a select button inside it. The callbacks capture `this`, so a Zone has
// to stay where it was built. The container is declared after the lists and is therefore destroyed
// before them, which keeps the lists alive for as long as the callbacks exist.
struct Zone {
    QList<PickedFile> received;
    QList<QList<PickedFile>> drops; // what a zone that takes several files was handed, per drop
    std::unique_ptr<DottedBorderContainer> container;
    // Not owned here: adding it to the layout makes it a child of the column widget.
    SelectFileButton *button = nullptr;

    // With takesSeveral false, onFilesSelected stays unset, and that is the one difference between
    // a one-file zone and a zone that takes a whole drop.
    Zone(PickableFileType type, OptList allowed, bool takesSeveral = false)
    {
        DottedBorderContainerConfig config;
        config.width = 700;
        config.height = 360;
        config.fileType = type;
        config.allowedExtensions = allowed;
        config.onFileSelected = [this](PickedFile file) { received.append(file); };
        if (takesSeveral)
            config.onFilesSelected = [this](QList<PickedFile> files) { drops.append(files); };
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        SelectFileButtonConfig buttonConfig;
        buttonConfig.label = QStringLiteral("Select File");
        buttonConfig.fileType = type;
        buttonConfig.allowedExtensions = allowed;
        button = new SelectFileButton(buttonConfig);
        layout->addWidget(button);
        container = std::make_unique<DottedBorderContainer>(config, column);
        container->show();
    }

    // Empty when the slot holds no warning, which is different from a warning with empty text.
    std::optional<QString> warning() const { return container->warningNotifier()->warning(); }
};

// Turns row items into the URLs of a drop. An item with "://" in it is used as it stands, and any
// other is a path inside the folder. The path is not checked, so "vanished.pdf" gives a local URL
// with no file behind it, as the missing-file row needs.
QList<QUrl> urlsOf(const QTemporaryDir &dir, const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(name.contains(QLatin1String("://")) ? QUrl(name) : QUrl::fromLocalFile(dir.filePath(name)));
    return urls;
}

// Lets every file read that a drop started finish and report back: reads run
// on the global thread pool and hand their results over in posted events.
void finishFileReads()
{
    // The wait has to come first: a read still running would post its result after the events were
    // sent, and the check that follows would miss it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestDottedBorderContainer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file is closed, and its data flushed, when the QFile goes out of scope, so a test that
    // reads it later finds the whole content.
    void makeFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    // Runs once before all tests. The tests read these files and leave them unchanged, so every
    // row finds the same content.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        makeFile("one.pdf", "%PDF-one");
        makeFile("two.pdf", "%PDF-two");
        makeFile("three.pdf", "%PDF-three");
        makeFile("report.docx", "PK");
        makeFile("photo.JPG", "jpeg bytes");
        // Writing nothing still creates the file, with a size of 0.
        makeFile("empty.pdf", "");
        // A folder whose name passes the PDF check, so what rules it out has to be its kind and
        // not its extension.
        QVERIFY(QDir(m_dir.path()).mkdir("folder.pdf"));
        QVERIFY(QDir(m_dir.path()).mkdir("photos"));
        // Regular files whose read fails after opening (root may open anything else).
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), m_dir.filePath("unreadable.pdf")));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), m_dir.filePath("unreadable.mp4")));
    }

    void dragOverAndAwayTogglesPanelOnly()
    {
        Zone zone(PickableFileType::pdf, std::nullopt);
        // A warning left from before shows that a drag passing over the zone neither clears nor
        // replaces it.
        zone.container->warningNotifier()->setWarning(QStringLiteral("earlier"));
        auto *panel = zone.container->findChild<QWidget *>(QStringLiteral("dropPanel"));
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        QVERIFY(zone.button->isVisible());

        QMimeData mime;
        mime.setUrls(urlsOf(m_dir, {"one.pdf"}));
        // The event is sent straight to the container and handled before sendEvent returns, so the
        // checks below need no waiting.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(zone.container.get(), &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(zone.container->isDragging());
        QVERIFY(panel->isVisible());
        QVERIFY(!zone.button->isVisible());
        // The panel takes the whole face, which is why the button under it has to be hidden during
        // the drag.
        QCOMPARE(panel->geometry(), zone.container->face()->rect());

        QDragLeaveEvent leave;
        QApplication::sendEvent(zone.container.get(), &leave);
        QVERIFY(!zone.container->isDragging());
        QVERIFY(!panel->isVisible());
        QVERIFY(zone.button->isVisible());
        QCOMPARE(zone.warning(), std::optional<QString>("earlier"));
        QVERIFY(zone.received.isEmpty());
    }

    void dragWithoutFilesIsRefused()
    {
        Zone zone(PickableFileType::pdf, std::nullopt);
        QMimeData mime;
        // The data holds text but no URLs, so there is no file to offer and the zone must not
        // enter its dragging state.
        mime.setText(QStringLiteral("just text"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(zone.container.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!zone.container->isDragging());
    }

    // Each row fills exactly one of "handed" and "warning": either one file reaches the host and
    // the slot ends up empty, or no file does and the slot holds that text. drop() picks its
    // branch by whether "handed" is empty.
    void drop_data()
    {
        QTest::addColumn<PickableFileType>("type");
        QTest::addColumn<OptList>("allowed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("handed");  // name handed to the host, or empty
        QTest::addColumn<QString>("warning"); // warning left in the slot, or empty

        // All three names would pass alone. The zone refuses the whole drop instead of picking the
        // first.
        QTest::newRow("three files on a one-file zone")
            << PickableFileType::pdf << OptList() << QStringList{"one.pdf", "two.pdf", "three.pdf"} << ""
            << "This tool takes one file at a time. Please drop a single file.";
        // The folder does not count towards the one-file limit, so two items with one real file
        // among them go through without a warning.
        QTest::newRow("folder then file")
            << PickableFileType::pdf << OptList() << QStringList{"folder.pdf", "two.pdf"} << "two.pdf"
            << "";
        QTest::newRow("web link then file") << PickableFileType::pdf << OptList()
                                            << QStringList{"https://example.invalid/a.pdf", "three.pdf"} << "three.pdf"
                                            << "";
        QTest::newRow("empty file is still a file")
            << PickableFileType::pdf << OptList() << QStringList{"empty.pdf"} << "empty.pdf"
            << "";
        QTest::newRow("only a folder") << PickableFileType::pdf << OptList() << QStringList{"folder.pdf"} << ""
                                       << "Please drop a PDF file (.pdf).";
        // The message lists the narrowed extensions passed to the zone, not every extension of the
        // image family.
        QTest::newRow("only a folder, narrowed family")
            << PickableFileType::image << OptList(QStringList{"jpg", "jpeg"}) << QStringList{"photos"} << ""
            << "Please drop a image file (.jpg, .jpeg).";
        QTest::newRow("missing file is no file")
            << PickableFileType::pdf << OptList() << QStringList{"vanished.pdf"} << ""
            << "Please drop a PDF file (.pdf).";
        QTest::newRow("wrong type") << PickableFileType::pdf << OptList() << QStringList{"report.docx"} << ""
                                    << "Invalid file type (.docx). Please select a PDF file (.pdf).";
        // The name passes, so this warning can come only from the failed read and arrives later
        // than a refusal by name.
        QTest::newRow("accepted but unreadable")
            << PickableFileType::pdf << OptList() << QStringList{"unreadable.pdf"} << ""
            << "Could not read this file.";
        // Judged by name before any read: reading it would fail.
        QTest::newRow("refused name, never read")
            << PickableFileType::pdf << OptList() << QStringList{"unreadable.mp4"} << ""
            << "Invalid file type (.mp4). Please select a PDF file (.pdf).";
        // The allowed list is lower case and the file is ".JPG", so the match has to ignore case,
        // while the name handed over keeps its own.
        QTest::newRow("upper-case extension accepted")
            << PickableFileType::image << OptList(QStringList{"jpg", "jpeg"}) << QStringList{"photo.JPG"} << "photo.JPG"
            << "";
    }
    // Starts with a stale warning in the slot: a refused drop has to replace it and an accepted
    // one has to clear it, so neither result can be there by chance.
    void drop()
    {
        QFETCH(PickableFileType, type);
        QFETCH(OptList, allowed);
        QFETCH(QStringList, items);
        QFETCH(QString, handed);
        QFETCH(QString, warning);

        Zone zone(type, allowed);
        zone.container->warningNotifier()->setWarning(QStringLiteral("stale warning"));
        sendDrop(zone.container.get(), urlsOf(m_dir, items));
        QVERIFY(!zone.container->isDragging());

        if (handed.isEmpty()) {
            QTRY_COMPARE(zone.warning(), std::optional<QString>(warning));
            // The warning alone does not prove that nothing was handed over. Once the reads are
            // drained, a file delivered by mistake would be in the list.
            finishFileReads();
            QVERIFY(zone.received.isEmpty());
            // The button inside shows the zone's warning under its face.
            QCOMPARE(zone.button->shownWarning(), std::optional<QString>(warning));
            auto *banner = zone.button->findChild<FileTypeWarningBanner *>();
            QVERIFY(banner->isVisible());
            QCOMPARE(banner->message(), warning);
            return;
        }
        // Polls, because the file is handed over after its read has finished on another thread.
        QTRY_COMPARE(zone.received.size(), 1);
        const PickedFile &file = zone.received.first();
        // The expected bytes are read back from disk, so the row needs to give just the name. For
        // empty.pdf this asks for bytes that are present but empty, and a size of 0.
        QFile source(m_dir.filePath(handed));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray content = source.readAll();
        QCOMPARE(file.name, handed);
        QCOMPARE(file.path, std::optional<QString>(m_dir.filePath(handed)));
        QCOMPARE(file.bytes, std::optional<QByteArray>(content));
        QCOMPARE(file.size, qint64(content.size()));
        QCOMPARE(zone.warning(), std::nullopt);
        // Drains the reads once more, so that a second delivery of the same drop would show up as
        // a size of 2.
        finishFileReads();
        QCOMPARE(zone.received.size(), 1);
    }

    // A zone that takes several files hands over a whole drop in its order,
    // all read, or refuses all of it for one wrong name.
    void dropOfSeveralFiles_data()
    {
        // An empty "handed" list means the whole drop is refused; in the other rows it gives the
        // names in the order they must arrive.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("handed");
        QTest::addColumn<QString>("warning");
        QTest::newRow("in drop order") << QStringList{"two.pdf", "one.pdf", "three.pdf"}
                                       << QStringList{"two.pdf", "one.pdf", "three.pdf"} << "";
        QTest::newRow("one alone") << QStringList{"one.pdf"} << QStringList{"one.pdf"} << "";
        QTest::newRow("folders and links left out")
            << QStringList{"folder.pdf", "two.pdf", "https://a.invalid/x.pdf"} << QStringList{"two.pdf"} << "";
        // one.pdf is fine by itself, yet it is held back too: a drop is never handed over in part.
        QTest::newRow("one wrong name refuses all") << QStringList{"one.pdf", "report.docx"} << QStringList()
                                                    << "Invalid file type (.docx). Please select a PDF file (.pdf).";
    }
    void dropOfSeveralFiles()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, handed);
        QFETCH(QString, warning);
        Zone zone(PickableFileType::pdf, std::nullopt, true);
        sendDrop(zone.container.get(), urlsOf(m_dir, items));
        if (handed.isEmpty()) {
            QTRY_COMPARE(zone.warning(), std::optional<QString>(warning));
            finishFileReads();
            QVERIFY(zone.drops.isEmpty());
            return;
        }
        // One drop makes one call, however many files it holds, and the single-file callback stays
        // silent even for a drop of one.
        QTRY_COMPARE(zone.drops.size(), 1);
        QVERIFY(zone.received.isEmpty());
        QStringList names;
        for (const PickedFile &file : zone.drops.first()) {
            names << file.name;
            QFile source(m_dir.filePath(file.name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            QCOMPARE(file.bytes, std::optional<QByteArray>(source.readAll()));
        }
        // Compares the lists in order, so files handed over in the order their reads happened to
        // finish would fail here.
        QCOMPARE(names, handed);
        QCOMPARE(zone.warning(), std::nullopt);
    }
    void layoutGivesFaceTheInnerBox()
    {
        Zone zone(PickableFileType::pdf, std::nullopt);
        QCOMPARE(zone.container->size(), QSize(700, 360));
        // The face is inset by 12 on each side: 700 - 24 = 676 wide and 360 - 24 = 336 high.
        QCOMPARE(zone.container->face()->geometry(), QRect(12, 12, 676, 336));
    }

    void outlineLength()
    {
        // Straight sides plus one full circle; the radius is capped at half the shorter side.
        QCOMPARE(DashedRoundedBorderPainter::outlineLength({100, 60}, 10), 2 * 80 + 2 * 40 + 2 * std::numbers::pi * 10);
        // With no radius the corners add nothing: 2 * 100 + 2 * 60 = 320.
        QCOMPARE(DashedRoundedBorderPainter::outlineLength({100, 60}, 0), 320.0);
        // The radius of 500 is cut to 30, half of 60. The short sides then have no straight part,
        // and 2 * 40 is left of the long ones.
        QCOMPARE(DashedRoundedBorderPainter::outlineLength({100, 60}, 500), 2 * 40 + 2 * std::numbers::pi * 30);
    }

    void dashesWalkTheOutline_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("dash");
        QTest::addColumn<qreal>("gap");
        QTest::newRow("panel") << QSizeF(700, 360) << 26.0 << 5.0 << 4.0;
        // The outline is 90 long and a dash with its gap takes 9, so exactly 10 dashes fit and an
        // eleventh must not start at the end.
        QTest::newRow("square corners, exact fit") << QSizeF(30, 15) << 0.0 << 6.0 << 3.0;
        // The outline is about 445.7 long and each step is 11, so the 41st dash starts at 440 and
        // is cut to about 5.7 instead of 6.
        QTest::newRow("pill") << QSizeF(200, 40) << 20.0 << 6.0 << 5.0;
    }
    void dashesWalkTheOutline()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        QFETCH(qreal, dash);
        QFETCH(qreal, gap);
        const DashedRoundedBorderPainter painter{Qt::red, 2, radius, dash, gap};
        const QPainterPath path = painter.dashes(size);
        const qreal total = DashedRoundedBorderPainter::outlineLength(size, radius);
        // A dash starts at every multiple of dash + gap that lies below the total length, hence
        // the rounding up.
        const int expectedDashes = int(std::ceil(total / (dash + gap)));

        // Split into sub-paths, one per dash.
        QList<QPainterPath> pieces;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo())
                pieces.append(QPainterPath(QPointF(e.x, e.y)));
            else if (e.isLineTo())
                pieces.last().lineTo(e.x, e.y);
            else if (e.type == QPainterPath::CurveToElement) {
                // Qt stores a cubic curve as three elements: the first control point, then the
                // second, then the end point. The index is moved on by two so that the last two
                // are not read as elements of their own.
                const auto c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                pieces.last().cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
                i += 2;
            }
        }
        QCOMPARE(pieces.size(), expectedDashes);
        // Starts at the outline's own start: on the left edge just below the top-left corner.
        const qreal r = std::min({radius, size.width() / 2, size.height() / 2});
        QCOMPARE(pieces.first().elementAt(0).x, 0.0);
        QCOMPARE(pieces.first().elementAt(0).y, r);
        // The outline left from the start of the last dash. For the panel row that is about 5.4,
        // more than a dash of 5, so its last dash is full length.
        const qreal lastLength = total - (expectedDashes - 1) * (dash + gap);
        for (int i = 0; i < pieces.size(); ++i) {
            const qreal want = i + 1 < pieces.size() ? dash : std::min(dash, lastLength);
            // Curve lengths are computed numerically, so a small difference is allowed.
            QVERIFY2(std::abs(pieces[i].length() - want) < 0.05,
                     qPrintable(QStringLiteral("dash %1 is %2 long").arg(i).arg(pieces[i].length())));
        }
        // Every dash lies on the outline (within the stroke).
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(), size), r, r);
        QPainterPathStroker band;
        // A band 0.2 wide reaches 0.1 to either side of the outline, so the middle of each dash
        // may be off by no more than that.
        band.setWidth(0.2);
        const QPainterPath near = band.createStroke(outline);
        for (const QPainterPath &piece : pieces)
            QVERIFY(near.contains(piece.pointAtPercent(0.5)));
    }

    // "field" picks the one value that shouldRepaint() changes in its copy; -1 matches no case and
    // leaves the copy equal. With one change per row, a value left out of the comparison fails
    // under its own name.
    void shouldRepaint_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same values") << -1 << false;
        QTest::newRow("color") << 0 << true;
        QTest::newRow("stroke width") << 1 << true;
        QTest::newRow("radius") << 2 << true;
        QTest::newRow("dash") << 3 << true;
        QTest::newRow("gap") << 4 << true;
    }
    void shouldRepaint()
    {
        QFETCH(int, field);
        QFETCH(bool, expected);
        const DashedRoundedBorderPainter old{QColor(0xED1B24), 2, 26, 5, 4};
        DashedRoundedBorderPainter next = old;
        switch (field) {
        case 0:
            next.color = Qt::black;
            break;
        case 1:
            next.strokeWidth = 3;
            break;
        case 2:
            next.radius = 20;
            break;
        case 3:
            next.dashLength = 6;
            break;
        case 4:
            next.gapLength = 5;
            break;
        default:
            break;
        }
        QCOMPARE(next.shouldRepaint(old), expected);
    }

    // Changing the width must leave the painter equal to the earlier one, while changing the gap
    // must not. The new gap of 6 has to differ from the config's default for the last check to
    // mean anything.
    void resizeKeepsPainter()
    {
        Zone zone(PickableFileType::pdf, std::nullopt);
        const DashedRoundedBorderPainter before = zone.container->borderPainter();
        DottedBorderContainerConfig config = zone.container->config();
        config.width = 500;
        zone.container->setConfig(config);
        QCOMPARE(zone.container->width(), 500);
        QVERIFY(!zone.container->borderPainter().shouldRepaint(before));
        config.gapLength = 6;
        zone.container->setConfig(config);
        QVERIFY(zone.container->borderPainter().shouldRepaint(before));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestDottedBorderContainer)
#include "tst_dotted_border_container.moc"
