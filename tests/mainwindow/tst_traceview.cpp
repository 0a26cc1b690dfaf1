/*
 * Drives the trace display through its calls, its legend widgets and synthetic mouse events, then
 * checks the plot, cursors, lines and result table. Display builds the form, the record and the
 * view; showTrace fills the record, adds the test line, passes on the curve, places the cursors
 * and redraws. That order matters: curve and cursors need the line's graph, and handles can be
 * grabbed only where a drawing has put them. The view works on the same record that the tests
 * edit, so events added later are seen by the next table click.
 */
#include "mainwindow/customeventmarker.h"
#include "mainwindow/customtracer.h"
#include "mainwindow/mylabel.h"
#include "mainwindow/traceview.h"
#include "sor/tracestore.h"
#include "tests/mainwindow/form/formfixture.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The form on a shown host, the window's trace record and the trace display built on both.
struct Display {
    Display() {
        form.ui.widget_debug->hide(); // as the window keeps it
        // A fixed size leaves room for the pixel positions used by the mouse tests, such as
        // heights of 300 to 500.
        form.host->resize(1400, 900);
        form.host->show();
        view = std::make_unique<TraceView>(TraceViewWidgets::fromForm(form.ui), store.trace());
        QVERIFY(QTest::qWaitForWindowExposed(form.host.get()));
    }
    TraceResult* trace() { return store.trace(); }
    QCustomPlot* plot() { return view->plot(); }
    CustomTracer* cursorA() { return view->cursors().cursorA(); }
    CustomTracer* cursorB() { return view->cursors().cursorB(); }

    // A straight falling trace: sample i at −i/10 dB.
    void loadTrace(quint32 count, float resolution) {
        // The count is stored as given, but filling stops at the array's end. With a spacing of
        // 0.5, key k is sample 2k and its level is -k/5: at 250 m that is sample 500 and -50 dB.
        // Many expected values below follow from this.
        trace()->PointCount = count;
        trace()->Resolution = resolution;
        for (quint32 i = 0; i < count && i < quint32(TraceArrayLength); ++i)
            trace()->Samples[i] = -qint32(i) * 100;
    }
    void addEvents(const QVector<qint32>& positions) {
        // Positions are sample indices, not metres: position 100 at a spacing of 0.5 lies at 50 m.
        // Entries are overwritten from the first one on, and the list must fit the event table.
        trace()->ModuleEventCount = quint8(positions.size());
        for (int i = 0; i < positions.size(); ++i)
            trace()->ModuleEvents[i].Position = positions[i];
    }
    // What the window does with a finished trace, reduced to this display's part.
    void showTrace(quint32 count, float resolution) {
        loadTrace(count, resolution);
        // This creates the graph. Without it the curve and cursor calls that follow would have no
        // effect.
        view->addTestLine(param::MeasureSettingTyp{});
        view->setCurveData(traceCurve(trace()));
        // The axis covers the whole trace, 0 to 1000 for 2000 points at 0.5, which keeps both
        // cursors on screen for the mouse.
        plot()->xAxis->setRange(0, count * resolution);
        view->placeCursors(0);
        plot()->replot(); // draws the shown cursors, so their handles are where the user sees them
    }
    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton) {
        // A move event names no button as its cause; the held ones are passed in buttons.
        // sendEvent delivers at once and does no hit testing, so positions outside the plot reach
        // it too and the result can be checked on the next line.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, plot()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(plot(), &event);
    }
    QString resultCell(int row) const {
        // A cell that was never filled has no item and reads as an empty string, which tests use
        // to see that nothing was calculated.
        const QTableWidgetItem* item = form.ui.tableWidget_MeaResult->item(row, 0);
        return item ? item->text() : QString();
    }

    // The form and the store are declared before the view because the view uses both. Members are
    // destroyed in reverse order, so the view goes first.
    BuiltForm form;
    TraceStore store;
    std::unique_ptr<TraceView> view;
};

// A cursor label holds the distance on its first line and the level on its second.
QString firstLine(const QCPItemText* label) { return label->text().section('\n', 0, 0); }

} // namespace

