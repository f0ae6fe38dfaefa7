/*
 * Drives the signature dialog the way a user would and checks the picture it hands back. Each
 * dialog test calls open(), which starts askForSignature and returns a shared state; the test then
 * works the controls found by object name and waits until that state reports an answer. Drawn,
 * typed and loaded signatures are decoded and checked for ink, shape or size, while empty input
 * and Cancel must yield no picture. The file picker is a global hook, replaced by the image test
 * and reset in cleanup().
 */
#include "assets/bundled_fonts.h"
#include "core/app_messages.h"
#include "pages/edit_page/edit_signature_dialog.h"
#include "services/conversion/file_picking.h"
#include "services/pdf_editor/edit_signature_raster.h"
#include "support/encoded_image.h"
#include "support/snapshot.h"

#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace {
// The dialog shown through askForSignature, and its answer once it ends.
struct OpenDialog {
    // Not owned here; stays null when open() finds no visible dialog, so tests check it first.
    EditSignatureDialog *dialog = nullptr;
    // Tells a cancelled dialog from one still open: result is empty in both cases.
    bool done = false;
    std::optional<PdfEditorSignatureImage> result;
};

// Bytes that cannot be decoded give a null image of size 0 x 0, in which hasInkOf() finds nothing.
QImage decoded(const PdfEditorSignatureImage &image)
{
    return QImage::fromData(image.bytes, "PNG");
}

// Fraction of the picture's pixels of this colour, fully opaque.
bool hasInkOf(const QImage &image, QColor color)
{
    // One matching pixel is enough. Half-transparent pixels at a stroke's smoothed edge are passed
    // over, since their alpha is below 255.
    for (int y = 0; y < image.height(); y += 1)
        for (int x = 0; x < image.width(); x += 1)
            if (qAlpha(image.pixel(x, y)) == 255 && QColor(image.pixel(x, y)) == color)
                return true;
    return false;
}

QByteArray jpeg(QSize size)
{
    return encodeImage(solidImage(size, Qt::darkGreen, QImage::Format_RGB32), "JPG");
}
} // namespace

// Qt Test runs the private slots as tests: a slot ending in _data supplies rows to its namesake,
// and cleanup() runs after every test and every row.
class TestEditSignatureDialog : public QObject
{
    Q_OBJECT

    // Shared with the continuation: a dialog closed after its test ends still reports.
    std::shared_ptr<OpenDialog> open()
    {
        auto state = std::make_shared<OpenDialog>();
        // The search below runs without returning to the event loop, so it relies on the dialog
        // being visible as soon as this call returns.
        askForSignature(nullptr).then([state](std::optional<PdfEditorSignatureImage> result) {
            state->result = std::move(result);
            state->done = true;
        });
        // With several visible dialogs the last one found would win, so an earlier test must not
        // leave one open; cleanup() sees to that.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<EditSignatureDialog *>(w); d && d->isVisible())
                state->dialog = d;
        return state;
    }

    // Gives null when no child has both this object name and type T, so renaming a control in the
    // dialog breaks the tests here.
    template <typename T> T *child(OpenDialog &d, const char *name)
    {
        return d.dialog->findChild<T *>(QString::fromLatin1(name));
    }

