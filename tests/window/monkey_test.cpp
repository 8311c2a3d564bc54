// Sends thousands of random key presses, clicks, pastes and window switches
// to the real window from a fixed seed, and checks after every one that the
// drill is in a state it may be in. On a failure it cuts the run down to the
// shortest one it can find that still fails, and prints it for replaying.
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <optional>
#include <random>

#include "answer_reading.h"
#include "form1.h"
#include "judging.h"
#include "right_answer.h"
#include "window_activation.h"

namespace {

enum class Kind { Key, Typed, Composed, Click, Paste, SwitchAway, SwitchBack, AnswerRight };

// One thing a learner does. Key: a key with modifiers; Typed: a character
// the keyboard sends as text; Composed: text an input method commits;
// Click: a left click at a point of the window; Paste: Ctrl+V of a text;
// AnswerRight: types the right answer to the problem on screen, if any, so
// that random runs also get past a problem.
struct Action {
    Kind kind;
    int key = 0;
    Qt::KeyboardModifiers modifiers = {};
    QString text = {};
    QPoint point = {};
};

QString Describe(const Action& a) {
    auto shown = [](const QString& t) {
        return t.size() > 24 ? QStringLiteral("%1 characters starting %2")
                                   .arg(t.size())
                                   .arg(QString(t.left(8).toUtf8().toPercentEncoding()))
                             : QString(t.toUtf8().toPercentEncoding());
    };
    switch (a.kind) {
        case Kind::Key:
            return QStringLiteral("key %1 modifiers %2")
                .arg(QKeySequence(a.key).toString())
                .arg(int(a.modifiers));
        case Kind::Typed:
            return QStringLiteral("type %1").arg(shown(a.text));
        case Kind::Composed:
            return QStringLiteral("input method commits %1").arg(shown(a.text));
        case Kind::Click:
            return QStringLiteral("click at %1,%2").arg(a.point.x()).arg(a.point.y());
        case Kind::Paste:
            return QStringLiteral("paste %1").arg(shown(a.text));
        case Kind::SwitchAway:
            return QStringLiteral("switch to another window");
        case Kind::SwitchBack:
            return QStringLiteral("switch back to the drill");
        case Kind::AnswerRight:
            return QStringLiteral("type the right answer with the keyboard");
    }
    return {};
}

class ActionMaker {
public:
    explicit ActionMaker(std::uint32_t seed) : random_(seed) {}

    std::vector<Action> Make(int count) {
        std::vector<Action> actions;
        actions.reserve(count);
        for (int i = 0; i < count; ++i) actions.push_back(Next());
        return actions;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Action Next() {
        const int roll = Pick(100);
        if (roll < 4) return {Kind::AnswerRight};
        if (roll < 30) return Key();
        if (roll < 55) return {Kind::Typed, 0, {}, TypedText()};
        if (roll < 60) return {Kind::Composed, 0, {}, TypedText()};
        if (roll < 85) return {Kind::Click, 0, {}, {}, QPoint(Pick(288), Pick(247))};
        if (roll < 92) return {Kind::Paste, 0, {}, PastedText()};
        return {roll < 96 ? Kind::SwitchAway : Kind::SwitchBack};
    }

    Action Key() {
        static const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Return, {}},
            {Qt::Key_Return, {}},
            {Qt::Key_Return, {}},
            {Qt::Key_Enter, Qt::KeypadModifier},
            {Qt::Key_Space, {}},
            {Qt::Key_Tab, {}},
            {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},
        };
        const auto& [key, modifiers] = keys[Pick(std::size(keys))];
        return {Kind::Key, key, modifiers, {}, {}};
    }

    QString TypedText() {
        static const char16_t* pieces[] = {u"0",  u"1",  u"2",  u"3",  u"4",  u"5",      u"6",
                                           u"7",  u"8",  u"9",  u"+",  u"-",  u".",      u"３",
                                           u"１", u"０", u"＋", u"－", u"．", u"\u2212", u"x",
                                           u"e",  u"D",  u"χ",  u"ｙ", u" ",  u"\u3000", u"&"};
        return QString::fromUtf16(pieces[Pick(std::size(pieces))]);
    }

    QString PastedText() {
        switch (Pick(8)) {
            case 0:
                return QString(100000, QChar(u'7'));
            case 1:
                return QString::fromUtf16(u"\u202E-12\u200F");  // right-to-left marks
            case 2: {
                QString lone;
                lone.append(QChar(0xD800)).append(QChar(u'5')).append(QChar(0xDC00));
                return lone;
            }
            case 3:
                return QString::fromUtf16(u"\t\n\r\u0000\u0007 3\u001B");
            case 4:
                return QStringLiteral("1e999");
            case 5:
                return QString::number(Pick(41) - 20);
            case 6:
                return QString::fromUtf16(u"－１９ｙ");
            default: {
                QString random;
                const int length = Pick(40);
                for (int i = 0; i < length; ++i) random.append(QChar(char16_t(1 + Pick(0xFFFE))));
                return random;
            }
        }
    }

