// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/tform2.h"

#include "client_logic/flight_step.h"
#include "core/field_geometry.h"
#include "core/game_port.h"
#include "core/heading.h"
#include "core/motion.h"
#include "link/report_line/report.h"
#include "window/accessible_controls.h"
#include "window/error_report.h"
#include "window/unit2.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImageReader>
#include <QPalette>

namespace Unit2 {

namespace {

constexpr int kFirstRowHeight = 60;
constexpr int kSecondRowHeight = 70;
constexpr std::chrono::milliseconds kTickPeriod{1000};
const QString kDefaultAddress = QStringLiteral("192.168.0.100");
const QColor kBackground(core::kFieldGrey.red, core::kFieldGrey.green, core::kFieldGrey.blue);
const QColor kShellRed(248, 31, 31);

QSizeF sizeOf(core::BoxSize box)
{
    return QSizeF(box.width, box.height);
}

// Read as the PNG that it is: left to find the format itself, Qt would first load every image
// format plugin of the system to ask whether it knows the file, which costs the start-up time.
QPixmap tankPicture()
{
    QImageReader reader(QStringLiteral(":/assets/tank.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Names the component and hands it back, so it can be created, named and stored in one expression.
template <typename Component> Component *named(Component *component, const char *name)
{
    component->setObjectName(QLatin1StringView(name));
    return component;
}

} // namespace

TForm2::TForm2()
{
    // Set before any control exists, so Form2 is valid from before the create step.
    Form2 = this;
    // The controls must exist before they are described and bound. The create step runs last, once
    // every handler is connected.
    applyStoredLayout();
    describeControls();
    bindEvents();
    FormCreate();
}

TForm2::~TForm2()
{
    FormDestroy();
    Form2 = nullptr;
}

// Creation order is stacking order (a later control is drawn over an earlier one) and, for the
// controls that take the focus, the Tab order.
void TForm2::applyStoredLayout()
{
    const QPixmap tank = tankPicture();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Клиент"));
    setWindowIcon(QIcon(tank));
    resize(core::kFieldWidth, core::kFieldHeight);
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);

    Panel1 = named(new window::Panel(kFirstRowHeight, this), "Panel1");
    Edit1 = named(new window::SingleLineEdit(kDefaultAddress, Panel1), "Edit1");
    Button2 = named(new window::FadingButton(QStringLiteral("start"), Panel1), "Button2");
    // start, stop and gun stay disabled until Button3Click has connected. If the connection
    // throws, the enabling lines are never reached.
    Button2->setEnabled(false);
    Button3 = named(new window::FadingButton(QStringLiteral("con"), Panel1), "Button3");
    // Gives Button3 x 0 to 65, Edit1 x 65 to 194 and Button2 x 194 to 258.
    Panel1->alignLeft({{Button3, 65}, {Edit1, 129}, {Button2, 64}});

    Timer1 = named(new window::PeriodicTimer(kTickPeriod, this), "Timer1");
    Image1 = named(new window::RotatedImage(tank, sizeOf(core::kTankBox), this), "Image1");
    Image1->setPosition(core::kTankStart);

    // Created after Image1, so this row is drawn over the tank where they overlap.
    Panel2 = named(new window::Panel(kSecondRowHeight, this), "Panel2");
    Button1 = named(new window::FadingButton(QStringLiteral("stop"), Panel2), "Button1");
    Button1->setEnabled(false);
    Button4 = named(new window::FadingButton(QStringLiteral("gun"), Panel2), "Button4");
    Button4->setEnabled(false);
    Edit2 = named(new window::SingleLineEdit(QStringLiteral("1"), Panel2), "Edit2");
    ArcDial1 = named(new window::ArcDial(Panel2), "ArcDial1");
    Panel2->alignLeft({{Edit2, 41}, {ArcDial1, 70}, {Button4, 73}, {Button1, 89}});

    // Created after both rows, so the shell is drawn over them.
    Ellipse1 =
        named(new window::RotatedEllipse(kShellRed, sizeOf(core::kShellBox), this), "Ellipse1");
    Ellipse1->setPosition({96, 216});
    // Hidden until the gun is first fired.
    Ellipse1->hide();
    Timer2 = named(new window::PeriodicTimer(kTickPeriod, this), "Timer2");
    // Only the port is set here; the host is taken from the address box on each connect.
    IdTCPClient1.setPort(core::kGamePort);

    alignRows();
}

// What a screen reader says of each control. The buttons keep their captions as their names, so
// that a user who controls the desktop by voice can say what they see.
void TForm2::describeControls()
{
    window::installAccessibleControls();
    const auto describe = [](QWidget *control, const QString &name, const QString &description) {
        control->setAccessibleName(name);
        control->setAccessibleDescription(description);
    };
    // Only a description: the button's accessible name stays its caption.
    Button3->setAccessibleDescription(
        QStringLiteral("Connect to the game server at the address in the address box"));
    describe(Edit1, QStringLiteral("Game server address"),
             QStringLiteral("IPv4 address or host name of the game server, on port %1")
                 .arg(core::kGamePort));
    Button2->setAccessibleDescription(QStringLiteral("Drive the tank along its heading"));
    describe(Edit2, QStringLiteral("Player number"),
             QStringLiteral("Sent to the game server at the start of every report"));
    describe(ArcDial1, QStringLiteral("Heading"),
             QStringLiteral("Drag with the left mouse button: the tank turns towards the pointer, "
                            "seen from the centre; 0 degrees is up, 90 right"));
    Button4->setAccessibleDescription(QStringLiteral("Fire a shell along the tank's heading"));
    Button1->setAccessibleDescription(QStringLiteral("Stop the tank"));
    describe(Image1, QStringLiteral("Tank"), QStringLiteral("Your tank on the field"));
    describe(Ellipse1, QStringLiteral("Shell"), QStringLiteral("Your shell in flight"));
}

template <typename Sender, typename Signal>
void TForm2::bind(Sender *sender, Signal signal, void (TForm2::*handler)())
{
    // Every bound signal runs its handler through runReportingErrors, so an escaping error ends in
    // the error box rather than in Qt's event loop.
    connect(sender, signal, this, [this, handler] {
        window::runReportingErrors(this, [this, handler] { (this->*handler)(); });
    });
}

void TForm2::bindEvents()
{
    bind(Button3, &QPushButton::clicked, &TForm2::Button3Click);
    bind(ArcDial1, &window::ArcDial::changed, &TForm2::ArcDial1Change);
    bind(Button2, &QPushButton::clicked, &TForm2::Button2Click);
    bind(Button1, &QPushButton::clicked, &TForm2::Button1Click);
    bind(Timer1, &window::PeriodicTimer::tick, &TForm2::Timer1Timer);
    bind(Button4, &QPushButton::clicked, &TForm2::Button4Click);
    bind(Timer2, &window::PeriodicTimer::tick, &TForm2::Timer2Timer);
}

void TForm2::FormCreate()
{
    // Both are pixels per tick and stay fixed after this.
    s = core::kTankStep;
    v = core::kShellStep;
}

void TForm2::FormDestroy()
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
}

void TForm2::Button3Click()
{
    // The address is read anew from the box on each press.
    IdTCPClient1.setHost(Edit1->text().toStdString());
    IdTCPClient1.connect();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    Button4->setEnabled(true);
}

void TForm2::ArcDial1Change()
{
    // The tank picture turns with the heading. Timer1Timer drives along the same u.
    u = core::headingFromDialValue(ArcDial1->value());
    Image1->setRotationAngle(static_cast<float>(u));
}

void TForm2::Button2Click()
{
    // Pressing start while already driving keeps the running schedule instead of starting a new
    // period.
    Timer1->setEnabled(true);
}

void TForm2::Button1Click()
{
    Timer1->setEnabled(false);
}

void TForm2::Timer1Timer()
{
    try {
        // Moves the tank's top-left corner s pixels along heading u, then reports it with kind
        // '0'.
        Image1->setPosition(core::motionStep(Image1->Position(), u, s));
        sendPositionReport(u'0', *Image1);
    } catch (...) {
        // A drive whose report cannot be written just stops; the user presses "start" again.
        Timer1->setEnabled(false);
    }
}

void TForm2::Button4Click()
{
    // The shell's box takes the tank box's top-left corner and its angle, which is the direction
    // it flies.
    Ellipse1->setPosition(Image1->Position());
    Ellipse1->setRotationAngle(Image1->RotationAngle());
    Ellipse1->show();
    // A second shot while one is in flight moves the shell back, but it keeps the timer's running
    // schedule.
    Timer2->setEnabled(true);
}

void TForm2::Timer2Timer()
{
    core::FieldPoint shell = Ellipse1->Position();
    // Moves the shell in place v pixels along its angle, bounded by the window's outer size. The
    // result tells whether it passed an edge.
    const bool passedAnEdge = client_logic::flightStep(shell, Ellipse1->RotationAngle(), v,
                                                       {outerSize_.width(), outerSize_.height()});
    Ellipse1->setPosition(shell);
    // The flight stops after this step, but the final position is still reported below.
    if (passedAnEdge)
        Timer2->setEnabled(false);
    sendPositionReport(u'1', *Ellipse1);
}

void TForm2::sendPositionReport(char16_t kindDigit, const window::RotatedControl &object)
{
    const core::FieldPoint at = object.Position();
    // The player number, kind digit, position and angle make up one line. Timer1Timer stops on any
    // error from here. In Timer2Timer the error reaches runReportingErrors.
    IdTCPClient1.writeLine(serverlink::BuildPositionReport(
        Edit2->text().toStdU16String(), kindDigit, at.x, at.y, object.RotationAngle()));
}

void TForm2::alignRows()
{
    // Both rows span the window's width, and the second starts right below the first.
    Panel1->setGeometry(0, 0, width(), Panel1->height());
    Panel2->setGeometry(0, Panel1->height(), width(), Panel2->height());
}

void TForm2::noteOuterSize()
{
    // While minimised, the frame geometry does not give the window's usual size, so the last one
    // is kept.
    if (!isMinimized())
        outerSize_ = frameGeometry().size();
}

void TForm2::resizeEvent(QResizeEvent *)
{
    // Rows follow the new width, and the outer size used by the shell's flight is updated.
    alignRows();
    noteOuterSize();
}

void TForm2::moveEvent(QMoveEvent *)
{
    // The outer size is noted on moves as well as resizes.
    noteOuterSize();
}

// Closing the window ends the program: no tick may run between the close and the end.
void TForm2::closeEvent(QCloseEvent *event)
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    event->accept();
}

} // namespace Unit2
