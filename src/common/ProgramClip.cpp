/*
 * Plays an animation clip from the program folder in a label: the first play loads the clip, owned
 * by the label, and later plays start it again; StopProgramClip hides the label but keeps the
 * clip, CloseProgramClip detaches it and deletes it later.
 */
#include "common/ProgramClip.h"

#include "common/FileHelpers.h"
#include "platform/runtime/AppPaths.h"

#include <QLabel>
#include <QMovie>

QMovie* PlayProgramClip(QLabel* animation, const QString& fileName, ClipRepeat repeat) {
    animation->show();
    QMovie* clip = animation->movie();
    if (!clip) {
        const QString path = FindIgnoringCase(paths::programFolder() + u'/' + fileName);
        if (path.isEmpty()) return nullptr;
        // QMovie knows the clip by its content, whatever its name says.
        clip = new QMovie(path, QByteArray(), animation);
        // The repeat choice takes effect only when the clip is created; later calls reuse the clip
        // as it was made.
        if (repeat == ClipRepeat::Endless) QObject::connect(clip, &QMovie::finished, clip, &QMovie::start);
        animation->setMovie(clip);
    }
    clip->start();
    return clip;
}

void StopProgramClip(QLabel* animation) {
    if (QMovie* clip = animation->movie()) clip->stop();
    animation->hide();
}

void CloseProgramClip(QLabel* animation) {
    QMovie* clip = animation->movie();
    if (!clip) return;
    clip->stop();
    animation->setMovie(nullptr);
    clip->deleteLater();
}