// Each test builds its own Display, so no line, cursor or event carries over from one test to the
// next.
class TraceViewTest : public QObject {
    Q_OBJECT
private slots:
    void plotFillsItsHostAndZoomsLevels();
    void secondTestLineChangesNothing();
    void swatchColoursStayBright();
    void selectTestLineBounds_data();
    void selectTestLineBounds();
    void selectingLinePlacesCursorsThenTables();
    void checkBoxShowsAndHidesGraph();
    void swatchClickSelectsLine();
    void delKeepsWindowLine();
    void delRemovesKeptLine();
    void lineOperationsWithoutLineDoNothing();
    void traceCurveReachesGraphAndLine();
    void settingsThenRangeOverrideSpans();
    void keptLineKeepsItsCurveAndSettings();
    void eventMarkersPlacedAndNumbered_data();
    void eventMarkersPlacedAndNumbered();
    void clearEventMarkersLeavesNoLabel();
    void cursorsAtQuarterAndHalf();
    void cursorsIgnoreMissingGraph();
    void cursorsStayOnCurveForHostileLength();
    void eventClickReadoutUnits_data();
    void eventClickReadoutUnits();
    void eventClickMovesOnlyActiveCursor();
    void eventClickBeyondEventsIgnored_data();
    void eventClickBeyondEventsIgnored();
    void pressInsideBothHandlesDragsB();
    void pressOutsideHandlesStartsNoDrag();
    void dragClampsHandleHeight_data();
    void dragClampsHandleHeight();
    void dragPastCurveEndHoldsLastPoint();
    void releaseEndsDragAndRestoresRangeDrag();
    void cursorDragDoesNotZoom();
    void rectangleAwayFromHandlesStillZooms();
    void doubleClickResetsToSelectedLine();
    void cursorWithOtherIdDrawsNoHandle();
    void handleTopRatioBeforeFirstDrawing();
};

void TraceViewTest::plotFillsItsHostAndZoomsLevels() {
    Display d;
    QCOMPARE(d.plot()->parentWidget(), d.form.ui.widget_otdr);
    QCOMPARE(d.plot()->size(), d.form.ui.widget_otdr->size());
    // Wheel zooming is limited to the level axis; the distance axis is zoomed with the selection
    // rectangle.
    QCOMPARE(d.plot()->axisRect()->rangeZoom(), Qt::Vertical);
    QVERIFY(d.plot()->interactions().testFlag(QCP::iRangeZoom));
    QVERIFY(d.plot()->interactions().testFlag(QCP::iRangeDrag));
    QCOMPARE(d.plot()->selectionRectMode(), QCP::srmZoom);
    // Cursors and labels exist from the start, hidden.
    QCOMPARE(d.plot()->itemCount(), 4);
    QVERIFY(!d.cursorA()->visible());
    QVERIFY(!d.view->cursors().cursorBLabel()->visible());
}

void TraceViewTest::secondTestLineChangesNothing() {
    Display d;
    param::MeasureSettingTyp settings;
    settings.disRange = 25000;
    d.view->addTestLine(settings);
    QCOMPARE(d.view->testLines().size(), 1);
    const TestLine* line = d.view->testLines().first();
    QCOMPARE(line->graph, d.plot()->graph(0));
    // The distance span is taken from disRange, while the level span starts at 50.
    QCOMPARE(line->xRange, 25000u);
    QCOMPARE(line->yRange, 50u);
    QCOMPARE(line->graph->pen().color(), QColor(255, 255, 108));
    QCOMPARE(d.form.ui.verticalLayout_Legend->itemAt(0)->layout(), line->row);
    QCOMPARE(line->swatch->size(), QSize(27, 4));
    QVERIFY(line->checkBox->isChecked());

    // The table cell and the axis range are marks: a second call that cleared the table or reset
    // the axis would remove them. The 99 below does the same for the line's span.
    d.form.ui.tableWidget_event->setRowCount(1);
    d.form.ui.tableWidget_event->setItem(0, 0, new QTableWidgetItem("kept"));
    d.plot()->xAxis->setRange(100, 200);
    settings.disRange = 99;
    d.view->addTestLine(settings);
    QCOMPARE(d.view->testLines().size(), 1);
    QCOMPARE(d.plot()->graphCount(), 1);
    QCOMPARE(d.view->lines().lineColors().size(), 1);
    QCOMPARE(d.view->testLines().first()->xRange, 25000u);
    QVERIFY(d.form.ui.tableWidget_event->item(0, 0));
    QCOMPARE(d.plot()->xAxis->range(), QCPRange(100, 200));
}

void TraceViewTest::swatchColoursStayBright() {
    Display d;
    // The colours are random, so the limits are tried on many draws instead of one.
    for (int i = 0; i < 300; ++i) {
        const QColor c = d.view->lines().randomLineColor();
        for (int component : {c.red(), c.green(), c.blue()}) {
            QVERIFY(component >= 20);
            QVERIFY(component <= 254);
        }
        // At least one component must be strong. A grey of (60, 60, 60) would pass the limits
        // above but fail here as too dark.
        QVERIFY(c.red() >= 125 || c.green() >= 125 || c.blue() >= 125);
        // Each draw adds an entry to the list, so the last one belongs to the colour just
        // returned.
        const LineColor& entry = d.view->lines().lineColors().last();
        QCOMPARE(entry.color, c);
        QCOMPARE(entry.style, QStringLiteral("background-color:rgb(%1,%2,%3);")
                                  .arg(c.red())
                                  .arg(c.green())
                                  .arg(c.blue()));
    }
}

