// What a screen reader finds in the window: the controls' names, each row
// read whole and once, the marks in words, and the news of the last event
// carried by the control the focus goes to.
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "form1.h"
#include "help_window.h"
#include "practice_presses.h"
#include "quiet_for_screen_readers.h"
#include "words.h"

namespace {

// How a screen reader is to take a cell, kept on the cell itself so the
// interface factory can find it.
constexpr char kReadAs[] = "temarikReadAs";
constexpr char kSkipped[] = "skipped";
constexpr char kByName[] = "byName";
constexpr char kHelpPart[] = "helpPart";
constexpr char kNotice[] = "notice";
// A control's description when it carries no news.
constexpr char kUsualDescription[] = "temarikUsualDescription";

// A cell whose words are read with its row (a coefficient, a letter), or the
// drawn rule: a screen reader's review of the window passes over it.
class SkippedCell : public QAccessibleWidget {
public:
    explicit SkippedCell(QWidget* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// A cell read by its accessible name alone, not by the marks it shows: the
// row read whole ("3χ マイナス ｙ"), the operation and the verdict in words.
class CellReadByName : public QAccessibleWidget {
public:
    explicit CellReadByName(QWidget* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}
};

// A part of the help's window: passed over like a skipped cell, as all it
// shows is heard in the news, yet named by what it shows, and a press as a
// press, for tools that read the screen rather than listen to it.
class HelpPart : public QAccessibleWidget {
public:
    explicit HelpPart(QWidget* part)
        : QAccessibleWidget(part, qobject_cast<QAbstractButton*>(part) ? QAccessible::Button
                                                                       : QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (auto* label = qobject_cast<QLabel*>(widget())) return label->text();
        if (auto* press = qobject_cast<QAbstractButton*>(widget()))
            return QString(press->text()).remove(u'&');
        return QAccessibleWidget::text(t);
    }
};

// News that a screen reader speaks as it shows.
class Notice : public QAccessibleWidget {
public:
    explicit Notice(QWidget* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
};

QAccessibleInterface* CellInterface(const QString&, QObject* object) {
    auto* cell = qobject_cast<QWidget*>(object);
    if (cell == nullptr) return nullptr;
    const QVariant readAs = cell->property(kReadAs);
    if (readAs == QLatin1String(kSkipped)) return new SkippedCell(cell);
    if (readAs == QLatin1String(kByName)) return new CellReadByName(cell);
    if (readAs == QLatin1String(kHelpPart)) return new HelpPart(cell);
    if (readAs == QLatin1String(kNotice)) return new Notice(cell);
    return nullptr;
}

void ReadAs(QWidget* cell, const char* how) {
    static const bool installed = (QAccessible::installFactory(&CellInterface), true);
    (void)installed;
    cell->setProperty(kReadAs, QLatin1String(how));
    // Setting a caption at birth already made the cell's usual interface;
    // dropping it lets the factory make the one asked for.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(cell))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void Describe(QWidget* control, const QString& description) {
    control->setProperty(kUsualDescription, description);
    control->setAccessibleDescription(description);
}

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// Qt tells screen readers of every name set, changed or not; a draw sets
// only the names that change.
void Rename(QWidget* cell, const std::u16string& name) {
    const QString wanted = ToQString(name);
    if (cell->accessibleName() != wanted) cell->setAccessibleName(wanted);
}

}  // namespace

void Form1::nameControlsForScreenReaders() {
    using namespace temarik::words;
    Image1->setAccessibleName(Words(kTitle));
    Image2->setAccessibleName(Words(kCredit));
    Describe(Label1, Words(kHeadingAbout));
    Describe(Label4, Words(kRow1About));
    Describe(Label6, Words(kRow2About));
    Describe(Label3, Words(kOperationAbout));
    Text1->setAccessibleName(Words(kXBox));
    Text2->setAccessibleName(Words(kYBox));
    Describe(Command1, Words(kPoseAbout));
    Describe(Command2, Words(kJudgeAbout));
    Describe(Label14, Words(kVerdictAbout));
    for (QWidget* spokenWhole : std::initializer_list<QWidget*>{Label3, Label4, Label6, Label14})
        ReadAs(spokenWhole, kByName);
    // Each row is read from its χ cell, and each answer box by its name.
    for (QWidget* readWithItsRow : std::initializer_list<QWidget*>{
             Label2, Label5, Label7, Label8, Label9, Label10, Label11, Label12, Label13, Line1})
        ReadAs(readWithItsRow, kSkipped);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("Notice"));
    notice_->setGeometry(0, 0, 0, 0);
    notice_->hide();
    ReadAs(notice_, kNotice);
}

// The help and the run's line are heard in the news, and the presses' keys
// with them; the help's window repeats them for the eye.
void Form1::nameHelpWindowForScreenReaders() {
    ReadAs(helpWindow_, kSkipped);
    for (QWidget* part : helpWindow_->parts()) ReadAs(part, kHelpPart);
}

void Form1::drawReadings(const temarik::DrillScreen& screen) {
    Rename(Label4, screen.row1Reading);
    Rename(Label6, screen.row2Reading);
    Rename(Label3, screen.operatorReading);
    Rename(Label14, screen.verdictReading);
    if (screen.announcement.empty()) return;
    QWidget* holder = focusable(screen.focusTo);
    if (holder == nullptr) holder = focusWidget();
    if (holder != nullptr) tellNews(holder, spokenNews(screen));
}

// The run's presses are out of the Tab order, in a window a screen reader
// passes over: the news that first offers one names its keys. These words
// are the window's own; the page's presses are reached as any button is.
QString Form1::spokenNews(const temarik::DrillScreen& screen) {
    QString news = ToQString(screen.announcement);
    const auto tellKeys = [&news](const PracticePress& press, const std::u16string& caption) {
        if (!news.endsWith(u'。')) news += u'。';
        news += press.spokenKeys() + QStringLiteral(u" で") + ToQString(caption);
    };
    if (screen.practiceShown && !practiceOffered_) tellKeys(kStartPractice, screen.practiceCaption);
    if (screen.leaveShown && !leaveOffered_)
        tellKeys(kLeavePractice, temarik::LeavePracticeCaption());
    practiceOffered_ = screen.practiceShown;
    leaveOffered_ = screen.leaveShown;
    return news;
}

// A screen reader says a control's description when the focus reaches it,
// and Orca says nothing of changes elsewhere: so the news becomes, for a
// while, the description of the control the focus goes to. It is set before
// the focus moves, so the focus event finds it.
void Form1::tellNews(QWidget* holder, const QString& news) {
    if (newsHolder_ != nullptr && newsHolder_ != holder) withdrawNews();
    newsHolder_ = holder;
    holder->setAccessibleDescription(news);
}

// A screen reader speaks a control's description when the focus arrives.
// Orca would speak a new description of the control it is on as well, but
// Qt 6.4 tells it of the change without the words, and a focus event for
// the control it is on is nothing new to it. So news that leaves the focus
// where it was (a run's key typed in the χ box) is also told as a
// notification, which Orca speaks as it shows; it shows for no time and
// takes no room, so the eye and a review of the window never meet it. The
// control keeps the news as its description, to be asked for again.
void Form1::tellNewsInPlace() {
    if (newsHolder_ == nullptr) return;
    {
        const QuietForScreenReaders quiet;
        notice_->setAccessibleName(newsHolder_->accessibleDescription());
    }
    notice_->show();
    notice_->hide();
}

// The news stays with its control while the focus does (the learner may ask
// the screen reader again), and goes once the focus moves on.
void Form1::withdrawNewsOnceFocusLeft() {
    if (newsHolder_ != nullptr && focusWidget() != newsHolder_) withdrawNews();
}

void Form1::withdrawNews() {
    newsHolder_->setAccessibleDescription(newsHolder_->property(kUsualDescription).toString());
    newsHolder_ = nullptr;
}
