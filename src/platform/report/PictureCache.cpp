/*
 * Decodes pictures from files or byte arrays at the size they are drawn, and keeps them in a
 * least-recently-used cache bounded in bytes. fromFile and fromData build a key from the source
 * and the box, then call obtain. obtain returns a cached image, waits while another thread decodes
 * the same key, or marks the key as decoding, decodes outside the lock and passes the result to
 * store. store clears the mark, wakes waiters, puts the image at the front of the list and trims
 * from the back. mutex_ guards the list, index, decoding set and counters.
 */
#include "platform/report/PictureCache.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>

namespace report {

namespace {

// Fits the reader's picture into box, keeping its aspect and never enlarging it; JPEG readers
// then decode at a fraction of the full size, which is much faster than decoding and scaling.
QImage decodeToFit(QImageReader& reader, QSize box) {
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && box.isValid() && !box.isEmpty()) {
        QSize fit = full.scaled(box, Qt::KeepAspectRatio);
        // Scales only when the fit is smaller in both directions, so a picture is never enlarged:
        // 4000x3000 into 400x400 fits 400x300 and is scaled; into 5000x5000 it is read at full
        // size.
        if (fit.width() < full.width() && fit.height() < full.height()) {
            // A very thin picture can scale to zero in one direction; this keeps at least one
            // pixel.
            fit = fit.expandedTo(QSize(1, 1));
            reader.setScaledSize(fit);
        }
    }
    QImage image = reader.read();
    // A grey or paletted picture becomes true colour, the form that painters draw fastest.
    if (!image.isNull() && image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied && !image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

// Appended to every key, so each box size gets its own entry, e.g. "|400x300".
QString sizeKey(QSize box) { return QStringLiteral("|%1x%2").arg(box.width()).arg(box.height()); }

}  // namespace

PictureCache::PictureCache(qint64 capacityBytes) : capacity_(capacityBytes) {}

PictureCache& PictureCache::shared() {
    // A function-local static, built once on first use with the default capacity.
    static PictureCache cache;
    return cache;
}

QImage PictureCache::fromFile(const QString& file, QSize box) {
    // An empty path returns at once, without touching the cache or the decode count.
    if (file.isEmpty()) return {};
    const QFileInfo info(file);
    // A file replaced since it was decoded is decoded again.
    const QString key = QStringLiteral("f|%1|%2|%3")
                            .arg(info.absoluteFilePath())
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch()) +
                        sizeKey(box);
    // The lambda captures by reference; this is safe because obtain calls it before returning.
    return obtain(key, [&] {
        // A missing file yields a null image, which is stored like any other result.
        if (!info.isFile()) return QImage();
        QImageReader reader(file);
        return decodeToFit(reader, box);
    });
}

QImage PictureCache::fromData(const QByteArray& data, QSize box) {
    if (data.isEmpty()) return {};
    // Built from the byte count and qHash of the bytes, so identical picture bytes from different
    // rows share one entry.
    const QString key = QStringLiteral("d|%1|%2").arg(data.size()).arg(qHash(data)) + sizeKey(box);
    return obtain(key, [&] {
        QByteArray copy = data;
        // QBuffer takes a non-const array, hence the local copy.
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        return decodeToFit(reader, box);
    });
}

QImage PictureCache::obtain(const QString& key, const std::function<QImage()>& decode) {
    {
        // QWaitCondition::wait releases mutex_ while waiting; lookup then moves a found entry to
        // the front, still under the lock.
        QMutexLocker lock(&mutex_);
        while (decoding_.contains(key)) decoded_.wait(&mutex_);
        if (index_.contains(key)) return lookup(key);
        decoding_.insert(key);
    }
    QImage image;
    // Decoding runs without the lock, so other keys can be looked up and decoded meanwhile.
    try {
        image = decode();
    } catch (...) {
        // Without this, waiters for the key would sleep forever; once woken, they find no entry
        // and decode it themselves.
        QMutexLocker lock(&mutex_);
        decoding_.remove(key);
        decoded_.wakeAll();
        throw;
    }
    store(key, image);
    return image;
}

QImage PictureCache::lookup(const QString& key) {
    // Precondition: the key is in index_. splice moves the node without invalidating iterators, so
    // index_ stays valid.
    auto it = index_.value(key);
    entries_.splice(entries_.begin(), entries_, it);
    return it->image;
}

void PictureCache::store(const QString& key, const QImage& image) {
    QMutexLocker lock(&mutex_);
    ++decodes_;
    decoding_.remove(key);
    decoded_.wakeAll();
    // A picture that cannot be read is remembered too, so it is not read again on every paint.
    const qint64 cost = image.sizeInBytes() + key.size() * 2 + 64;
    // A picture costing more than the whole capacity is returned but not kept, instead of evicting
    // every other entry.
    if (cost > capacity_) return;
    entries_.push_front(Entry{key, image, cost});
    index_.insert(key, entries_.begin());
    bytes_ += cost;
    trim();
}

void PictureCache::trim() {
    // Evicts from the back, the least recently used end. The newest entry, at the front, fits on
    // its own, so it survives.
    while (bytes_ > capacity_ && !entries_.empty()) {
        bytes_ -= entries_.back().cost;
        index_.remove(entries_.back().key);
        entries_.pop_back();
    }
}

void PictureCache::setCapacity(qint64 bytes) {
    QMutexLocker lock(&mutex_);
    capacity_ = bytes;
    // Lowering the capacity evicts at once.
    trim();
}

qint64 PictureCache::capacity() const {
    QMutexLocker lock(&mutex_);
    return capacity_;
}

qint64 PictureCache::bytesHeld() const {
    QMutexLocker lock(&mutex_);
    return bytes_;
}

qint64 PictureCache::decodes() const {
    QMutexLocker lock(&mutex_);
    return decodes_;
}

void PictureCache::clear() {
    QMutexLocker lock(&mutex_);
    entries_.clear();
    index_.clear();
    bytes_ = 0;
    // decodes_ restarts too, so decodes() counts from here.
    decodes_ = 0;
}

}  // namespace report
