#pragma once
// The layout of a widget that holds controls: the window's content area, or a
// page of a container on it. Each control's place is given in window
// coordinates; the layout follows the window's size by the control's locks
// and turns the place into its host's coordinates, the one place where that
// happens. A page's controls are its children, so Qt shows and hides them
// with their page.

#include "toolkit/Anchoring.h"

#include <QLayout>

#include <optional>
#include <vector>

class AnchorLayout : public QLayout {
    Q_OBJECT
public:
    // The layout of `host`. The outermost one in a window is the window's own,
    // and its host's coordinates are the window coordinates.
    explicit AnchorLayout(QWidget* host);
    ~AnchorLayout() override;

    // The layout that places `widget`, or null.
    static AnchorLayout* Of(const QWidget* widget);

    // The content size the places are given for (the window's own layout).
    void SetDesignSize(QSize size);

    // Makes `widget` a child of the host, placed by `anchoring`, which must
    // stay valid while the widget is in the layout.
    void Add(QWidget* widget, const Anchoring* anchoring);

    // Where `anchoring` puts a widget at the window's present size, in window coordinates.
    QRect Followed(const Anchoring& anchoring) const;
    // Places the widgets again: at once while the host shows, else as it shows.
    void Replace();

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // What the places are turned into host coordinates by.
    struct PlacingFrame {
        QSize growth; // of the window since its design
        QPoint origin; // of the host, in window coordinates
        bool operator==(const PlacingFrame&) const = default;
    };

    const AnchorLayout& WindowLayout() const;
    // How much the window has grown since its design; none before it first lays out.
    QSize Growth() const;
    PlacingFrame Frame() const;
    // Places this layout's widgets, and the window's own layout those of the pages too.
    void PlaceAll();
    void Place();
    // Follows the window's size: places again at once when the frame changed,
    // or as the host shows while it is hidden. It never has Qt lay the host
    // out at once, since that lays out the window again, which comes back here.
    void Follow();

    struct Entry {
        QLayoutItem* item;
        const Anchoring* anchoring; // null for a widget added through QLayout's own calls: left as it is
    };
    std::vector<Entry> entries_;
    QSize designSize_;
    // The window's own layout: the content size at its last layout.
    std::optional<QSize> laidOut_;
    std::optional<PlacingFrame> placedFor_;
};