void TraceViewTest::selectTestLineBounds_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("theOneLine") << 0 << true;
    QTest::newRow("justBeyond") << 1 << false;
    // 255 is the largest index that the quint8 parameter can carry.
    QTest::newRow("farBeyond") << 255 << false;
}

void TraceViewTest::selectTestLineBounds() {
    QFETCH(int, index);
    QFETCH(bool, accepted);
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    QSignalSpy selected(d.view.get(), &TraceView::testLineSelected);
    // A refused index must leave no trace: the line stays unselected, its swatch stays 4 pixels
    // high and no signal is sent.
    QCOMPARE(d.view->selectTestLine(quint8(index)), accepted);
    const TestLine* line = d.view->testLines().first();
    QCOMPARE(line->selected, accepted);
    QCOMPARE(line->swatch->size(), QSize(27, accepted ? 10 : 4));
    QCOMPARE(selected.count(), accepted ? 1 : 0);
}

void TraceViewTest::selectingLinePlacesCursorsThenTables() {
    Display d;
    d.showTrace(2000, 0.5f);
    // showTrace has already shown the cursors. They are hidden here so that only the selection can
    // bring them back.
    d.view->setCursorsVisible(false);
    bool cursorsPlacedFirst = false;
    // The lambda runs while the signal is being sent and notes whether the cursors were visible by
    // then. A check after selectTestLine returned could not tell the order.
    connect(d.view.get(), &TraceView::testLineSelected, this,
            [&] { cursorsPlacedFirst = d.cursorA()->visible(); });
    QVERIFY(d.view->selectTestLine(0));
    QVERIFY(cursorsPlacedFirst);
    QCOMPARE(d.cursorA()->graphKey(), 250.0);
}

void TraceViewTest::checkBoxShowsAndHidesGraph() {
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    QCheckBox* box = d.view->testLines().first()->checkBox;
    // Toggling the box must reach the graph's visibility directly; the test makes no other call in
    // between.
    box->setChecked(false);
    QVERIFY(!d.plot()->graph(0)->visible());
    box->setChecked(true);
    QVERIFY(d.plot()->graph(0)->visible());
}

void TraceViewTest::swatchClickSelectsLine() {
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    QSignalSpy selected(d.view.get(), &TraceView::testLineSelected);
    MyLabel* swatch = d.view->testLines().first()->swatch;
    // A click must have the same effect as selectTestLine(0): the flag, the taller swatch and a
    // single signal.
    QTest::mouseClick(swatch, Qt::LeftButton);
    QVERIFY(d.view->testLines().first()->selected);
    QCOMPARE(swatch->size(), QSize(27, 10));
    QCOMPARE(selected.count(), 1);
}

void TraceViewTest::delKeepsWindowLine() {
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    // The line is not marked as kept, so its delete button leaves the line, its graph and its
    // legend row in place.
    QTest::mouseClick(d.view->testLines().first()->delButton, Qt::LeftButton);
    QCOMPARE(d.view->testLines().size(), 1);
    QCOMPARE(d.plot()->graphCount(), 1);
    QCOMPARE(d.form.ui.verticalLayout_Legend->itemAt(0)->layout(),
             d.view->testLines().first()->row);
    QCOMPARE(d.plot()->graph(0), d.view->testLines().first()->graph);
}

void TraceViewTest::delRemovesKeptLine() {
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    TestLine* line = d.view->testLines().first();
    // Only this flag differs from the test above, and it makes the line removable.
    line->kept = true;
    // QPointer turns null when its object is destroyed. The widgets are taken from the line
    // beforehand because the line must not be used once it has been removed.
    QPointer<QPushButton> button = line->delButton;
    QPointer<QCheckBox> box = line->checkBox;
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(d.view->testLines().isEmpty());
    QCOMPARE(d.plot()->graphCount(), 0);
    QVERIFY(box.isNull());
    // A button should not be destroyed inside its own clicked signal, so its deletion may be
    // waiting in the event queue. No event loop is running here, so the queued deletion is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(button.isNull());
    // Only the legend's trailing spacer is left.
    QCOMPARE(d.form.ui.verticalLayout_Legend->count(), 1);
}

