#pragma once
// Catches the addresses that the program hands to the user's browser, so that
// tests see them and no browser starts.

#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(QStringList& opened);
    ~UrlCatcher() override;

public slots:
    void open(const QUrl& url) { opened_ << url.toString(); }

private:
    QStringList& opened_;
};
