#include "quiz/Quiz.h"
#include "quiz/QuizFormat.h"
#include "quiz/QuizScene.h"

#include <benchmark/benchmark.h>

// Building one question: the kind and the record of a course's question n, as each quiz screen
// does once. Nothing is cached, so this is the whole cost of a new question.
static void BM_QuizQuestion(benchmark::State& state)
{
    auto course = static_cast<uint32_t>(state.range(0));
    int32_t n = 1;
    for (auto _ : state) {
        auto q = QuizScene::getQuiz(n, course);
        benchmark::DoNotOptimize(q);
        n = n % 5000 + 1;
    }
}
BENCHMARK(BM_QuizQuestion)->DenseRange(0, 5);

// The seeded choice shuffle every panel runs on its record.
static void BM_QuizShuffle(benchmark::State& state)
{
    int32_t no = 2;
    for (auto _ : state) {
        auto order = QuizFormat::shuffle(no, {40, 11, 25, 3}, 79);
        benchmark::DoNotOptimize(order);
        ++no;
    }
}
BENCHMARK(BM_QuizShuffle);
