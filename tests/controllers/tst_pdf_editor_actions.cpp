/*
 * Checks that the editor's actions mirror the controller and drive it. Each test gets a fresh
 * controller, view state and action set over a three-page fake PDF. It then either triggers an
 * action and reads the controller or view, or changes the controller and reads the action's
 * enabled, checked and tooltip state. The actions are built on the other two objects, so they are
 * created last and destroyed first.
 */
#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/task_outcome.h"

#include <QAction>
#include <QActionGroup>
#include <QtTest>

#include <memory>

// The editor's actions follow the controller: enabled, checked and labelled
// from its state, and each runs its command.
class TestPdfEditorActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<PdfEditorController> m_editor;
    std::unique_ptr<PdfEditorViewState> m_view;
    std::unique_ptr<PdfEditorActions> m_actions;

private slots:
    void init()
    {
        // No dialogs are configured; only the rasterizer is replaced, so pages come from the fake.
        // The load has to finish here because the tests start from three pages with the first one
        // selected.
        PdfEditorControllerConfig config;
        config.rasterizer = std::make_shared<FakePdfRasterizer>();
        m_editor = std::make_unique<PdfEditorController>(std::move(config));
        m_view = std::make_unique<PdfEditorViewState>(m_editor.get());
        m_actions = std::make_unique<PdfEditorActions>(m_editor.get(), m_view.get());
        QVERIFY(runTask(m_editor->loadDocument(FakePdfRasterizer::fakePdf(3))).finished);
    }

    void cleanup()
    {
        // The actions hold pointers to the view state and the controller, and the view state holds
        // one to the controller. Users go before what they use; leaving this to the next init()
        // would replace the controller first, under the old actions.
        m_actions.reset();
        m_view.reset();
        m_editor.reset();
    }

    void undoAndRedoNameTheirStep()
    {
        QVERIFY(!m_actions->undo()->isEnabled());
        QCOMPARE(m_actions->undo()->toolTip(), QStringLiteral("Undo"));
        // Selection counts from 0 and the labels from 1, so turning index 1 reads "Turn page 2".
        // Rotation counts quarter turns.
        m_editor->selectPage(1);
        m_actions->turnRight()->trigger();
        QCOMPARE(m_editor->document().page(1).rotation, 1);
        QVERIFY(m_actions->undo()->isEnabled());
        QCOMPARE(m_actions->undo()->toolTip(), QStringLiteral("Undo Turn page 2"));
        m_actions->undo()->trigger();
        QCOMPARE(m_editor->document().page(1).rotation, 0);
        QVERIFY(!m_actions->undo()->isEnabled());
        QCOMPARE(m_actions->redo()->toolTip(), QStringLiteral("Redo Turn page 2"));
        m_actions->redo()->trigger();
        QCOMPARE(m_editor->document().page(1).rotation, 1);
    }

    void redoAnswersToBothUsualKeys()
    {
        // The full list is kept so that the last check can prove that handing the keys back
        // restores the same shortcuts in the same order.
        const QList<QKeySequence> keys = m_actions->redo()->shortcuts();
        QVERIFY(keys.contains(QKeySequence(Qt::ControlModifier | Qt::Key_Y)));
        QVERIFY(keys.contains(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z)));
        for (const QKeySequence &standard : QKeySequence::keyBindings(QKeySequence::Redo))
            QVERIFY(keys.contains(standard));
        // A text field takes the keys, the buttons keep working.
        m_actions->setKeysTakenByTextField(true);
        QVERIFY(m_actions->redo()->shortcuts().isEmpty());
        QVERIFY(m_actions->save()->shortcuts().isEmpty());
        m_actions->setKeysTakenByTextField(false);
        QCOMPARE(m_actions->redo()->shortcuts(), keys);
    }

    void theToolsAreOneCheckedGroup()
    {
        QAction *crop = m_actions->tool(EditToolbarTool::crop);
        QAction *text = m_actions->tool(EditToolbarTool::text);
        QVERIFY(crop && text && crop->isCheckable());
        QCOMPARE(crop->actionGroup(), m_actions->tools());
        crop->trigger();
        QVERIFY(m_editor->tools().cropMode());
        QVERIFY(crop->isChecked());
        QVERIFY(m_actions->leaveTool()->isEnabled());
        m_editor->enterTextMode(); // the controller decides; the actions follow
        QVERIFY(text->isChecked() && !crop->isChecked());
        m_actions->leaveTool()->trigger();
        QCOMPARE(m_editor->tools().activeTool(), EditToolbarTool::move);
        // The move tool is active now, and it has no checked action in the group: leaving a tool
        // clears the whole group.
        QVERIFY(!m_actions->tools()->checkedAction());
        QVERIFY(!m_actions->leaveTool()->isEnabled());
    }

    void pageKeysAndNudges()
    {
        m_actions->lastPage()->trigger();
        QCOMPARE(m_editor->selectedIndex(), 2);
        m_actions->firstPage()->trigger();
        QCOMPARE(m_editor->selectedIndex(), 0);
        m_actions->nextPage()->trigger();
        QCOMPARE(m_editor->selectedIndex(), 1);

        // The arrows' nudges are off while there is nothing to nudge, so the
        // key goes to the focused control.
        const auto nudges = [this] {
            // Several actions share this object name, so they are gathered by name from the full
            // list.
            QList<QAction *> found;
            for (QAction *action : m_actions->all()) {
                if (action->objectName() == QStringLiteral("editAction_nudge"))
                    found.append(action);
            }
            return found;
        };
        // Without this check the loops below would pass on an empty list.
        QVERIFY(!nudges().isEmpty());
        for (QAction *nudge : nudges())
            QVERIFY(!nudge->isEnabled());
        // Adding a text leaves it selected, which gives the arrows something to move.
        m_editor->enterTextMode();
        m_editor->onAddText();
        for (QAction *nudge : nudges())
            QVERIFY(nudge->isEnabled());
    }

    // The zoom actions change the view, not the document.
    void zoomActsOnTheView()
    {
        // Each step is 0.1: two up from 1.0 give 1.2, one down gives 1.1.
        m_actions->zoomIn()->trigger();
        m_actions->zoomIn()->trigger();
        QVERIFY(qFuzzyCompare(m_view->zoom(), 1.2));
        m_actions->zoomOut()->trigger();
        QVERIFY(qFuzzyCompare(m_view->zoom(), 1.1));
        m_actions->zoomReset()->trigger();
        QCOMPARE(m_view->zoom(), 1.0);
        QVERIFY(!m_editor->canUndo());
    }

    void busyOrClosedGreysTheCommands()
    {
        // A closed controller keeps its pages, so the actions must go grey because of the closing
        // and not for want of a document. refresh() is called directly, so the check does not wait
        // for a signal.
        m_editor->close();
        m_actions->refresh();
        for (QAction *action : {m_actions->undo(), m_actions->save(), m_actions->print(), m_actions->turnRight(),
                                m_actions->deletePage(), m_actions->nextPage()})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    }
};

// Actions and their shortcuts belong to Qt's GUI side, so this test needs a GUI application
// object.
QTEST_MAIN(TestPdfEditorActions)
#include "tst_pdf_editor_actions.moc"