void TraceViewTest::lineOperationsWithoutLineDoNothing() {
    Display d;
    // The record holds a valid trace, so the missing line is the one reason for these calls to do
    // nothing.
    d.loadTrace(100, 1);
    d.view->setCurveData(traceCurve(d.trace()));
    d.view->setLineRange(1, 2);
    d.view->setLineSettings(param::MeasureSettingTyp{});
    d.view->setLineCurve(traceCurve(d.trace()));
    d.view->placeCursors(0);
    QCOMPARE(d.plot()->graphCount(), 0);
    QVERIFY(!d.cursorA()->visible());
}

void TraceViewTest::traceCurveReachesGraphAndLine() {
    Display d;
    d.showTrace(2000, 0.5f);
    const QSharedPointer<QCPGraphDataContainer> data = d.plot()->graph(0)->data();
    QCOMPARE(data->size(), 2000);
    QCOMPARE(data->at(0)->key, 0.0);
    QCOMPARE(data->at(0)->value, 0.0);
    QCOMPARE(float(data->at(1)->value), -0.1f); // single precision, as the record holds it
    // The last of 2000 points is index 1999, and 1999 * 0.5 = 999.5.
    QCOMPARE(data->at(1999)->key, 999.5);
    const TestLine* line = d.view->testLines().first();
    // The line holds the curve as well as the graph, so both are checked.
    QCOMPARE(line->curve.x.size(), 2000);
    QCOMPARE(float(line->curve.y.at(1999)), -199.9f);
}

void TraceViewTest::settingsThenRangeOverrideSpans() {
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    param::MeasureSettingTyp settings;
    settings.disRange = 5000;
    settings.pulseWidth = 100;
    d.view->setLineSettings(settings);
    const TestLine* line = d.view->testLines().first();
    QCOMPARE(line->xRange, 5000u);
    QCOMPARE(line->settings.pulseWidth, 100u);
    // The order matters: setLineSettings takes xRange from disRange, so calling it after this
    // would replace the 7000 again.
    d.view->setLineRange(7000, 60);
    QCOMPARE(line->xRange, 7000u);
    QCOMPARE(line->yRange, 60u);
}

void TraceViewTest::keptLineKeepsItsCurveAndSettings() {
    Display d;
    d.view->addTestLine(param::MeasureSettingTyp{});
    TestLine* line = d.view->testLines().first();
    // A kept line is closed to updates: the settings and the curve sent below must pass it by,
    // leaving the span of 0 and the empty curve it began with.
    line->kept = true;
    param::MeasureSettingTyp settings;
    settings.disRange = 5000;
    d.view->setLineSettings(settings);
    d.view->setLineCurve(CurveData{{1, 2}, {3, 4}});
    QCOMPARE(line->xRange, 0u);
    QVERIFY(line->curve.x.isEmpty());
}

void TraceViewTest::eventMarkersPlacedAndNumbered_data() {
    QTest::addColumn<QVector<qint32>>("positions");
    QTest::addColumn<int>("claimedCount");
    QTest::addColumn<QVector<double>>("keys");

    // A first event at sample 0 is drawn at sample 1, so its key is 0.5. The others are position
    // times spacing: 1500 * 0.5 = 750.
    QTest::newRow("firstEventAtZeroMovesOneSample")
        << QVector<qint32>{0, 100, 1500} << 3 << QVector<double>{0.5, 50, 750};
    QTest::newRow("firstEventAwayFromZeroStays")
        << QVector<qint32>{10, 20} << 2 << QVector<double>{5, 10};
    // The shift applies to the first event only; a later one at sample 0 keeps key 0.
    QTest::newRow("laterEventAtZeroStaysAtZero")
        << QVector<qint32>{10, 0} << 2 << QVector<double>{5, 0};
    QTest::newRow("noEventsNoMarkers") << QVector<qint32>{} << 0 << QVector<double>{};
    // The record claims 255 events but its table has ModuleEventCapacity entries, so the markers
    // must stop there. Position 40 gives key 20 for each.
    QVector<qint32> full(ModuleEventCapacity, 40);
    QTest::newRow("countBeyondTableStopsAtTable")
        << full << 255 << QVector<double>(ModuleEventCapacity, 20);
}

