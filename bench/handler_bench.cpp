// The work of one "出題" click and of one "判定" click on the real window,
// on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "form1.h"
#include "right_answer.h"

namespace {

struct Drill {
    Form1 form;
    QPushButton* pose = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    QPushButton* judge = form.findChild<QPushButton*>(QStringLiteral("Command2"));
    QLineEdit* x = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    QLineEdit* y = form.findChild<QLineEdit*>(QStringLiteral("Text2"));

    Drill() {
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    void typeRightAnswer() {
        const Answer right = RightAnswerTo(form.drillState());
        x->setText(right.x);
        y->setText(right.y);
    }
};

double Seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

void BM_PoseClick(benchmark::State& state) {
    Drill drill;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        drill.pose->click();
        state.SetIterationTime(Seconds(timer));
        drill.typeRightAnswer();
        drill.judge->click();
    }
}
BENCHMARK(BM_PoseClick)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_JudgeClick(benchmark::State& state) {
    Drill drill;
    for (auto _ : state) {
        drill.pose->click();
        drill.typeRightAnswer();
        QElapsedTimer timer;
        timer.start();
        drill.judge->click();
        state.SetIterationTime(Seconds(timer));
    }
}
BENCHMARK(BM_JudgeClick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