    std::mt19937 random_;
};

struct Failure {
    std::size_t index;
    QString what;
};

// Drives one fresh window through a list of actions and checks every step.
class Drive {
public:
    Drive() {
        form_.seedRandomSource(7);
        form_.show();
        form_.activateWindow();
        if (!WaitUntilActive(&form_)) qWarning("the drill's window did not activate");
    }

    std::optional<Failure> Run(const std::vector<Action>& actions) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const Before before = Observe();
            Perform(actions[i]);
            if (QString problem = Check(before); !problem.isEmpty()) return Failure{i, problem};
            Count(before);
        }
        return std::nullopt;
    }

    // How far the run got into the drill: problems posed, answers judged right
    // and wrong.
    int poses = 0, rights = 0, wrongs = 0;

private:
    struct Before {
        int problemNo;
        QStringList rows;
        QString verdict, x, y;
    };

    template <typename T>
    T* Find(const char* name) {
        return form_.findChild<T*>(QString::fromLatin1(name));
    }

    QStringList Rows() {
        QStringList rows;
        for (const char* name : {"Label1", "Label3", "Label4", "Label5", "Label6", "Label7"})
            rows << Find<QLabel>(name)->text();
        return rows;
    }

    Before Observe() {
        return {form_.drillState().problemNo, Rows(), Find<QLabel>("Label14")->text(),
                Find<QLineEdit>("Text1")->text(), Find<QLineEdit>("Text2")->text()};
    }

    void Count(const Before& before) {
        const QString verdict = Find<QLabel>("Label14")->text();
        if (form_.drillState().problemNo != before.problemNo) {
            ++poses;
        } else if (verdict != before.verdict) {
            if (verdict == QStringLiteral(u"○")) ++rights;
            if (verdict == QStringLiteral(u"×")) ++wrongs;
        }
    }

    // A learner who knows the answer: clicks into the χ box, types it, Enter,
    // types the ｙ coefficient, Enter; the focus is then on "判定".
    void TypeRightAnswer() {
        auto* x = Find<QLineEdit>("Text1");
        auto* y = Find<QLineEdit>("Text2");
        if (!form_.isActiveWindow() || !Find<QPushButton>("Command2")->isVisible()) return;
        const Answer right = RightAnswerTo(form_.drillState());
        QTest::mouseClick(x, Qt::LeftButton);
        QTest::keyClicks(x, right.x);
        QTest::keyClick(x, Qt::Key_Return);
        QTest::keyClicks(y, right.y);
        QTest::keyClick(y, Qt::Key_Return);
    }

    QWidget* Target() {
        QWidget* focus = QApplication::focusWidget();
        if (focus) return focus;
        return QApplication::activeWindow() ? QApplication::activeWindow() : &form_;
    }

    void Perform(const Action& a) {
        switch (a.kind) {
            case Kind::Key:
                QTest::keyClick(Target(), Qt::Key(a.key), a.modifiers);
                break;
            case Kind::Typed:
                QTest::sendKeyEvent(QTest::Click, Target(), Qt::Key_unknown, a.text, {});
                break;
            case Kind::Composed: {
                QInputMethodEvent composed;
                composed.setCommitString(a.text);
                QApplication::sendEvent(Target(), &composed);
                break;
            }
            case Kind::Click: {
                if (!form_.isActiveWindow()) break;  // the other window covers the drill
                QWidget* under = form_.childAt(a.point);
                QWidget* target = under ? under : &form_;
                QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form_, a.point));
                break;
            }
            case Kind::Paste:
                QGuiApplication::clipboard()->setText(a.text);
                QTest::keyClick(Target(), Qt::Key_V, Qt::ControlModifier);
                break;
            case Kind::SwitchAway:
                elsewhere_.show();
                elsewhere_.activateWindow();
                if (!WaitUntilActive(&elsewhere_)) qWarning("no switch away");
                break;
            case Kind::SwitchBack:
                SwitchBack(&form_, &elsewhere_);
                if (!WaitUntilActive(&form_)) qWarning("no switch back");
                break;
            case Kind::AnswerRight:
                TypeRightAnswer();
                break;
        }
    }

    QString Check(const Before& before) {
        const bool pose = Find<QPushButton>("Command1")->isVisible();
        const bool judge = Find<QPushButton>("Command2")->isVisible();
        const temarik::DrillState& state = form_.drillState();
        if (pose && judge) return QStringLiteral("both buttons are shown");
        if (state.problemNo > 0 && !pose && !judge)
            return QStringLiteral("neither button is shown");
        if (state.problemNo == 0 && !pose) return QStringLiteral("出題 is hidden before a problem");

        const QStringList rows = Rows();
        if (state.problemNo < before.problemNo)
            return QStringLiteral("the problem number went down");
        if (state.problemNo > before.problemNo + 1)
            return QStringLiteral("the problem number jumped by more than one");
        const bool posed = state.problemNo == before.problemNo + 1;
        if (!posed && rows != before.rows) return QStringLiteral("the rows changed without 出題");
        if (posed && rows[0] != QStringLiteral(u"第%1問").arg(state.problemNo))
            return QStringLiteral("the heading does not show the new number");

        const QString verdict = Find<QLabel>("Label14")->text();
        if (!verdict.isEmpty() && verdict != QStringLiteral(u"○") &&
            verdict != QStringLiteral(u"×"))
            return QStringLiteral("the verdict mark reads %1").arg(verdict);
        if (posed && !verdict.isEmpty())
            return QStringLiteral("a new problem kept the old verdict");
        if (!posed && verdict != before.verdict && !verdict.isEmpty()) {
            const bool right = temarik::IsCorrect(
                state, temarik::ReadAnswerBox(before.x.toStdU16String(), temarik::Column::X),
                temarik::ReadAnswerBox(before.y.toStdU16String(), temarik::Column::Y));
            if (right != (verdict == QStringLiteral(u"○")))
                return QStringLiteral("%1 was shown for the answers %2 and %3")
                    .arg(verdict, before.x.left(20), before.y.left(20));
        }
        if (state.problemNo > 0) {
            for (const char* name : {"Label1", "Label7", "Label14", "Text1", "Text2"})
                if (!Find<QWidget>(name)->isVisible())
                    return QStringLiteral("%1 was hidden after the first problem").arg(name);
            if (!Find<QFrame>("Line1")->isVisible()) return QStringLiteral("the rule was hidden");
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == &form_ && !focus->isVisible())
            return QStringLiteral("the focus is on the hidden %1").arg(focus->objectName());
        return {};
    }

    Form1 form_;
    QWidget elsewhere_;
};

