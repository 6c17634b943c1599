#include "platform/ui/ValueBoxWidth.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

namespace {
// The box keeps this much room on each side of its text inside its contents.
constexpr int kTextSideRoom = 2;
}  // namespace

int ValueBoxWidth(const QLineEdit* box, int textWidth) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QMargins margins = box->textMargins();
    const QSize contents(textWidth + 2 * kTextSideRoom + margins.left() + margins.right(), box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

}  // namespace ui