void TraceViewTest::eventMarkersPlacedAndNumbered() {
    QFETCH(QVector<qint32>, positions);
    QFETCH(int, claimedCount);
    QFETCH(QVector<double>, keys);
    Display d;
    d.showTrace(2000, 0.5f);
    d.addEvents({10, 20, 30, 40});
    d.view->addEventMarkers(d.trace()); // an earlier trace's set, replaced below
    d.addEvents(positions);
    // Set after addEvents, which would overwrite the claimed count with the real one.
    d.trace()->ModuleEventCount = quint8(claimedCount);
    d.view->addEventMarkers(d.trace());

    const QList<customEventMarker*>& markers = d.view->eventMarkers();
    QCOMPARE(markers.size(), keys.size());
    // Four items are the two cursors with their labels. Each event adds a marker and its number,
    // so 3 events make 10 items.
    QCOMPARE(d.plot()->itemCount(), 4 + 2 * keys.size());
    for (int i = 0; i < markers.size(); ++i) {
        const customEventMarker* marker = markers[i];
        QCOMPARE(marker->graphKey(), keys[i]);
        QCOMPARE(marker->label->text(), QString::number(i + 1));
        // The number's top-left corner sits on the curve point.
        QCOMPARE(marker->label->positionAlignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(marker->label->position->coords(), marker->position->coords());
        // The level follows from the falling trace: key 50 gives -10 dB. Both sides are compared
        // as float because the record's levels have single precision.
        QCOMPARE(float(marker->position->value()), float(-keys[i] / 5));
    }
}

void TraceViewTest::clearEventMarkersLeavesNoLabel() {
    Display d;
    d.showTrace(200, 1);
    // Clearing without any markers is allowed and must not touch the cursors or their labels.
    d.view->clearEventMarkers();
    QCOMPARE(d.plot()->itemCount(), 4);
    d.addEvents({10, 20});
    d.view->addEventMarkers(d.trace());
    d.view->clearEventMarkers();
    QVERIFY(d.view->eventMarkers().isEmpty());
    QCOMPARE(d.plot()->itemCount(), 4);
}

void TraceViewTest::cursorsAtQuarterAndHalf() {
    Display d;
    d.showTrace(2000, 0.5f);
    CustomTracer* a = d.cursorA();
    CustomTracer* b = d.cursorB();
    // The trace length is 2000 * 0.5 = 1000, so a quarter is 250 and a half is 500.
    QCOMPARE(a->position->key(), 250.0);
    QCOMPARE(b->position->key(), 500.0);
    QCOMPARE(a->position->value(), -50.0);
    QCOMPARE(a->handleY, 240);
    QCOMPARE(b->handleY, 240);
    QVERIFY(a->active);
    QVERIFY(!b->active);
    QVERIFY(a->visible() && b->visible());
    QCPItemText* labelA = d.view->cursors().cursorALabel();
    QCPItemText* labelB = d.view->cursors().cursorBLabel();
    QVERIFY(labelA->visible() && labelB->visible());
    QCOMPARE(firstLine(labelA), QStringLiteral("x = 250m"));
    QCOMPARE(firstLine(labelB), QStringLiteral("x = 500m"));
    // 30 pixels right of the cursor at the current zoom.
    const double mpp = d.plot()->xAxis->range().size() / d.plot()->axisRect()->width();
    // mpp is the distance covered by one pixel. If the axis rect were 1250 pixels wide, 1000 m
    // would give 0.8 per pixel and put the label at 250 + 24 = 274.
    QVERIFY(qAbs(labelA->position->key() - (250 + 30 * mpp)) < 1e-3);
    // The handles were drawn where the user grabs them.
    QCOMPARE(a->handleRect(0).top(), 220);
    // The handle is 40 pixels wide, and its top of 220 is 20 above handleY, so 240 marks its
    // middle.
    QCOMPARE(a->handleRect(0).width(), 40);
}

void TraceViewTest::cursorsIgnoreMissingGraph() {
    Display d;
    d.loadTrace(2000, 0.5f);
    d.view->addTestLine(param::MeasureSettingTyp{});
    // The argument is a graph index. Only graph 0 exists, so the cursors stay hidden and are
    // attached to no graph.
    d.view->placeCursors(1);
    QVERIFY(!d.cursorA()->visible());
    QCOMPARE(d.cursorA()->graph(), nullptr);
}

// A record with an absurd length puts the cursors at the curve's end, nowhere else.
void TraceViewTest::cursorsStayOnCurveForHostileLength() {
    Display d;
    d.showTrace(200, 1);
    // Only the record changes; the graph keeps its 200 points. A quarter of the claimed length is
    // about 1e39, more than a float can hold, yet both cursors must land on the last point, key
    // 199.
    d.trace()->PointCount = 0xFFFFFFFFu;
    d.trace()->Resolution = 1e30f;
    d.view->placeCursors(0);
    // A tracer brings its position up to date when it is drawn.
    d.plot()->replot();
    QCOMPARE(d.cursorA()->position->key(), 199.0);
    QCOMPARE(d.cursorB()->position->key(), 199.0);
}

void TraceViewTest::eventClickReadoutUnits_data() {
    QTest::addColumn<qint32>("position");
    QTest::addColumn<QString>("readout");
    QTest::newRow("exactly1000mInMetres") << 2000 << "x = 1000m";
    // Sample 2001 lies at 2001 * 0.5 = 1000.5 m, the first position past the metre limit at this
    // spacing.
    QTest::newRow("halfMetreFurtherInKm") << 2001 << "x = 1.0005km";
}

void TraceViewTest::eventClickReadoutUnits() {
    QFETCH(qint32, position);
    QFETCH(QString, readout);
    Display d;
    // 4000 points reach almost 2000 m, so both tested events lie on the curve.
    d.showTrace(4000, 0.5f);
    d.addEvents({position});
    d.view->on_tableWidget_event_cellClicked(0, 2);
    QCOMPARE(firstLine(d.view->cursors().cursorALabel()), readout);
}

void TraceViewTest::eventClickMovesOnlyActiveCursor() {
    Display d;
    d.showTrace(2000, 0.5f);
    d.addEvents({100, 1800});
    // Row 1 is the event at sample 1800, key 900. Cursor A is the active one after placement, so
    // it moves and B stays.
    d.view->on_tableWidget_event_cellClicked(1, 0);
    QCOMPARE(d.cursorA()->position->key(), 900.0);
    QCOMPARE(d.cursorB()->position->key(), 500.0);
    // A at 900 m has -180 dB and B at 500 m has -100 dB: 400 m apart, 80 dB, and 80 / 0.4 km = 200
    // dB/km.
    QCOMPARE(d.resultCell(4), QStringLiteral("400.000m"));
    QCOMPARE(d.resultCell(5), QStringLiteral("80.000dB"));
    QCOMPARE(d.resultCell(6), QStringLiteral("200.000dB/km"));
    QCOMPARE(d.form.ui.tableWidget_MeaResult->item(4, 0)->textAlignment(), int(Qt::AlignCenter));

    // Pressing and releasing without a move in between makes B the active cursor but leaves it
    // where it is.
    d.sendMouse(QEvent::MouseButtonPress, d.cursorB()->handleRect(1).center());
    d.sendMouse(QEvent::MouseButtonRelease, d.cursorB()->handleRect(1).center());
    QVERIFY(d.cursorB()->active);
    d.view->on_tableWidget_event_cellClicked(0, 0);
    QCOMPARE(d.cursorB()->position->key(), 50.0);
    QCOMPARE(d.cursorA()->position->key(), 900.0);
    // B is now at 50 and A still at 900, so the distance is recalculated as 850.
    QCOMPARE(d.resultCell(4), QStringLiteral("850.000m"));
}

void TraceViewTest::eventClickBeyondEventsIgnored_data() {
    QTest::addColumn<int>("claimedCount");
    QTest::addColumn<int>("row");
    QTest::newRow("negativeRow") << 2 << -1;
    QTest::newRow("rowAtCount") << 2 << 2;
    QTest::newRow("staleRowAfterShorterTrace") << 2 << 30;
    // This row is below the claimed count but one past the table's last entry, so checking the row
    // against the count alone would not be enough.
    QTest::newRow("countBeyondTable") << 255 << ModuleEventCapacity;
    QTest::newRow("countBeyondTableFar") << 255 << 254;
}

void TraceViewTest::eventClickBeyondEventsIgnored() {
    QFETCH(int, claimedCount);
    QFETCH(int, row);
    Display d;
    d.showTrace(2000, 0.5f);
    d.addEvents({100, 1800});
    // The count is raised after the two real events are stored, so the record claims more than it
    // was given.
    d.trace()->ModuleEventCount = quint8(claimedCount);
    d.view->on_tableWidget_event_cellClicked(row, 0);
    QCOMPARE(d.cursorA()->graphKey(), 250.0);
    QCOMPARE(d.cursorB()->graphKey(), 500.0);
    // An ignored click must not fill the result table either. The cells are still empty because
    // placing the cursors does not write them.
    QVERIFY(d.resultCell(4).isEmpty());
}

void TraceViewTest::pressInsideBothHandlesDragsB() {
    Display d;
    d.showTrace(2000, 0.5f);
    d.plot()->xAxis->setRange(0, 100000); // A and B a fraction of a pixel apart
    // The handle rectangles belong to the last drawing, so they must be drawn again after the axis
    // changes.
    d.plot()->replot();
    QVERIFY(d.cursorA()->handleRect(0).intersects(d.cursorB()->handleRect(1)));
    // The middle of A's handle also lies within B's. B takes the press and becomes active,
    // although A was active before.
    d.sendMouse(QEvent::MouseButtonPress, d.cursorA()->handleRect(0).center());
    QVERIFY(d.view->cursors().draggingB());
    QVERIFY(!d.view->cursors().draggingA());
    QVERIFY(d.cursorB()->active);
    QVERIFY(!d.cursorA()->active);
}

void TraceViewTest::pressOutsideHandlesStartsNoDrag() {
    Display d;
    d.showTrace(2000, 0.5f);
    const QRect a = d.cursorA()->handleRect(0);
    // bottomRight() of a QRect is the last pixel inside it, so one further in both directions is
    // the nearest point diagonally outside.
    d.sendMouse(QEvent::MouseButtonPress, a.bottomRight() + QPoint(1, 1));
    QVERIFY(!d.view->cursors().draggingA());
    QVERIFY(!d.view->cursors().draggingB());
    QVERIFY(d.cursorA()->active);
    // This ends the first press, so that the next one starts a new action.
    d.sendMouse(QEvent::MouseButtonRelease, a.bottomRight() + QPoint(1, 1));
    // Both edges of the handle belong to it.
    d.sendMouse(QEvent::MouseButtonPress, a.bottomRight());
    QVERIFY(d.view->cursors().draggingA());
}

void TraceViewTest::dragClampsHandleHeight_data() {
    QTest::addColumn<int>("mouseY");
    QTest::addColumn<QString>("expected"); // "top", "bottom" or "mouse"
    QTest::newRow("aboveThePlot") << -50 << "top";
    QTest::newRow("belowTheAxisRect") << 5000 << "bottom";
    QTest::newRow("inside") << 300 << "mouse";
}

void TraceViewTest::dragClampsHandleHeight() {
    QFETCH(int, mouseY);
    QFETCH(QString, expected);
    Display d;
    d.showTrace(2000, 0.5f);
    const QPoint grip = d.cursorA()->handleRect(0).center();
    d.sendMouse(QEvent::MouseButtonPress, grip);
    // The x position stays at the grip, so that only the handle's height is being tried.
    d.sendMouse(QEvent::MouseMove, QPoint(grip.x(), mouseY), Qt::LeftButton);
    const int height = d.plot()->axisRect()->height();
    // The height is held between 0 and the axis rect's height: -50 becomes 0, 5000 becomes the
    // full height and 300 stays as it is.
    const int handleY = expected == "top" ? 0 : expected == "bottom" ? height : mouseY;
    QCOMPARE(d.cursorA()->handleY, handleY);
    // Range dragging is off while a handle is held; otherwise the plot would pan under the cursor.
    QVERIFY(!d.plot()->interactions().testFlag(QCP::iRangeDrag));
    // The label reads the dragged cursor and stays inside the axis rect.
    const double ratio = d.view->cursors().cursorALabel()->position->value();
    QVERIFY(ratio >= 0 && ratio <= 1);
    // Each drag step also updates the A/B results, so the distance cell is filled before the
    // button is released.
    QVERIFY(!d.resultCell(4).isEmpty());
}

void TraceViewTest::dragPastCurveEndHoldsLastPoint() {
    Display d;
    d.showTrace(200, 0.5f); // the curve ends at 99.5 m
    // The axis reaches beyond the curve, which leaves an empty stretch into which the cursor can
    // be dragged.
    d.plot()->xAxis->setRange(0, 300);
    d.plot()->replot();
    const QPoint grip = d.cursorA()->handleRect(0).center();
    d.sendMouse(QEvent::MouseButtonPress, grip);
    const int x = int(d.plot()->xAxis->coordToPixel(280));
    d.sendMouse(QEvent::MouseMove, QPoint(x, grip.y()), Qt::LeftButton);
    // The key follows the mouse to 280, within the rounding to whole pixels, while the position
    // stays on the last point: sample 199 at 99.5 m and -19.9 dB. The label reads the position,
    // not the key.
    QVERIFY(qAbs(d.cursorA()->graphKey() - 280) < 1);
    QCOMPARE(d.cursorA()->position->key(), 99.5);
    QCOMPARE(float(d.cursorA()->position->value()), -19.9f);
    QCOMPARE(firstLine(d.view->cursors().cursorALabel()), QStringLiteral("x = 99.5m"));
}

void TraceViewTest::releaseEndsDragAndRestoresRangeDrag() {
    Display d;
    d.showTrace(2000, 0.5f);
    const QPoint grip = d.cursorB()->handleRect(1).center();
    d.sendMouse(QEvent::MouseButtonPress, grip);
    d.sendMouse(QEvent::MouseMove, grip + QPoint(5, 5), Qt::LeftButton);
    // Release must clear both drag flags and turn range dragging back on, or the plot could no
    // longer be panned.
    d.sendMouse(QEvent::MouseButtonRelease, grip + QPoint(5, 5));
    QVERIFY(!d.view->cursors().draggingA());
    QVERIFY(!d.view->cursors().draggingB());
    QVERIFY(d.plot()->interactions().testFlag(QCP::iRangeDrag));
}

void TraceViewTest::cursorDragDoesNotZoom() {
    Display d;
    d.showTrace(2000, 0.5f);
    const QCPRange x = d.plot()->xAxis->range();
    const QCPRange y = d.plot()->yAxis->range();
    const QPoint grip = d.cursorB()->handleRect(1).center();
    // Rectangle zoom is active on this plot, so the same press and move beside a handle would
    // zoom. Grabbing a handle must prevent that.
    d.sendMouse(QEvent::MouseButtonPress, grip);
    d.sendMouse(QEvent::MouseMove, grip + QPoint(60, 40), Qt::LeftButton);
    d.sendMouse(QEvent::MouseButtonRelease, grip + QPoint(60, 40));
    QCOMPARE(d.plot()->xAxis->range(), x);
    QCOMPARE(d.plot()->yAxis->range(), y);
}

void TraceViewTest::rectangleAwayFromHandlesStillZooms() {
    Display d;
    d.showTrace(2000, 0.5f);
    // 600 and 800 lie to the right of both cursors, at 250 and 500, so the press hits no handle.
    const QPoint from(int(d.plot()->xAxis->coordToPixel(600)), 400);
    const QPoint to(int(d.plot()->xAxis->coordToPixel(800)), 500);
    d.sendMouse(QEvent::MouseButtonPress, from);
    d.sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
    d.sendMouse(QEvent::MouseButtonRelease, to);
    // The corners were cut to whole pixels, so the new range may differ slightly from 600 and 800.
    QVERIFY(qAbs(d.plot()->xAxis->range().lower - 600) < 2);
    QVERIFY(qAbs(d.plot()->xAxis->range().upper - 800) < 2);
}

void TraceViewTest::doubleClickResetsToSelectedLine() {
    Display d;
    d.showTrace(2000, 0.5f);
    d.view->setLineRange(3000, 60);
    d.plot()->xAxis->setRange(10, 20);
    d.plot()->yAxis->setRange(-5, 5);
    const QPoint middle = d.plot()->axisRect()->rect().center();
    QTest::mouseDClick(d.plot(), Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(d.plot()->xAxis->range(), QCPRange(10, 20)); // no line selected yet

    QVERIFY(d.view->selectTestLine(0));
    // The axis is moved away again so that the double click must be what brings it to 0 .. 3000.
    d.plot()->xAxis->setRange(10, 20);
    QTest::mouseDClick(d.plot(), Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(d.plot()->xAxis->range(), QCPRange(0, 3000));
    QCOMPARE(d.plot()->yAxis->range(), QCPRange(0, 60));
}

void TraceViewTest::cursorWithOtherIdDrawsNoHandle() {
    Display d;
    d.showTrace(2000, 0.5f);
    // The plot takes ownership of the tracer on construction.
    auto* tracer = new CustomTracer(d.plot());
    tracer->setStyle(QCPItemTracer::tsCircle);
    tracer->setGraph(d.plot()->graph(0));
    tracer->setGraphKey(100);
    tracer->cursorId = 2;
    // A mark that would be overwritten if drawing stored a handle for id 2. rectB starts out null
    // and must remain so.
    tracer->rectA = QRect(1, 2, 3, 4);
    d.plot()->replot();
    QCOMPARE(tracer->rectA, QRect(1, 2, 3, 4));
    QVERIFY(tracer->rectB.isNull());
    // An id without a handle of its own, such as 5, is answered with rectA.
    QCOMPARE(tracer->handleRect(5), tracer->rectA);
    // With id 1 the same tracer gets its 40 by 40 handle at the next drawing, so the id alone
    // decides.
    tracer->cursorId = 1;
    d.plot()->replot();
    QCOMPARE(tracer->handleRect(1).size(), QSize(40, 40));
    // removeItem also deletes the tracer, so it must not be used after this.
    QVERIFY(d.plot()->removeItem(tracer));
}

void TraceViewTest::handleTopRatioBeforeFirstDrawing() {
    Display d;
    // The cursors are still hidden, so this replot draws no handles for them.
    d.plot()->replot();
    const double height = d.plot()->axisRect()->height();
    // The height is the divisor below, so it must not be zero.
    QVERIFY(height > 0);
    // With no handle drawn yet, only a fixed offset of 13 pixels upwards is left, as a share of
    // the height: at 800 pixels it would be -0.01625.
    QCOMPARE(d.cursorA()->handleTopRatio(0), -13 / height);
    QCOMPARE(d.cursorB()->handleTopRatio(1), -13 / height);
}

QTEST_MAIN(TraceViewTest)
#include "tst_traceview.moc"
