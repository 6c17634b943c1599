#pragma once
// The pictures of laid-out reports, decoded only when a page is painted and only at the size
// they are drawn, kept in one cache bounded in bytes. A page model names its pictures by file
// (or by the bytes of a picture column) and box; a register of thousands of photos therefore
// holds no pixels until its pages are painted, and then only the cache's worth.
//
// A picture is identified by its file (path, size and modification time) or by its bytes, and
// by the pixel box it must fit: the logo of every page header is decoded once per size and
// shared, and a photo file named twice is decoded once. Safe to use from several threads: a
// picture that one thread is decoding is waited for by another that asks for it, never decoded
// twice.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <list>

namespace report {

class PictureCache {
public:
    static constexpr qint64 kDefaultCapacity = 64ll * 1024 * 1024;

    explicit PictureCache(qint64 capacityBytes = kDefaultCapacity);

    // The one cache that every painter uses.
    static PictureCache& shared();

    // The picture of a file, or of image bytes, decoded to fit box (pixels) with its aspect kept,
    // never larger than the picture itself. A null image when it cannot be read.
    QImage fromFile(const QString& file, QSize box);
    QImage fromData(const QByteArray& data, QSize box);

    void setCapacity(qint64 bytes);
    qint64 capacity() const;
    // The bytes of pixels held now.
    qint64 bytesHeld() const;
    // How many pictures were decoded (or failed to decode) since the cache was made or cleared.
    qint64 decodes() const;
    void clear();

private:
    struct Entry {
        QString key;
        QImage image;
        qint64 cost = 0;
    };
    // The cached picture of key, or decode() made once and cached.
    QImage obtain(const QString& key, const std::function<QImage()>& decode);
    QImage lookup(const QString& key);  // mutex_ held
    void store(const QString& key, const QImage& image);
    void trim();

    mutable QMutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> index_;
    QSet<QString> decoding_;  // keys being decoded now
    QWaitCondition decoded_;
    qint64 capacity_;
    qint64 bytes_ = 0;
    qint64 decodes_ = 0;
};

}  // namespace report
