// Where every control of the window stands, how it looks and what it shows
// when the window first opens.
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

#include "baked_pictures.h"
#include "composition_guard.h"
#include "drill_font.h"
#include "form1.h"
#include "words.h"

namespace {

// The layout is drawn in twips, 15 to a pixel at 96 dots per inch.
int Px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

QRect TwipRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

QRect TwipRect(const QRect& twips) {
    return TwipRect(twips.x(), twips.y(), twips.width(), twips.height());
}

const QColor kWindowGreen(192, 255, 192);
const QColor kYellow(255, 255, 0);
const QColor kPaleYellow(255, 255, 128);
const QColor kRed(255, 0, 0);
// The layout's backgrounds are fixed and light, so their text colour is fixed
// too: a dark desktop theme's light text would vanish on them.
const QColor kBlack(0, 0, 0);
// A selection in an answer box: light on dark, plain on the yellow box.
const QColor kSelectionBackground(0, 0, 128);
const QColor kSelectionText(255, 255, 255);

constexpr int kTextPixels = PointsToPixels(18);
constexpr int kHeadingPixels = PointsToPixels(21.75);
constexpr int kVerdictPixels = PointsToPixels(36);

struct LabelCell {
    QLabel* Form1::*label;
    const char* name;
    QRect twips;
    QColor background;
    QColor text;
    Qt::Alignment alignment;
    const char16_t* startText;
};

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

struct Paint {
    QPalette::ColorRole role;
    QColor colour;
};

// Sets every role at once: each palette change costs a round of events.
void PaintWith(QWidget* widget, std::initializer_list<Paint> paints) {
    QPalette palette = widget->palette();
    for (const Paint& paint : paints) palette.setColor(paint.role, paint.colour);
    widget->setPalette(palette);
}

}  // namespace

void Form1::createControls() {
    const LabelCell cells[] = {
        {&Form1::Label1, "Label1", {120, 1200, 2055, 495}, kRed, kBlack, kCentre, u""},
        {&Form1::Label2, "Label2", {120, 1800, 855, 375}, kPaleYellow, kBlack, kCentre, u""},
        {&Form1::Label4, "Label4", {960, 1800, 615, 375}, kPaleYellow, kBlack, kRight, u""},
        {&Form1::Label8, "Label8", {1560, 1800, 495, 375}, kPaleYellow, kBlack, kLeft, u"χ"},
        {&Form1::Label5, "Label5", {2040, 1800, 615, 375}, kPaleYellow, kBlack, kRight, u""},
        {&Form1::Label9, "Label9", {2640, 1800, 495, 375}, kPaleYellow, kBlack, kLeft, u"ｙ"},
        {&Form1::Label3, "Label3", {120, 2160, 855, 375}, kPaleYellow, kBlack, kCentre, u"＋)"},
        {&Form1::Label6, "Label6", {960, 2160, 615, 375}, kPaleYellow, kBlack, kRight, u""},
        {&Form1::Label10, "Label10", {1560, 2160, 495, 375}, kPaleYellow, kBlack, kLeft, u"χ"},
        {&Form1::Label7, "Label7", {2040, 2160, 615, 375}, kPaleYellow, kBlack, kRight, u""},
        {&Form1::Label11, "Label11", {2640, 2160, 495, 375}, kPaleYellow, kBlack, kLeft, u"ｙ"},
        {&Form1::Label12, "Label12", {1560, 2625, 495, 495}, kYellow, kBlack, kLeft, u"χ"},
        {&Form1::Label13, "Label13", {2640, 2625, 495, 495}, kYellow, kBlack, kLeft, u"ｙ"},
        {&Form1::Label14, "Label14", {3240, 2400, 975, 735}, kYellow, kRed, kCentre, u""},
    };
    // Set before any control exists, so every control is born with the
    // window's face and none lays out its text in a face it never shows.
    setFont(DrillFont(kTextPixels));
    for (const LabelCell& cell : cells) {
        QLabel* label = new QLabel(QString::fromUtf16(cell.startText), this);
        this->*cell.label = label;
        label->setObjectName(QString::fromLatin1(cell.name));
        label->setGeometry(TwipRect(cell.twips));
        label->setAlignment(cell.alignment);
        label->setAutoFillBackground(true);
        PaintWith(label, {{QPalette::Window, cell.background}, {QPalette::WindowText, cell.text}});
    }
    Label1->setFont(DrillFont(kHeadingPixels));
    Label14->setFont(DrillFont(kVerdictPixels));

    Text1 = new QLineEdit(this);
    Text2 = new QLineEdit(this);
    Command1 = new QPushButton(Words(temarik::words::kPose), this);
    Command2 = new QPushButton(Words(temarik::words::kJudge), this);
    Line1 = new QFrame(this);
    Image1 = new QLabel(this);
    Image2 = new QLabel(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Line1->setObjectName(QStringLiteral("Line1"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));
}

void Form1::placeControls() {
    setFixedSize(Px(4320), Px(3705));
    Image1->setGeometry(TwipRect(120, 120, 4125, 975));
    Image2->setGeometry(TwipRect(120, 3240, 4155, 390));
    Text1->setGeometry(TwipRect(120, 2620, 1455, 495));
    Text2->setGeometry(TwipRect(2040, 2620, 615, 495));
    Command1->setGeometry(TwipRect(3240, 1800, 975, 495));
    Command2->setGeometry(TwipRect(3240, 1800, 975, 495));
    // The rule runs along y = 2573 twips and is 6 pixels wide, centred on it.
    constexpr int kRulePixels = 6;
    Line1->setGeometry(Px(120), Px(2573) - kRulePixels / 2, Px(3120) - Px(120), kRulePixels);
}

void Form1::styleControls() {
    setWindowTitle(QStringLiteral("Temarik"));
    // A window's icon is shown at up to 64 of the layout's pixels (in task
    // switchers); the title bar takes 16 to 32.
    constexpr int kLargestIconPixels = 64;
    setWindowIcon(ToIcon(kWindowIcon, static_cast<int>(kLargestIconPixels * devicePixelRatioF())));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    PaintWith(this, {{QPalette::Window, kWindowGreen}});

    drawBannersForScreen();

    for (QLineEdit* box : {Text1, Text2}) {
        box->setFrame(false);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setAutoFillBackground(true);
        // The caret is drawn in the text colour.
        PaintWith(box, {{QPalette::Base, kYellow},
                        {QPalette::Window, kYellow},
                        {QPalette::Text, kBlack},
                        {QPalette::Highlight, kSelectionBackground},
                        {QPalette::HighlightedText, kSelectionText}});
        box->installEventFilter(this);
    }
    new CompositionGuard({Text1, Text2}, this);
    for (QPushButton* button : {Command1, Command2}) {
        // Outside a dialog a push button ignores Enter unless it is auto-default.
        button->setAutoDefault(true);
        button->installEventFilter(this);
    }

    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    PaintWith(Line1, {{QPalette::Window, kBlack}});

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Text1);
    setTabOrder(Text1, Text2);
}

void Form1::drawBannersForScreen() {
    const qreal ratio = devicePixelRatioF();
    if (!Image1->pixmap().isNull() && Image1->pixmap().devicePixelRatio() == ratio) return;
    Image1->setPixmap(BannerFor(kTitleBanner, ratio));
    Image2->setPixmap(BannerFor(kCreditBanner, ratio));
}

void Form1::setStartState() {
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10,
             Label11, Label12, Label13, Label14, Text1, Text2, Line1, Command2})
        hidden->hide();
    Command1->setFocus();
}
