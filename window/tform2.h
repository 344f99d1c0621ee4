// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "link/tcp_client.h"
#include "window/arc_dial.h"
#include "window/fading_button.h"
#include "window/panel.h"
#include "window/periodic_timer.h"
#include "window/rotated_ellipse.h"
#include "window/rotated_image.h"
#include "window/single_line_edit.h"

#include <QWidget>

namespace Unit2 {

// The control window: the field with the tank and the shell below two rows of controls.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    TForm2();
    ~TForm2() override;

    // The window's size including its frame, as last reported; kept while minimised.
    QSize outerSize() const { return outerSize_; }

    serverlink::TcpClient IdTCPClient1; // TCP client
    window::Panel *Panel1;              // first control row
    window::SingleLineEdit *Edit1;      // address box
    window::RotatedImage *Image1;       // tank picture
    window::PeriodicTimer *Timer1;      // drive timer
    window::ArcDial *ArcDial1;          // heading dial
    window::SingleLineEdit *Edit2;      // player-number box
    window::FadingButton *Button1;      // stop button
    window::FadingButton *Button2;      // start button
    window::FadingButton *Button3;      // connect button
    window::FadingButton *Button4;      // gun button
    window::Panel *Panel2;              // second control row
    window::RotatedEllipse *Ellipse1;   // shell marker
    window::PeriodicTimer *Timer2;      // flight timer

    void FormCreate();
    void FormDestroy();
    void Button3Click();
    void ArcDial1Change();
    void Button2Click();
    void Button1Click();
    void Timer1Timer();
    void Button4Click();
    void Timer2Timer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyStoredLayout();
    void describeControls();
    void bindEvents();
    void alignRows();
    void noteOuterSize();
    void sendPositionReport(char16_t kindDigit, const window::RotatedControl &object);
    template <typename Sender, typename Signal>
    void bind(Sender *sender, Signal signal, void (TForm2::*handler)());

    QSize outerSize_;
};

} // namespace Unit2
