#pragma once
// The main window's background: a fixed backdrop stretched over the whole area, the college's
// second picture near the top right, the logo, and three centred lines (college name, place and
// the message of the day). Composed off screen into one image that the window shows.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace db {
class Database;
}

// Sizes of the original window design were given in twips; a pixel is 15 twips.
inline constexpr int kTwipsPerPixel = 15;

// The smallest outer size of the window in its normal state (11045 x 8625 twips).
QSize MinimumOuterSize();

struct MessageOfDay {
    QString text;
    QString fontName;
};

// The message chosen, and why it could not be marked shown (empty when it was): a save that fails
// (a full disk) does not take the chosen message away.
struct PickedMessage {
    MessageOfDay message;
    QString saveFailure;
};

// Chooses the message of the day among those not shown yet (all again once every one has been
// shown), marks it shown and returns it. random() gives 0 <= r < 1. An empty table gives
// "Have a good day" in "Times New Roman"; a row without a font name uses "Times New Roman" and
// one without a text shows nothing. Throws db::Error when the messages cannot be read.
PickedMessage PickMessageOfDay(db::Database& db, const std::function<double()>& random);

// Where the pictures go, in pixels of the drawing surface.
struct BackgroundLayout {
    QPoint logo;       // top left of the logo
    QRect secondPicture;  // empty when there is none
    int textTop = 0;   // top of the first text line
};

// outer: the window with its frame; inner: its client area; surface: the drawing surface.
// logo and secondPicture: the pictures' sizes (an empty size for a picture that is absent). The
// logo's vertical place divides by its height in units of 750 twips, at least 1. The second
// picture keeps its proportions, is never enlarged and is at most 0.225 of the inner width.
BackgroundLayout LayoutBackground(QSize outer, QSize inner, QSize surface, QSize logo, QSize secondPicture);

// A font of the given pixel height and average character width.
QFont MakeFont(int height, int width, int weight, const QString& name);

// The fixed backdrop (1020 x 709 pixels).
const QImage& Backdrop();

struct BackgroundContent {
    QSize outer;
    QSize inner;
    QSize surface;
    QImage logo;  // drawn only when showLogo
    bool showLogo = true;
    QImage secondPicture;
    QString collegeName;
    QString collegePlace;
    MessageOfDay message;
};

QImage ComposeBackground(const BackgroundContent& content);
