#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Runs action on the next modal window (a message box or a dialog) once it is shown. The
// waiting timer belongs to owner, so deleting the owner at the end of a test stops a wait
// that never came to anything.
inline void onNextModal(std::function<void(QWidget*)> action, QObject* owner = nullptr) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

// Presses a button of the next message box and keeps its text. It waits for a message box
// itself, so a box over a modal dialog is answered, not the dialog.
inline void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr,
                          QObject* owner = nullptr) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            if (text) *text = box->text();
            box->button(button)->click();
        }
    });
    timer->start();
}
