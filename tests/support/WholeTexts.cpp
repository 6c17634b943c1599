#include "WholeTexts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QAbstractSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>

namespace testing_support {

namespace {

constexpr int kItemMargins = 6;

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString plainCaption(QString text) { return text.remove(u'&'); }

void checkLabel(const QLabel* label, QStringList& cuts) {
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->movie()) return;
    QString text = label->text();
    // With a buddy, "&" marks the access key and is not drawn.
    if (label->buddy()) text = plainCaption(text);
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, text);
    if (needed.width() > room.width() || needed.height() > room.height())
        cuts << QStringLiteral("%1: '%2' needs %3 x %4, has %5 x %6")
                    .arg(nameOf(label), text.left(40))
                    .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height());
}

void checkButton(const QAbstractButton* button, QStringList& cuts) {
    if (button->text().isEmpty()) return;
    // The style's own size for the caption (and icon, indicator, margins) is what it needs.
    const int needed = button->sizeHint().width();
    const bool isPush = qobject_cast<const QPushButton*>(button) != nullptr;
    // A push button's hint carries a minimum width beyond what its caption needs.
    int minimum = needed;
    if (isPush) {
        const QFontMetrics fm(button->font());
        minimum = fm.horizontalAdvance(plainCaption(button->text())) + 8;
    }
    if (button->width() < minimum)
        cuts << QStringLiteral("%1: '%2' needs %3 px, has %4").arg(nameOf(button), button->text()).arg(minimum).arg(button->width());
    // Check boxes and options keep the whole height of their caption.
    const int lineHeight = QFontMetrics(button->font()).height();
    if (!isPush && button->height() < lineHeight)
        cuts << QStringLiteral("%1: '%2' %3 px high for its font of %4 px").arg(nameOf(button), button->text()).arg(button->height()).arg(lineHeight);
}

void checkTabs(const QTabBar* bar, QStringList& cuts) {
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        if (!bar->rect().contains(tab))
            cuts << QStringLiteral("%1: tab '%2' lies beyond the bar (%3 px wide)")
                        .arg(nameOf(bar->parentWidget() ? bar->parentWidget() : bar), plainCaption(bar->tabText(i)))
                        .arg(bar->width());
        const QFontMetrics fm(bar->font());
        if (tab.width() < fm.horizontalAdvance(plainCaption(bar->tabText(i))))
            cuts << QStringLiteral("%1: tab '%2' is cut").arg(nameOf(bar), bar->tabText(i));
    }
}

// The column of a view: its width against its heading and its widest entry.
void checkColumns(const QAbstractItemView* view, QStringList& cuts) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const auto* table = qobject_cast<const QTableView*>(view);
    const QHeaderView* header = tree ? tree->header() : table ? table->horizontalHeader() : nullptr;
    const int columns = qobject_cast<const QListView*>(view) ? 1 : model->columnCount();
    const QFontMetrics fm(view->font());
    for (int c = 0; c < columns; ++c) {
        if (tree && tree->isColumnHidden(c)) continue;
        if (table && table->isColumnHidden(c)) continue;
        const int width = header ? header->sectionSize(c) : view->viewport()->width();
        int needed = 0;
        QString widest;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            // The item's text margins: 3 px a side.
            int w = fm.horizontalAdvance(text) + kItemMargins;
            if (tree && c == 0) w += tree->indentation() * (tree->rootIsDecorated() ? 1 : 0);
            if (w > needed) {
                needed = w;
                widest = text;
            }
        }
        if (header && header->isVisible()) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            const int w = QFontMetrics(header->font()).horizontalAdvance(heading) + kItemMargins;
            if (w > needed) {
                needed = w;
                widest = heading;
            }
        }
        if (needed > width)
            cuts << QStringLiteral("%1 column %2: '%3' needs %4 px, has %5").arg(nameOf(view)).arg(c).arg(widest).arg(needed).arg(width);
    }
}

// A drop-down list: as wide as its longest entry with the arrow beside it.
void checkCombo(const QComboBox* combo, QStringList& cuts) {
    const QFontMetrics fm(combo->font());
    if (combo->height() < fm.height())
        cuts << QStringLiteral("%1: %2 px high for its font of %3 px").arg(nameOf(combo)).arg(combo->height()).arg(fm.height());
    int widest = 0;
    QString longest;
    for (int i = 0; i < combo->count(); ++i) {
        const int w = fm.horizontalAdvance(combo->itemText(i));
        if (w > widest) {
            widest = w;
            longest = combo->itemText(i);
        }
    }
    if (longest.isEmpty()) return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const int needed = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fm.height()), combo).width();
    // A list that sizes itself to its entries is as wide as the style wants for them.
    const bool sizedToEntries = combo->sizeAdjustPolicy() == QComboBox::AdjustToContents &&
                                combo->width() >= combo->sizeHint().width();
    if (combo->width() < needed && !sizedToEntries)
        cuts << QStringLiteral("%1: '%2' needs %3 px, has %4").arg(nameOf(combo), longest).arg(needed).arg(combo->width());
}