    // Points are in the pad's own coordinates and the list must not be empty. Three points become
    // a press at the first, moves to the second and third, and a release at the third.
    void stroke(QWidget *pad, QList<QPoint> points)
    {
        QTest::mousePress(pad, Qt::LeftButton, {}, points.first());
        for (qsizetype i = 1; i < points.size(); ++i) {
            // A move event reports the held button in buttons(), not button(), hence NoButton
            // followed by LeftButton: this is what makes it a drag rather than a hover.
            QMouseEvent move(QEvent::MouseMove, points.at(i), pad->mapToGlobal(points.at(i)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pad, &move);
        }
        QTest::mouseRelease(pad, Qt::LeftButton, {}, points.last());
    }

private slots:
    // Each face offered is the face drawn: installed, not a fallback that
    // would show every such face as the same plain serif; a face that is not
    // installed is not offered.
    void everyFaceOfferedIsTheFaceDrawn()
    {
        registerBundledFonts();
        QCOMPARE(availableSignatureFonts().size(), signatureFonts().size());
        QFont missing(QStringLiteral("No Such Handwriting"));
        QVERIFY(QFontInfo(missing).family() != missing.family()); // what a missing face looks like
        // Equal PNG bytes collapse into one entry, so two faces drawn alike would leave the set
        // smaller than the list of faces.
        QSet<QByteArray> pictures;
        for (const SignatureFont &face : signatureFonts()) {
            // QFont keeps the family that was asked for; QFontInfo tells the one really used,
            // which is what exposes a fallback.
            const QFontInfo info(face.font(40));
            QVERIFY2(info.family() == face.family,
                     qPrintable(face.family + QStringLiteral(" shows as ") + info.family()));
            const std::optional<PdfEditorSignatureImage> typed = QCoro::waitFor(EditSignatureRaster::fromText(
                QStringLiteral("Ada Lovelace"), face.font(EditSignatureRaster::typedFontPixels), Qt::black));
            QVERIFY(typed);
            pictures.insert(typed->bytes);
        }
        QCOMPARE(pictures.size(), signatureFonts().size()); // six different pictures
    }

    // The Type tab shows each face as offered: the preview is set in it.
    void thePreviewShowsTheChosenFace()
    {
        registerBundledFonts();
        auto d = open();
        QVERIFY(d->dialog);
        child<QTabBar>(*d, "signatureTabs")->setCurrentIndex(1);
        child<QLineEdit>(*d, "signatureName")->setText(QStringLiteral("Ada Lovelace"));
        auto *chooser = child<QComboBox>(*d, "signatureFont");
        auto *preview = child<QLabel>(*d, "signaturePreview");
        // Also lets the loop use one index for both the chooser's rows and signatureFonts().
        QCOMPARE(chooser->count(), signatureFonts().size()); // all six are bundled
        for (int i = 0; i < chooser->count(); ++i) {
            chooser->setCurrentIndex(i);
            const QString family = signatureFonts().at(i).family;
            QCOMPARE(QFontInfo(preview->font()).family(), family);
            QCOMPARE(QFontInfo(chooser->font()).family(), family);
            QCOMPARE(QFontInfo(chooser->itemData(i, Qt::FontRole).value<QFont>()).family(), family);
            QVERIFY(saveSnapshotAfterLayout(d->dialog, QStringLiteral("signature-face-%1").arg(i)));
        }
    }

    // A failed check returns from its test at once, and nothingToCreate() ends with its dialog
    // still open, so leftovers are closed here.
    void cleanup()
    {
        setOpenFileDialog({});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<EditSignatureDialog *>(w))
                w->close();
    }

