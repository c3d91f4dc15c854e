// Micro-benchmarks: the rule operations with their frame points stubbed, and the drawing
// and a cursor key on the real main form, on Qt's offscreen platform.
//
// The device pixel ratio is the window's own, so the paint box and the bitmap agree as on
// a real screen: --glintorb_pixel_ratio=R (1 by default) starts Qt under QT_SCALE_FACTOR=R.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Application.h"
#include "BackEndInternals.h"
#include "GlintorbRules.h"
#include "GlintorbUnit.h"
#include "System.h"
#include "VirtualKeys.h"

namespace {

constexpr std::uint64_t Seed = 20240611;

// With --benchmark_repetitions, the fastest repetition beside mean and median: on a
// shared machine it is the one least disturbed by others.
double Fastest(const std::vector<double>& Values)
{
    return *std::min_element(Values.begin(), Values.end());
}

// The rules on their own: drawing and updating do nothing, the pause only counts passes.
class TBenchRules : public TGlintorbRules {
public:
    using TGlintorbRules::ClearMarks;
    using TGlintorbRules::FindLines;
    using TGlintorbRules::ResolveBoard;
    using TGlintorbRules::SettleBoard;
    using TBoard = TCell[Columns][Rows];

    void FillRandom()
    {
        for (auto& Column : Board)
            for (auto& Cell : Column)
                Cell.Color = RandomColor();
    }
    // What a resolution cycle leaves for SettleBoard: every cell of a line emptied.
    void EmptyLines()
    {
        ClearMarks();
        FindLines();
        for (auto& Column : Board)
            for (auto& Cell : Column)
                if (Cell.Marked)
                    Cell.Color = 0;
    }
    TBoard& Cells() { return Board; }

