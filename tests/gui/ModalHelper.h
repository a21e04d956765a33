#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Runs action on the next modal window of type W once it is shown. The waiting timer belongs
// to owner, so deleting the owner at the end of a test stops a wait that never came to
// anything.
template <class W>
void onNextModalOf(std::function<void(W*)> action, QObject* owner) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

// Runs action on the next modal window (a message box or a dialog).
inline void onNextModal(std::function<void(QWidget*)> action, QObject* owner = nullptr) {
    onNextModalOf<QWidget>(std::move(action), owner);
}

// Presses a button of the next message box and keeps its text. It waits for a message box
// itself, so a box over a modal dialog is answered, not the dialog.
inline void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr,
                          QObject* owner = nullptr) {
    onNextModalOf<QMessageBox>(
        [button, text](QMessageBox* box) {
            if (text) *text = box->text();
            box->button(button)->click();
        },
        owner);
}