std::optional<Failure> Replay(const std::vector<Action>& actions) { return Drive().Run(actions); }

// Removes ever smaller runs of actions while the failure stays.
std::vector<Action> Shorten(std::vector<Action> actions) {
    int replays = 0;
    for (std::size_t chunk = actions.size() / 2; chunk >= 1 && replays < 3000; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= actions.size() && replays < 3000;) {
            std::vector<Action> shorter(actions.begin(), actions.begin() + start);
            shorter.insert(shorter.end(), actions.begin() + start + chunk, actions.end());
            ++replays;
            if (auto failure = Replay(shorter)) {
                shorter.resize(failure->index + 1);
                actions = std::move(shorter);
            } else {
                start += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return actions;
}

std::uint32_t SeedFromEnvironment() {
    bool ok = false;
    const std::uint32_t seed = qEnvironmentVariable("TEMARIK_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : 20261213u;
}

int EventCountFromEnvironment() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("TEMARIK_MONKEY_EVENTS", &ok);
    return ok && count > 0 ? count : 20000;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:

    void randomInputKeepsTheDrillSound() {
        // Random pasted characters make the font system warn about scripts
        // it cannot shape; those warnings say nothing about the drill.
        static QtMessageHandler testLog = nullptr;
        testLog = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (!message.startsWith(QLatin1String("OpenType support missing")))
                    testLog(type, context, message);
            });
        const auto restoreLog = qScopeGuard([] { qInstallMessageHandler(testLog); });

        const std::uint32_t seed = SeedFromEnvironment();
        const std::vector<Action> actions = ActionMaker(seed).Make(EventCountFromEnvironment());
        Drive drive;
        const std::optional<Failure> failure = drive.Run(actions);
        if (!failure) {
            qInfo("seed %u: %zu events, %d problems posed, %d judged right, %d turned wrong", seed,
                  actions.size(), drive.poses, drive.rights, drive.wrongs);
            QVERIFY2(drive.poses > 10 && drive.rights > 0 && drive.wrongs > 0,
                     "the random run hardly played the drill");
            return;
        }

        std::vector<Action> failing(actions.begin(), actions.begin() + failure->index + 1);
        failing = Shorten(std::move(failing));
        const std::optional<Failure> shortest = Replay(failing);
        QString report = QStringLiteral(
                             "seed %1: %2 after event %3\nshortest failing run (%4 events, "
                             "replay with TEMARIK_MONKEY_SEED=%1):\n")
                             .arg(seed)
                             .arg(failure->what)
                             .arg(failure->index)
                             .arg(failing.size());
        for (const Action& a : failing) report += QStringLiteral("  ") + Describe(a) + '\n';
        if (shortest) report += QStringLiteral("which fails with: ") + shortest->what;
        QFAIL(qPrintable(report));
    }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