    long Draws = 0;
    long Passes = 0;

protected:
    void DrawBoard() override { ++Draws; }
    void UpdateWindow() override {}
    void Pause(unsigned) override { ++Passes; }
};

// A set of boards used in turn, so the branch predictor cannot learn one board.
std::vector<TBenchRules> RandomBoards(int Count, bool Settled)
{
    RandSeed = Seed;
    std::vector<TBenchRules> Boards(static_cast<std::size_t>(Count));
    for (auto& Rules : Boards) {
        Rules.FillRandom();
        if (Settled)
            Rules.ResolveBoard();
    }
    return Boards;
}

void FindLinesOn(benchmark::State& State, std::vector<TBenchRules>& Boards)
{
    std::size_t Next = 0;
    long Found = 0;
    for (auto _ : State) {
        const bool Any = Boards[Next].FindLines();
        benchmark::DoNotOptimize(Any);
        Found += Any;
        Next = Next + 1 == Boards.size() ? 0 : Next + 1;
    }
    State.counters["found"] = benchmark::Counter(static_cast<double>(Found), benchmark::Counter::kAvgIterations);
}

void BM_FindLines_RandomBoard(benchmark::State& State)
{
    auto Boards = RandomBoards(1, false);
    FindLinesOn(State, Boards);
}
BENCHMARK(BM_FindLines_RandomBoard)->ComputeStatistics("min", Fastest);

void BM_FindLines_64RandomBoards(benchmark::State& State)
{
    auto Boards = RandomBoards(64, false);
    FindLinesOn(State, Boards);
}
BENCHMARK(BM_FindLines_64RandomBoards)->ComputeStatistics("min", Fastest);

// The board every resolution ends on: full and without a line.
void BM_FindLines_64SettledBoards(benchmark::State& State)
{
    auto Boards = RandomBoards(64, true);
    FindLinesOn(State, Boards);
}
BENCHMARK(BM_FindLines_64SettledBoards)->ComputeStatistics("min", Fastest);

void BM_ClearMarks(benchmark::State& State)
{
    auto Boards = RandomBoards(1, false);
    for (auto _ : State) {
        Boards[0].ClearMarks();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearMarks)->ComputeStatistics("min", Fastest);

// The restore that the SettleBoard benchmarks pay each iteration, measured on its own so
// it can be taken off their figures.
void BM_BoardRestore(benchmark::State& State)
{
    TBenchRules Rules;
    TBenchRules::TBoard Saved = {};
    for (auto _ : State) {
        std::memcpy(Rules.Cells(), Saved, sizeof Saved);
        benchmark::DoNotOptimize(Rules.Cells());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoardRestore)->ComputeStatistics("min", Fastest);

enum class TGaps { TopRow, BottomRow, AfterLines };

// SettleBoard from a saved board, restored before every call; counters per pass.
void BM_SettleBoard(benchmark::State& State, TGaps Gaps)
{
    RandSeed = Seed;
    TBenchRules Rules;
    Rules.FillRandom();
    if (Gaps == TGaps::AfterLines) {
        // A fill with lines in it, as New game makes one: its lines emptied.
        int Empty;
        do {
            Rules.FillRandom();
            Rules.EmptyLines();
            Empty = 0;
            for (auto& Column : Rules.Cells())
                for (auto& Cell : Column)
                    Empty += Cell.Color == 0;
        } while (Empty < 9);
    } else {
        for (int c = 0; c < 7; ++c)
            Rules.Cells()[c][Gaps == TGaps::TopRow ? 0 : 8].Color = 0;
    }
    TBenchRules::TBoard Saved;
    std::memcpy(Saved, Rules.Cells(), sizeof Saved);
    int Empty = 0;
    for (auto& Column : Saved)
        for (auto& Cell : Column)
            Empty += Cell.Color == 0;
    Rules.Passes = 0;
    for (auto _ : State) {
        std::memcpy(Rules.Cells(), Saved, sizeof Saved);
        Rules.SettleBoard();
    }
    const double Passes = static_cast<double>(Rules.Passes);
    State.counters["passes"] = benchmark::Counter(Passes, benchmark::Counter::kAvgIterations);
    State.counters["per_pass"] = benchmark::Counter(Passes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    State.counters["empty_cells"] = Empty;
}
// Gaps in row 0 only: exactly one pass, which refills them and moves nothing.
BENCHMARK_CAPTURE(BM_SettleBoard, OnePass_TopRowGaps, TGaps::TopRow)
    ->ComputeStatistics("min", Fastest);
// One gap at the bottom of every column: it rises a row per pass, 9 passes.
BENCHMARK_CAPTURE(BM_SettleBoard, BottomRowGaps, TGaps::BottomRow)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_SettleBoard, AfterLines, TGaps::AfterLines)->ComputeStatistics("min", Fastest);

void BM_RandomFill(benchmark::State& State)
{
    RandSeed = Seed;
    TBenchRules Rules;
    for (auto _ : State) {
        Rules.FillRandom();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RandomFill)->ComputeStatistics("min", Fastest);

// A whole resolution, as New game runs it (the fill is included: see RandomFill), or from
// the empty board before the first game. Every pass's 100 ms pause is stubbed.
void BM_ResolveBoard(benchmark::State& State, bool FromEmpty)
{
    RandSeed = Seed;
    TBenchRules Rules;
    for (auto _ : State) {
        if (FromEmpty)
            std::memset(Rules.Cells(), 0, sizeof(TBenchRules::TBoard));
        else
            Rules.FillRandom();
        Rules.ResolveBoard();
    }
    const double Passes = static_cast<double>(Rules.Passes);
    State.counters["passes"] = benchmark::Counter(Passes, benchmark::Counter::kAvgIterations);
    State.counters["cycles"] = benchmark::Counter(static_cast<double>(Rules.Draws - Rules.Passes),
                                                  benchmark::Counter::kAvgIterations);
    State.counters["per_pass"] = benchmark::Counter(Passes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ResolveBoard, RandomFill, false)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_ResolveBoard, EmptyBoard, true)->ComputeStatistics("min", Fastest);

// What a pass waits besides its own work: the run time's 100 ms pause, timed by the clock.
void BM_Pause100ms(benchmark::State& State)
{
    for (auto _ : State)
        Sleep(100);
}
BENCHMARK(BM_Pause100ms)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// The real main form, shown on the offscreen platform.
class TBenchForm : public TFmGlintorb {
public:
    explicit TBenchForm(TComponent* Owner) : TFmGlintorb(Owner) {}

    bool HasBuffer() const { return Buffer != nullptr; }
    const QImage& BufferImage() { return TFramework::Surface(*Buffer).Image(); }
    // Real pixels per logical one: the images themselves hold real pixels at ratio 1.
    qreal BufferRatio() { return TFramework::Surface(*Buffer).PixelRatio(); }

    // A started game on a settled random board, without the cascade's pauses.
    void StartGame()
    {
        SkipPauses = true;
        RandSeed = Seed;
        MINewClick(nullptr);
        SkipPauses = false;
    }
    void Frame() { DrawBoard(); }

protected:
    void Pause(unsigned Milliseconds) override
    {
        if (!SkipPauses)
            TFmGlintorb::Pause(Milliseconds);
    }

private:
    bool SkipPauses = false;
};

TBenchForm* BenchForm = nullptr;

void FlushEvents()
{
    QCoreApplication::processEvents();
}

void SetPixelCounters(benchmark::State& State)
{
    const QImage& Image = BenchForm->BufferImage();
    const double Pixels = static_cast<double>(Image.width()) * Image.height();
    State.counters["ratio"] = BenchForm->BufferRatio();
    State.counters["pixels"] = Pixels;
    State.counters["per_pixel"] =
        benchmark::Counter(Pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame: fill, 63 circles, the cursor, and the copy to the paint box's image.
void BM_DrawBoard(benchmark::State& State)
{
    for (auto _ : State)
        BenchForm->Frame();
    SetPixelCounters(State);
    FlushEvents();
}

// A frame as a cascade pass shows it: drawn, then pushed to the window at once.
void BM_CascadeFrame(benchmark::State& State)
{
    for (auto _ : State) {
        BenchForm->Frame();
        BenchForm->Update();
    }
    SetPixelCounters(State);
}

// A cursor key as the player sees it: the key handler moves the cursor and draws the
// frame, then the event loop repaints the window from it.
void BM_CursorKey(benchmark::State& State, bool WithRepaint)
{
    bool Left = false;
    for (auto _ : State) {
        WORD Key = Left ? VK_LEFT : VK_RIGHT;
        BenchForm->FormKeyDown(nullptr, Key, TShiftState());
        Left = !Left;
        if (WithRepaint)
            FlushEvents();
    }
    SetPixelCounters(State);
    FlushEvents();
}

// The same after the 100 ms that separate the frames of a cascade, or a player's keys:
// whatever else ran meanwhile has had the caches. Only the frame or the key is timed.
void BM_AfterPause(benchmark::State& State, bool Key)
{
    bool Left = false;
    for (auto _ : State) {
        Sleep(100);
        const auto Start = std::chrono::steady_clock::now();
        if (Key) {
            WORD Code = Left ? VK_LEFT : VK_RIGHT;
            BenchForm->FormKeyDown(nullptr, Code, TShiftState());
            FlushEvents();
        } else {
            BenchForm->Frame();
        }
        State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
        Left = !Left;
    }
    SetPixelCounters(State);
    FlushEvents();
}

// Strips --glintorb_pixel_ratio=R from the arguments; Google Benchmark knows no such flag.
double TakePixelRatio(int& Count, char** Arguments)
{
    const char Prefix[] = "--glintorb_pixel_ratio=";
    double Ratio = 1;
    int Kept = 1;
    for (int Index = 1; Index < Count; ++Index) {
        if (std::strncmp(Arguments[Index], Prefix, sizeof Prefix - 1) == 0)
            Ratio = std::atof(Arguments[Index] + sizeof Prefix - 1);
        else
            Arguments[Kept++] = Arguments[Index];
    }
    Count = Kept;
    Arguments[Count] = nullptr;
    return Ratio > 0 ? Ratio : 1;
}

// Runs inside the event loop, as the game's own handlers do.
int RunBenchmarks(const char* RatioText)
{
    // The first paint creates the bitmap; wait for it as the game does.
    QElapsedTimer Waited;
    Waited.start();
    while (!BenchForm->HasBuffer() && Waited.elapsed() < 5000)
        FlushEvents();
    if (!BenchForm->HasBuffer()) {
        std::fprintf(stderr, "glintorb_bench: the form was never painted\n");
        return 1;
    }
    BenchForm->StartGame();
    FlushEvents();

    const std::string Suffix = std::string("/ratio:") + RatioText;
    benchmark::RegisterBenchmark(("BM_DrawBoard" + Suffix).c_str(), BM_DrawBoard)
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark(("BM_CascadeFrame" + Suffix).c_str(), BM_CascadeFrame)
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark(("BM_CursorKey/HandlerOnly" + Suffix).c_str(),
                                 [](benchmark::State& State) { BM_CursorKey(State, false); })
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark(("BM_CursorKey/FrameIncluded" + Suffix).c_str(),
                                 [](benchmark::State& State) { BM_CursorKey(State, true); })
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark(("BM_DrawBoard/AfterPause" + Suffix).c_str(),
                                 [](benchmark::State& State) { BM_AfterPause(State, false); })
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark(("BM_CursorKey/FrameIncluded/AfterPause" + Suffix).c_str(),
                                 [](benchmark::State& State) { BM_AfterPause(State, true); })
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Fastest);
    benchmark::AddCustomContext("qt_version", qVersion());
    benchmark::AddCustomContext("qt_platform", "offscreen");
    benchmark::AddCustomContext("device_pixel_ratio", RatioText);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int Count, char** Arguments)
{
    const double Ratio = TakePixelRatio(Count, Arguments);
    char RatioText[32];
    std::snprintf(RatioText, sizeof RatioText, "%g", Ratio);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", RatioText, 1);

    benchmark::Initialize(&Count, Arguments);
    if (benchmark::ReportUnrecognizedArguments(Count, Arguments))
        return 1;

    Application->Initialize();
    Application->CreateForm(BenchForm);
    if (!BenchForm)
        return 1;
    // Run() shows the form and, when the benchmarks end it, takes window and Qt down in
    // order, as the game does.
    int Status = 0;
    QTimer::singleShot(0, [&Status, &RatioText] {
        Status = RunBenchmarks(RatioText);
        Application->Terminate();
    });
    Application->Run();
    return Status != 0 ? Status : Application->ExitCode();
}
