// Frame, recolouring and rebirth costs of the balloon field, each beside the
// floor it is judged against: what filling, copying and blending the same
// pixels costs through Qt's fastest paths, or for the longest frame step the
// timer's frame period.

#include "QtBalloon.h"
#include "QtBalloons.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr QRgb tintColor = 0xFFC86432u;
// A sprite's height is base + qrand() % (2 * base), with base = canvas width / 20.
constexpr int sizeDivisor = 20;
// The window's backing store on the platforms the saver runs on.
constexpr QImage::Format windowFormat = QImage::Format_RGB32;
constexpr QImage::Format fastFormat = QImage::Format_ARGB32_Premultiplied;
// Long enough for every balloon to cross the screen and be reborn within frame steps.
constexpr int worstCaseFrames = 400;

// A balloon field whose frame step and canvas the benchmarks can reach.
class BenchField : public QtBalloons
{
public:
    BenchField() : QtBalloons(nullptr) {}

    using QtBalloons::animate;

    const QImage &frame() const { return *canvas; }

    // A hidden widget gets its resize event before it is first painted.
    void resizeTo(const QSize &size)
    {
        resize(size);
        QImage probe(1, 1, windowFormat);
        render(&probe);
    }

    // As the saver starts one: shown first, then sized, then given its balloons.
    void showAs(const QSize &size, const int &count)
    {
        show();
        resize(size);
        setBalloonCount(count);
    }

    // Steps until every balloon has been reborn once, so that heights, colours and
    // positions are spread as in a field that has been running for a while.
    void settle()
    {
        std::vector<bool> reborn(static_cast<size_t>(balloonCount()), false);
        size_t rebornCount = 0;
        RebirthCounter counter(*this);
        while (rebornCount < reborn.size()) {
            animate();
            counter.count([&](const size_t &i) {
                if (!reborn[i]) {
                    reborn[i] = true;
                    ++rebornCount;
                }
            });
        }
    }

    // A balloon that moved down since the last look has been reborn.
    class RebirthCounter
    {
    public:
        explicit RebirthCounter(const BenchField &field) : field(field), lastY(heights()) {}

        template<typename Reborn>
        int count(const Reborn &reborn)
        {
            const std::vector<int> y = heights();
            int rebirths = 0;
            for (size_t i = 0; i < y.size(); ++i) {
                if (y[i] > lastY[i]) {
                    reborn(i);
                    ++rebirths;
                }
            }
            lastY = y;
            return rebirths;
        }

    private:
        std::vector<int> heights() const
        {
            std::vector<int> y;
            for (int i = 0; i < field.balloonCount(); ++i)
                y.push_back(field.balloon(i)->position().y());
            return y;
        }

        const BenchField &field;
        std::vector<int> lastY;
    };
};

struct FrameCase
{
    QSize size;
    int balloons;
};

QString label(const FrameCase &frameCase)
{
    return QStringLiteral("%1x%2/%3")
        .arg(frameCase.size.width())
        .arg(frameCase.size.height())
        .arg(frameCase.balloons);
}

// Settling a 4K field takes a couple of hundred frames; each case settles once per run.
BenchField &settledField(const FrameCase &frameCase)
{
    static std::map<QString, std::unique_ptr<BenchField>> fields;
    std::unique_ptr<BenchField> &field = fields[label(frameCase)];
    if (!field) {
        field = std::make_unique<BenchField>();
        field->resizeTo(frameCase.size);
        field->setBalloonCount(frameCase.balloons);
        field->settle();
    }
    return *field;
}

