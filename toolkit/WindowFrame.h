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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Window;
    Window* window_;
};

// The content area; reports its resizes so that anchored controls follow.
class WindowContent : public QWidget {
    Q_OBJECT
public:
    explicit WindowContent(Window* window, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Window;
    Window* window_;
};
