#ifndef KESTRANE_MAINWINDOW_PLOTREPLOTS_H
#define KESTRANE_MAINWINDOW_PLOTREPLOTS_H

class QCustomPlot;

// The replots of the trace plot. Every change of the display asks here for a full replot with
// the refresh hint. While a trace is being shown the asks are held and end in one replot: each
// step (curve, markers, cursors) would otherwise redraw a plot of up to 262144 points.
class PlotReplots {
public:
    explicit PlotReplots(QCustomPlot* plot) : m_plot(plot) {}
    PlotReplots(const PlotReplots&) = delete;
    PlotReplots& operator=(const PlotReplots&) = delete;

    // Replots now, or once when the outermost hold ends.
    void replot();

    // Holds the replots while it lives; holds nest.
    class Hold {
    public:
        explicit Hold(PlotReplots& replots);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PlotReplots& m_replots;
    };

private:
    QCustomPlot* const m_plot;
    int m_holds = 0;
    bool m_asked = false;
};

#endif
