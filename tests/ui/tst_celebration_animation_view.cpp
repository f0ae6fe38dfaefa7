/*
 * Checks that the celebration view plays only while shown, and that an unusable animation is
 * reported through loadFailed instead of playing. Frames advance with the event loop, so the tests
 * keep it running between two readings of the frame number.
 */
#include "components/celebration_animation_view.h"

#include <QSignalSpy>
#include <QtTest>

class TstCelebrationAnimationView : public QObject
{
    Q_OBJECT

private slots:
    void playsTheBundledAnimationWhileShown()
    {
        CelebrationAnimationView view;
        QSignalSpy failed(&view, &CelebrationAnimationView::loadFailed);
        view.resize(120, 120);
        QVERIFY(view.isLoaded());
        QCOMPARE(view.currentFrame(), 0);

        const QImage before = view.grab().toImage();
        view.show();
        QVERIFY(QTest::qWaitFor([&] { return view.currentFrame() >= 8; }, 3000));
        QVERIFY(view.grab().toImage() != before);

        view.hide();
        // Hiding must stop playback: the loop runs for another 150 ms, in which a running
        // animation would move on.
        const int stopped = view.currentFrame();
        QTest::qWait(150);
        QCOMPARE(view.currentFrame(), stopped);
        QCOMPARE(failed.count(), 0);
    }

    void badAnimationIsReportedToTheHost_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("garbage") << QByteArray("{ not json");
        QTest::newRow("empty") << QByteArray();
    }
    void badAnimationIsReportedToTheHost()
    {
        QFETCH(QByteArray, json);
        CelebrationAnimationView view(json);
        // Connected after construction, as a host does, and still told.
        QSignalSpy failed(&view, &CelebrationAnimationView::loadFailed);
        QVERIFY(!view.isLoaded());
        view.resize(120, 120);
        view.show();
        // wait() counts only signals emitted after it starts, so the report has to come from the
        // event loop and not from within show().
        QVERIFY(failed.wait(1000));
        QCOMPARE(view.currentFrame(), 0);
    }
};

QTEST_MAIN(TstCelebrationAnimationView)
#include "tst_celebration_animation_view.moc"