    // What "Create" answers when the current tab holds nothing to sign with.
    void nothingToCreate_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tapOnPad");
        // The null string means "type nothing", unlike the spaces in the next row, which are
        // typed.
        QTest::newRow("a tap on the pad draws a one-point stroke") << 0 << QString() << true;
        QTest::newRow("only spaces typed") << 1 << QStringLiteral("   ") << false;
        QTest::newRow("a name typed, then the Image tab") << 2 << QStringLiteral("Ann") << false;
    }
    void nothingToCreate()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(bool, tapOnPad);
        auto d = open();
        QVERIFY(d->dialog);
        auto *pad = child<QWidget>(*d, "signaturePad");
        if (tapOnPad)
            QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(100, 100));
        if (!typed.isNull()) {
            child<QTabBar>(*d, "signatureTabs")->setCurrentIndex(1);
            child<QLineEdit>(*d, "signatureName")->setText(typed);
            // With a blank name the chooser shows a sample word in place of the name.
            if (typed.trimmed().isEmpty())
                QCOMPARE(child<QComboBox>(*d, "signatureFont")->currentText(), QStringLiteral("Signature"));
        }
        // For the "Ann" row this moves on from tab 1 to tab 2, so the name left on the hidden tab
        // must not count as a signature.
        child<QTabBar>(*d, "signatureTabs")->setCurrentIndex(tab);
        // Set up before the click, as a message posted during the click would otherwise be missed.
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        child<QPushButton>(*d, "signatureCreate")->click();
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Create a signature first."));
        // The refusal leaves the dialog open and usable, so the user can still sign and try again.
        QVERIFY(d->dialog->isVisible());
        QVERIFY(child<QPushButton>(*d, "signatureCreate")->isEnabled());
        QVERIFY(!d->done);
    }

    // Red and blue strokes, undo, then a black one at the pad's bottom-right
    // corner: the redo is gone, and the picture holds red and black ink.
    void drawnSignature()
    {
        auto d = open();
        QVERIFY(d->dialog);
        auto *pad = child<QWidget>(*d, "signaturePad");
        auto *redo = child<QPushButton>(*d, "signatureRedo");
        QVERIFY(!child<QPushButton>(*d, "signatureUndo")->isEnabled());
        child<QToolButton>(*d, "signatureColor3")->click();
        stroke(pad, {QPoint(20, 20), QPoint(120, 60), QPoint(200, 40)});
        child<QToolButton>(*d, "signatureColor5")->click();
        stroke(pad, {QPoint(40, 100), QPoint(220, 120)});
        child<QPushButton>(*d, "signatureUndo")->click();
        QVERIFY(redo->isEnabled());
        child<QToolButton>(*d, "signatureColor0")->click();
        // The last pixel inside the pad: a pad 500 wide and 200 high gives (499, 199).
        const QPoint corner(pad->width() - 1, pad->height() - 1);
        stroke(pad, {corner - QPoint(40, 30), corner});
        QVERIFY(!redo->isEnabled());
        child<QPushButton>(*d, "signatureCreate")->click();
        QTRY_VERIFY(d->done);
        QVERIFY(d->result.has_value());
        // Height divided by width, so the picture is 0.4 times as high as it is wide.
        QCOMPARE(d->result->aspectRatio, 0.4);
        const QImage image = decoded(*d->result);
        QVERIFY(hasInkOf(image, QColor(0xFFED1B24)));
        // The undone blue stroke must not reach the picture.
        QVERIFY(!hasInkOf(image, QColor(0xFF2196F3)));
        // The corner's ink reaches the picture's bottom right.
        bool cornerInk = false;
        // Looks only at the last fifth each way: in a 500 x 200 picture, x from 400 and y from
        // 160. Any alpha above 0 counts, so a faint edge will do.
        for (int y = image.height() * 4 / 5; y < image.height(); ++y)
            for (int x = image.width() * 4 / 5; x < image.width(); ++x)
                cornerInk = cornerInk || qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(cornerInk);
    }

    void typedSignature()
    {
        auto d = open();
        QVERIFY(d->dialog);
        child<QTabBar>(*d, "signatureTabs")->setCurrentIndex(1);
        child<QToolButton>(*d, "signatureColor5")->click();
        child<QLineEdit>(*d, "signatureName")->setText(QStringLiteral(" Ann Lee "));
        child<QComboBox>(*d, "signatureFont")->setCurrentIndex(3);
        // The chooser shows the typed name itself, without the spaces around it.
        QCOMPARE(child<QComboBox>(*d, "signatureFont")->currentText(), QStringLiteral("Ann Lee"));
        child<QPushButton>(*d, "signatureCreate")->click();
        QTRY_VERIFY(d->done);
        QVERIFY(d->result.has_value());
        QCOMPARE(d->result->aspectRatio, 0.4);
        QVERIFY(hasInkOf(decoded(*d->result), QColor(0xFF2196F3)));
    }

    void loadedImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::newRow("300 x 600 JPEG") << jpeg(QSize(300, 600)) << true;
        QTest::newRow("not a picture") << QByteArray("hello") << false;
    }
    void loadedImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        // Stands in for the system's file dialog. Both rows use the name sig.jpg, so only the
        // bytes decide whether the image loads.
        setOpenFileDialog([bytes](FilePickKind, QStringList) -> QCoro::Task<std::optional<QList<PickedFile>>> {
            co_return QList<PickedFile>{PickedFile{QStringLiteral("sig.jpg"), bytes.size(), std::nullopt, bytes}};
        });
        auto d = open();
        QVERIFY(d->dialog);
        child<QTabBar>(*d, "signatureTabs")->setCurrentIndex(2);
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        child<QPushButton>(*d, "signatureUpload")->click();
        if (!loads) {
            QTRY_COMPARE(messages.size(), 1);
            QCOMPARE(messages.first().first().toString(),
                     QStringLiteral("Could not load the image. Try another file."));
            return;
        }
        // Waits for the preview before pressing Create, which needs a loaded image to answer with.
        QTRY_VERIFY(!child<QLabel>(*d, "signatureImagePreview")->pixmap().isNull());
        child<QPushButton>(*d, "signatureCreate")->click();
        QTRY_VERIFY(d->done);
        QVERIFY(d->result.has_value());
        // 600 / 300 = 2.0; the picture also keeps its full pixel size.
        QCOMPARE(d->result->aspectRatio, 2.0);
        QCOMPARE(decoded(*d->result).size(), QSize(300, 600));
    }

    void cancelGivesNothing()
    {
        auto d = open();
        QVERIFY(d->dialog);
        child<QPushButton>(*d, "signatureCancel")->click();
        // The answer still arrives after Cancel, only without a picture.
        QTRY_VERIFY(d->done);
        QVERIFY(!d->result.has_value());
    }

    // Every control a screen reader reaches says what it is.
    void controlsHaveAccessibleNames()
    {
        auto d = open();
        QVERIFY(d->dialog);
        const auto buttons = d->dialog->findChildren<QAbstractButton *>();
        // Keeps the loop from passing merely because few or no buttons were found.
        QVERIFY(buttons.size() >= 12);
        for (QAbstractButton *button : buttons)
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        // These controls are not buttons, so the loop above does not reach them.
        for (const char *name : {"signaturePad", "signatureName", "signatureFont", "signatureTabs"})
            QVERIFY(!child<QWidget>(*d, name)->accessibleName().isEmpty());
        child<QPushButton>(*d, "signatureCancel")->click();
        QTRY_VERIFY(d->done);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestEditSignatureDialog)
#include "tst_edit_signature_dialog.moc"