// A value box: its text whole in the box, or (where the rules allow it) readable whole in its
// tool tip.
void checkLineEdit(const QLineEdit* edit, const WholeTextRules& rules, QStringList& cuts) {
    const QFontMetrics fm(edit->font());
    if (edit->height() < fm.height())
        cuts << QStringLiteral("%1: %2 px high for its font of %3 px").arg(nameOf(edit)).arg(edit->height()).arg(fm.height());
    const QString text = edit->displayText();
    if (text.isEmpty() || edit->echoMode() != QLineEdit::Normal) return;
    // The text's room as the box paints it: the style's contents inside the frame, less the
    // box's text margins and its own 2 px a side.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const int room = contents.width() - edit->textMargins().left() - edit->textMargins().right() - 4;
    const int needed = fm.horizontalAdvance(text);
    if (needed <= room) return;
    const QWidget* owner = edit->parentWidget();
    const bool inBox = qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner);
    const QString tip = (inBox ? owner : edit)->toolTip();
    if (rules.toolTipShowsValue && tip.contains(text)) return;
    cuts << QStringLiteral("%1: '%2' needs %3 px, has %4").arg(nameOf(inBox ? owner : edit), text.left(40)).arg(needed).arg(room);
}

// A list or grid: scrolled to its first column, and rows as high as their font.
void checkViewPlace(const QAbstractItemView* view, QStringList& cuts) {
    if (view->horizontalScrollBar()->value() > view->horizontalScrollBar()->minimum())
        cuts << QStringLiteral("%1: opens scrolled away from its first column").arg(nameOf(view));
    const QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0) return;
    const QRect row = view->visualRect(model->index(0, 0));
    const int needed = QFontMetrics(view->font()).height();
    if (row.isValid() && row.height() < needed)
        cuts << QStringLiteral("%1: rows %2 px high for its font of %3 px").arg(nameOf(view)).arg(row.height()).arg(needed);
}

// Where a control lies along one direction of a scrolling panel's visible part.
enum class Reach { Inside, Across, Outside };
Reach reachAlong(int first, int last, int shownFirst, int shownLast) {
    if (first >= shownFirst && last <= shownLast) return Reach::Inside;
    if (last < shownFirst || first > shownLast) return Reach::Outside;
    return Reach::Across;
}

// A control is clipped by everything it lies in, up to its top-level window: the window itself, the
// frame it opens in inside the main window, and whatever holds it in between. Inside a scrolling
// panel it is wholly in the panel's visible part, or wholly out of it in a direction whose scroll
// bar is shown; the edge of the visible part running through it cuts it, and so does lying where
// no shown scroll bar leads. Inside anything else it lies wholly within its holder's edges. Each
// holder is judged by the part of the control that the holders inside it leave shown.
void checkInside(const QWidget* w, QStringList& cuts) {
    // The text part of a drop-down list or spin box goes with its owner.
    if (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget())) return;
    QRect at = w->rect();  // the part still shown, in the coordinates of the holder reached
    const QWidget* inner = w;
    for (const QWidget* p = w->parentWidget(); p && !at.isEmpty() && !inner->isWindow(); inner = p, p = p->parentWidget()) {
        at.translate(inner->pos());
        const QRect shown = p->rect();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        const auto where = [&] {
            return QStringLiteral("(%1,%2 %3 x %4 in %5 x %6)")
                .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(shown.width()).arg(shown.height());
        };
        if (area && area->viewport() == p) {
            const Reach across = reachAlong(at.left(), at.right(), shown.left(), shown.right());
            const Reach down = reachAlong(at.top(), at.bottom(), shown.top(), shown.bottom());
            const bool cut = across == Reach::Across || down == Reach::Across ||
                             (across == Reach::Outside && !area->horizontalScrollBar()->isVisible()) ||
                             (down == Reach::Outside && !area->verticalScrollBar()->isVisible());
            if (cut) cuts << QStringLiteral("%1: reaches past the visible part of %2 %3").arg(nameOf(w), nameOf(area), where());
        } else if (!shown.contains(at)) {
            cuts << QStringLiteral("%1: reaches past the edge of %2 %3").arg(nameOf(w), nameOf(p), where());
        }
        at &= shown;
    }
}

}  // namespace

QStringList CutTexts(QWidget* window, const WholeTextRules& rules) {
    QStringList cuts;
    // The title bar: the caption beside the frame's three buttons.
    // A window inside the main window's work area has its title on its frame.
    QWidget* framed = window->isWindow() ? window : qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (framed && !window->windowTitle().isEmpty()) {
        const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
        const int needed = fm.horizontalAdvance(window->windowTitle()) + 3 * 24 + 16;
        if (needed > framed->width())
            cuts << QStringLiteral("title: '%1' needs %2 px, has %3").arg(window->windowTitle()).arg(needed).arg(framed->width());
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w))
            checkInside(w, cuts);
        if (auto* label = qobject_cast<QLabel*>(w)) checkLabel(label, cuts);
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) checkButton(button, cuts);
        else if (auto* bar = qobject_cast<QTabBar*>(w)) checkTabs(bar, cuts);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) checkCombo(combo, cuts);
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) checkLineEdit(edit, rules, cuts);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QComboBox*>(view->parentWidget()) &&
                                                                   view->window() == window->window()) {
            checkColumns(view, cuts);
            checkViewPlace(view, cuts);
        }
    }
    return cuts;
}

QStringList CutTextsOnEveryTab(QWidget* window, const WholeTextRules& rules) {
    QStringList cuts = CutTexts(window, rules);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current) continue;
            tabs->setCurrentIndex(i);
            // The page laid out as the user sees it (views lay out their items when shown).
            QCoreApplication::processEvents();
            for (const QString& cut : CutTexts(tabs->widget(i), rules))
                if (!cuts.contains(cut)) cuts << cut;
        }
        tabs->setCurrentIndex(current);
    }
    return cuts;
}

}  // namespace testing_support
