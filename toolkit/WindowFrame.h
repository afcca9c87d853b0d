#pragma once
// The Qt top-level widget behind a Window. It owns the Window object: closing
// the frame destroys both.

#include <QMainWindow>

class Window;

class WindowFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit WindowFrame(Window* window);
    ~WindowFrame() override;

    // Lets `window` go without deleting it; false when the frame had already
    // let it go (the frame itself is going).
    bool Release(const Window* window);

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window* window_;
};