void frameSizeCounters(benchmark::State &state, const QSize &size)
{
    state.counters["pixels"] = benchmark::Counter(double(size.width()) * size.height(),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// Fresh pixel memory costs a page fault per page at first touch, which a window's
// long-lived backing store does not pay every frame.
QImage touchedImage(const QSize &size, const QImage::Format &format)
{
    QImage image(size, format);
    image.fill(Qt::black);
    return image;
}

void benchFrame(benchmark::State &state, const FrameCase &frameCase)
{
    BenchField &field = settledField(frameCase);
    QImage window = touchedImage(frameCase.size, windowFormat);
    BenchField::RebirthCounter counter(field);
    int rebirths = 0;
    for (auto _ : state) {
        field.animate();
        field.render(&window);
        rebirths += counter.count([](const size_t &) {});
    }
    frameSizeCounters(state, frameCase.size);
    // Each rebirth recolours a sprite on a pool of its own inside the frame.
    state.counters["rebirths"] = benchmark::Counter(rebirths, benchmark::Counter::kAvgIterations);
}

using Clock = std::chrono::steady_clock;

struct StepTimes
{
    Clock::duration longest{};
    Clock::duration total{};
    int rebirths = 0;
};

// A fresh field through the frames, each step timed alone.
StepTimes timedSteps(const FrameCase &frameCase)
{
    BenchField field;
    field.showAs(frameCase.size, frameCase.balloons);
    BenchField::RebirthCounter counter(field);
    StepTimes times;
    for (int frame = 0; frame < worstCaseFrames; ++frame) {
        const Clock::time_point start = Clock::now();
        field.animate();
        const Clock::duration step = Clock::now() - start;
        times.longest = std::max(times.longest, step);
        times.total += step;
        times.rebirths += counter.count([](const size_t &) {});
    }
    return times;
}

// Rebirths recolour inside the frame step, so the slowest steps are those where
// balloons leave the top.
void benchFrameStepWorst(benchmark::State &state, const FrameCase &frameCase)
{
    using Milliseconds = std::chrono::duration<double, std::milli>;
    double meanMs = 0.0;
    int rebirths = 0;
    for (auto _ : state) {
        const StepTimes times = timedSteps(frameCase);
        state.SetIterationTime(std::chrono::duration<double>(times.longest).count());
        meanMs += Milliseconds(times.total).count() / worstCaseFrames;
        rebirths += times.rebirths;
    }
    if (rebirths == 0) {
        state.SkipWithError("no balloon was reborn within the frames");
        return;
    }
    state.counters["mean_ms"] = benchmark::Counter(meanMs, benchmark::Counter::kAvgIterations);
    state.counters["rebirths"] = benchmark::Counter(rebirths, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = worstCaseFrames;
    // The deadline each step has before the timer asks for the next frame.
    state.counters["frame_period_ms"] = BenchField::framePeriodMs;
}

void benchFloorFill(benchmark::State &state, const QSize &size)
{
    QImage canvas = touchedImage(size, fastFormat);
    for (auto _ : state) {
        canvas.fill(Qt::black);
        benchmark::ClobberMemory();
    }
    frameSizeCounters(state, size);
}

void benchFloorCopy(benchmark::State &state, const QSize &size)
{
    const QImage canvas = touchedImage(size, fastFormat);
    QImage window = touchedImage(size, windowFormat);
    for (auto _ : state) {
        std::memcpy(window.bits(), canvas.constBits(), static_cast<size_t>(canvas.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    frameSizeCounters(state, size);
}

// The field's own sprites at the field's own positions, one painter for the lot;
// the field moves on between iterations so that the set changes as in the frames.
void benchFloorBlend(benchmark::State &state, const FrameCase &frameCase)
{
    BenchField &field = settledField(frameCase);
    QImage canvas = touchedImage(frameCase.size, fastFormat);
    for (auto _ : state) {
        state.PauseTiming();
        field.animate();
        std::vector<std::pair<QPointF, QImage>> sprites;
        for (int i = 0; i < field.balloonCount(); ++i) {
            const QtBalloon &balloon = *field.balloon(i);
            const QImage &sprite = balloon.spriteImage();
            const QPoint centre = balloon.position();
            sprites.emplace_back(QPointF(centre.x() - sprite.width() / 2,
                                         centre.y() - sprite.height() / 2),
                                 QImage(sprite.constBits(), sprite.width(), sprite.height(),
                                        sprite.bytesPerLine(), fastFormat));
        }
        state.ResumeTiming();
        QPainter painter(&canvas);
        painter.setOpacity(QtBalloon::opacity);
        for (const auto &[topLeft, sprite] : sprites)
            painter.drawImage(topLeft, sprite);
    }
    frameSizeCounters(state, frameCase.size);
}

// A balloon whose sprite is `height` pixels high: the seed is picked so that the
// first draw of its rebirth gives exactly that height.
struct SizedBalloon
{
    explicit SizedBalloon(const int &height)
        : canvas(sizeDivisor * height, 1, QImage::Format_ARGB32),
          picture(QStringLiteral(":/Images/Aerolume.png")),
          balloon(&canvas, &picture)
    {
        uint seed = 0;
        for (;; ++seed) {
            qsrand(seed);
            if (qrand() % (2 * height) == 0)
                break;
        }
        qsrand(seed);
        balloon.reset();
    }

    QImage canvas;
    QImage picture;
    QtBalloon balloon;
};

void benchTint(benchmark::State &state, const int &height, const int &bands)
{
    SizedBalloon sized(height);
    const QImage &sprite = sized.balloon.spriteImage();
    if (sprite.height() != height) {
        state.SkipWithError("the sprite did not get the requested height");
        return;
    }
    for (auto _ : state)
        sized.balloon.recolour(tintColor, bands);
    state.SetItemsProcessed(state.iterations() * sprite.width() * sprite.height());
    state.counters["bands"] = bands;
}

void benchSetBalloonCount(benchmark::State &state, const QSize &size, const int &count)
{
    BenchField field;
    field.resizeTo(size);
    for (auto _ : state)
        field.setBalloonCount(count);
}

QString sizeLabel(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

template<typename Function, typename... Arguments>
benchmark::internal::Benchmark *registered(const QString &name, Function function,
                                           const Arguments &...arguments)
{
    return benchmark::RegisterBenchmark(name.toStdString().c_str(), function, arguments...)
        ->Unit(benchmark::kMillisecond);
}

template<typename Function, typename... Arguments>
void add(const QString &name, Function function, const Arguments &...arguments)
{
    registered(name, function, arguments...)->UseRealTime();
}

void registerBenchmarks()
{
    const int threads = QThread::idealThreadCount();
    for (const int height : {20, 96, 287, 575}) {
        add(QStringLiteral("tint/%1/pool").arg(height), benchTint, height, threads);
        add(QStringLiteral("tint/%1/one_band").arg(height), benchTint, height, 1);
    }

    const QSize fullHd(1920, 1080);
    const QSize ultraHd(3840, 2160);
    // The settings dialog's live preview.
    const QSize preview(360, 220);
    // The host's preview window that /p embeds into.
    const QSize hostPreview(152, 112);
    for (const FrameCase &frameCase : {FrameCase{fullHd, 25}, FrameCase{fullHd, 100},
                                       FrameCase{ultraHd, 25}, FrameCase{ultraHd, 100}}) {
        add(QStringLiteral("frame/") + label(frameCase), benchFrame, frameCase);
        add(QStringLiteral("floor_blend/") + label(frameCase), benchFloorBlend, frameCase);
    }
    const int defaultCount = QtBalloons::defaultBalloonCount;
    for (const FrameCase &frameCase :
         {FrameCase{fullHd, defaultCount}, FrameCase{fullHd, 100}, FrameCase{ultraHd, defaultCount},
          FrameCase{hostPreview, 100}}) {
        // One run is a fixed number of frames, timed one by one.
        registered(QStringLiteral("frame_step/") + label(frameCase), benchFrameStepWorst, frameCase)
            ->UseManualTime()
            ->Iterations(1);
    }
    for (const QSize &size : {fullHd, ultraHd}) {
        add(QStringLiteral("floor_fill/") + sizeLabel(size), benchFloorFill, size);
        add(QStringLiteral("floor_copy/") + sizeLabel(size), benchFloorCopy, size);
    }
    for (const QSize &size : {fullHd, preview})
        add(QStringLiteral("set_balloon_count/") + sizeLabel(size) + QStringLiteral("/100"),
            benchSetBalloonCount, size, 100);
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing is shown; without a display the widgets still paint off-screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
