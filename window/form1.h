#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "drill_behaviour.h"
#include "random_source.h"

class HelpWindow;
class QFrame;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;

// The drill's one window: the column calculation, the two answer boxes, the
// pose and judge buttons and the verdict mark. It owns the drill's state and
// its random source for its whole life.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(temarik::DrillOptions options = {}, QWidget* parent = nullptr);

    const temarik::DrillState& drillState() const { return drill_.state(); }
    // Replaces the clock seed, so a test can replay one series of problems.
    void seedRandomSource(std::uint64_t seed) { random_.Seed(seed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void createControls();
    void placeControls();
    void styleControls();
    void setStartState();
    void drawBannersForScreen();

    void Form1_Load();
    void Command1_Click();
    void Command2_Click();
    void Practice_Click();
    void Leave_Click();
    void createPracticeKeys();
    void makeHelpWindow();
    void drawHelpWindow(const temarik::DrillScreen& screen);
    void Text1_GotFocus(temarik::Entry how);
    void Text2_GotFocus(temarik::Entry how);
    void Text1_KeyPress(int keyAscii, bool repeated);
    void Text2_KeyPress(int keyAscii, bool repeated);

    // What a screen reader finds (form1_accessibility.cpp).
    void nameControlsForScreenReaders();
    void nameHelpWindowForScreenReaders();
    void drawReadings(const temarik::DrillScreen& screen);
    QString spokenNews(const temarik::DrillScreen& screen);
    void tellNews(QWidget* holder, const QString& news);
    void tellNewsInPlace();
    void withdrawNewsOnceFocusLeft();
    void withdrawNews();
    bool filterAnswerBoxEvent(QLineEdit* box, QEvent* event);
    void noteButtonPress(QEvent* event);
    std::optional<temarik::PointerPress> takeButtonPress();

    // Drawing the behaviour's screen onto the controls.
    void draw();
    void drawCaptions(const temarik::DrillScreen& screen);
    void drawShownControls(const temarik::DrillScreen& screen);
    QWidget* focusable(temarik::Focusable which) const;
    temarik::BoxTexts boxTexts();

    // Declared before drill_, which draws from it.
    temarik::RandomSource random_;
    temarik::DrillBehaviour drill_{random_};
    // What the boxes held when the last event came in; the behaviour reads
    // them through views.
    std::u16string text1Now_, text2Now_;
    // The pointer's press on a button whose click is under way; none when
    // the keyboard presses it.
    std::optional<temarik::PointerPress> buttonPress_;
    // Every press in the window, counted: one elsewhere between two presses
    // on the buttons ends any double click.
    long long pressesSeen_ = 0;
    // The control whose description carries the last news, if any.
    QWidget* newsHolder_ = nullptr;
    // Whether the last screen drawn offered the run's presses, whose keys
    // the news names when they are first offered.
    bool practiceOffered_ = false;
    bool leaveOffered_ = false;
    // Where news that leaves the focus in place is told (form1_accessibility.cpp).
    QLabel* notice_ = nullptr;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame* Line1 = nullptr;
    // The help after a × and the run of practice, in a window of its own
    // beneath this one, whose presses this window takes the keys of; none
    // until a screen first has something for it.
    HelpWindow* helpWindow_ = nullptr;
};
